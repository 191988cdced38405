#!/usr/bin/env python3
"""gui_driver.exe's two ways of running, with no program to drive: one
command of the command line, and one answer line for each line of stdin;
its registry commands; and what the window tests see when the driver
doesn't answer in time or ends.

usage: driver_protocol_test.py --wine-run WINE_RUN --driver GUI_DRIVER
"""
import argparse
import os
import subprocess
import sys
import tempfile

from driver_process import DriverProcess
from testkit.checks import Failure, expect

NOWHERE = "No window has this title"

# Words, then the answer's text or the Failure's words.
ANSWERS = [
    (["absent", NOWHERE, 0], "1\n"),
    (["shown", NOWHERE], "0\n"),
    (["frobnicate", 1], 'Failure: unknown command "frobnicate"'),
    (["list"], "Failure: too few arguments for list"),
    (["in", NOWHERE], "Failure: usage: in TITLE COMMAND ..."),
    (["in", NOWHERE, "box"], 'Failure: box takes no "in TITLE"'),
    (["absent", "a\ttab", 0], "Failure: a tab or line end in a word"),
    # The driver answers on after a failure.
    (["absent", NOWHERE, 10], "1\n"),
]


KEY = r"HKCU\Software\GuiDriverTest"
# The registry's commands, run in this order: they wait for no desktop.
REGISTRY = [
    (["deletevalues", KEY], ""),  # what a run that failed left
    (["values", KEY], ""),
    (["setvalue", KEY, "text", "REG_SZ", r"a b\c"], ""),
    (["setvalue", KEY, "number", "REG_DWORD", 5170392], ""),
    (["setvalue", KEY, "back", "REG_DWORD", "0x4ee4d8"], ""),
    # In the registry's order: wine's is by name.
    (["values", KEY], "back\tREG_DWORD\t0x4ee4d8\n"
     "number\tREG_DWORD\t0x4ee4d8\ntext\tREG_SZ\ta b\\c\n"),
    (["deletevalue", KEY, "text"], ""),
    (["deletevalue", KEY, "text"], ""),
    (["values", KEY], "back\tREG_DWORD\t0x4ee4d8\n"
     "number\tREG_DWORD\t0x4ee4d8\n"),
    (["setvalue", KEY, "x", "REG_BINARY", "00"], "Failure: no type REG_BINARY"),
    (["setvalue", "HKXX\\Software", "x", "REG_SZ", "y"],
     "Failure: no root key HKXX (HKLM or HKCU)"),
    (["deletevalues", KEY], ""),
    (["values", KEY], ""),
]


def ask(driver, words):
    try:
        return driver.ask(words)
    except Failure as failure:
        return "Failure: %s" % failure


def check_answers(args, work):
    expect_answers(start(args, work, answer_s=30), ANSWERS)


def check_registry(args, work):
    """On a desktop that never shows: the registry's commands answer at
    once all the same."""
    expect_answers(start(args, work, answer_s=5, desktop="none-%d" %
                         os.getpid()), REGISTRY)


def expect_answers(driver, table):
    try:
        for words, wanted in table:
            got = ask(driver, words)
            ok = got == wanted or (wanted.startswith("Failure: ") and
                                   got.startswith("Failure: ") and
                                   got.endswith(": " + wanted[9:]))
            expect(ok, "%r: %r, expected %r" % (words, got, wanted))
    finally:
        driver.close()
    expect(driver.process.returncode == 0,
           "exit %r at the end of stdin" % driver.process.returncode)


def check_no_answer(args, work):
    """A wait longer than the answer's time: Failure naming the command,
    and every later command fails without reaching the driver."""
    driver = start(args, work, answer_s=1)
    try:
        got = ask(driver, ["wait", NOWHERE])
        expect(got.startswith("Failure: gui_driver wait '%s': no answer "
                              "within 1 s (read b'')" % NOWHERE),
               "no answer: %r" % got)
        expect(driver.process.poll() is not None, "the driver runs on")
        got = ask(driver, ["absent", NOWHERE, 0])
        expect("the driver was stopped: no answer to gui_driver wait" in got,
               "after no answer: %r" % got)
    finally:
        driver.close()


def check_ended(args, work):
    driver = start(args, work, answer_s=30)
    try:
        expect(ask(driver, ["absent", NOWHERE, 0]) == "1\n", "a first answer")
        driver.process.kill()
        driver.process.wait()
        got = ask(driver, ["absent", NOWHERE, 0])
        expect("the driver ended with exit -9" in got, "ended: %r" % got)
    finally:
        driver.close()


def check_command_line(args, work):
    """One command of the command line: its text as it is, a failure on
    stderr with exit 1."""
    for words, status, out, err in (
            (["absent", NOWHERE, "0"], 0, b"1\n", b""),
            (["frobnicate"], 1, b"", b'gui_driver: unknown command '
             b'"frobnicate"\n')):
        done = subprocess.run([args.wine_run, args.driver, *words],
                              capture_output=True, timeout=60, cwd=work)
        # stderr is a text stream: its line ends are "\r\n".
        said = done.stderr.replace(b"\r\n", b"\n")
        expect((done.returncode, done.stdout) == (status, out) and
               said.endswith(err),
               "%r: exit %d, %r, %r" % (words, done.returncode, done.stdout,
                                        done.stderr))


def start(args, work, answer_s, desktop=None):
    env = dict(os.environ)
    env.pop("GUI_DESKTOP", None)
    if desktop is not None:
        env["GUI_DESKTOP"] = desktop
    return DriverProcess([args.wine_run, args.driver], env,
                         os.path.join(work, "driver.stderr"), answer_s)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--driver", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="gui-driver-") as work:
        try:
            for check in (check_answers, check_registry, check_no_answer,
                          check_ended, check_command_line):
                check(args, work)
        except Failure as failure:
            print("FAIL: %s" % failure, file=sys.stderr)
            return 1
    print("ok: the driver's protocol")
    return 0


if __name__ == "__main__":
    sys.exit(main())
