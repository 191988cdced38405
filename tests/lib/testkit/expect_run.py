"""Runs one command against a fresh tester-sim and checks how it ended.

usage: python3 -m testkit.expect_run [--sim TESTER-SIM [--sim-arg=ARG]...]
           [--wine] --expect-exit CODE [--expect-stdout FILE]
           [--expect-stderr TEXT] [--expect-stderr-count TEXT N]
           -- COMMAND ARGS...

The simulator is started on a link in a temporary folder; once the link
exists the command runs with @PORT@ in its arguments (and in TEXT)
replaced by the port; then the simulator is stopped and must end with 0
and take its link away. Without --sim no tester is started and @PORT@
names a port that does not exist. With --wine the port is a free COM port
of the prefix in $WINEPREFIX, linked to the simulator's pseudo-terminal,
and the command's carriage returns are dropped from its standard output.
"""
import argparse
import contextlib
import sys
import tempfile

from testkit import checks
from testkit.commands import run
from testkit.sim import Sim
from testkit.wine import Prefix

BOUND_S = 300


def arguments(argv):
    parser = argparse.ArgumentParser(prog="python3 -m testkit.expect_run")
    parser.add_argument("--sim")
    parser.add_argument("--sim-arg", action="append", default=[])
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--expect-exit", type=int, required=True)
    parser.add_argument("--expect-stdout")
    parser.add_argument("--expect-stderr")
    parser.add_argument("--expect-stderr-count", nargs=2)
    parser.add_argument("command", nargs="+")
    return parser.parse_args(argv)


def check(args, ran, port):
    checks.expect_status("the command", ran.status, args.expect_exit)
    if args.expect_stdout:
        with open(args.expect_stdout, encoding="latin-1") as f:
            wanted = f.read()
        checks.expect(ran.stdout == wanted, "standard output differs from "
                      + args.expect_stdout)
    if args.expect_stderr:
        checks.expect_holds("standard error", ran.stderr,
                            args.expect_stderr.replace("@PORT@", port))
    if args.expect_stderr_count:
        text, count = args.expect_stderr_count
        checks.expect_lines_holding("standard error", ran.stderr, text,
                                    int(count))


def main(argv):
    args = arguments(argv)
    with tempfile.TemporaryDirectory(prefix="expect-run-") as work, \
            contextlib.ExitStack() as held:
        sim = None
        if args.sim:
            sim = Sim(args.sim, work, args.sim_arg, trace=True)
            held.callback(sim.kill)
        port = sim.link if sim else work + "/no-tester"
        if args.wine:
            com = Prefix().claim_com(sim.slave() if sim else None)
            held.callback(com.release)
            port = com.name
        ran = run([word.replace("@PORT@", port) for word in args.command],
                  bound_s=BOUND_S)
        if args.wine:
            ran.stdout = ran.stdout.replace("\r\n", "\n")
        try:
            if sim:
                sim.stop()
            check(args, ran, port)
        except checks.Failure as failure:
            print(ran.shown(), file=sys.stderr)
            if sim:
                print("--- tester-sim\n" + sim.trace_tail(), file=sys.stderr)
            print("FAIL: %s" % failure, file=sys.stderr)
            return 1
    print("ok: exit %d" % ran.status)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
