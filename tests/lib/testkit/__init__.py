"""What the tests, the benchmarks and the scripts share to run the programs
against a simulated tester: a tester-sim process (testkit.sim), COM ports
and registry values of a wine prefix (testkit.wine), commands run within a
bound (testkit.commands), checks that say what went wrong
(testkit.checks), and the .cfg file (testkit.cfg_file).

Tools for the shell: python3 -m testkit.expect_run (one command against a
fresh tester, its exit status and output checked) and python3 -m
testkit.serve (a tester on a wine COM port while a program runs).

Importable through PYTHONPATH=<source>/tests/lib, which ctest gives every
test and the scripts set for themselves.
"""
