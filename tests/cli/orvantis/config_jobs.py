#!/usr/bin/env python3
"""The configuration jobs of orvantis-cli end to end: load, show, send and
clock against fresh tester-sims, and the command's answers to damaged
files and bad command lines. Each scenario below is one test.

usage: config_jobs.py SCENARIO --sim TESTER-SIM [--wine]
                      [--on-terminal CMD] -- ORVANTIS-CLI...

ORVANTIS-CLI is the command that runs orvantis-cli (under wine: the
wine-run.sh wrapper and the .exe). With --wine each simulator is reached
through a free COM port of $WINEPREFIX. --on-terminal names a command that
runs a program with its stderr on a terminal (the progress scenario needs
it).
"""
import argparse
import datetime
import os
import re
import shlex
import subprocess
import sys
import tempfile

from testkit import checks
from testkit.checks import Failure, expect
from testkit.commands import run
from testkit.sim import Sim
from testkit.wine import Prefix

BOUND_S = 120


class Job:
    """A scenario's folder, its simulators and orvantis-cli's last run."""

    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.sim = None
        self.com = None
        self.port = None
        self.ran = None

    def path(self, name):
        # Windows programs take the native side's file names through wine's
        # drive Z:, which maps the root folder.
        return os.path.join(self.work, name)

    def start_sim(self, *options):
        """A tester-sim with the options; self.port reaches it."""
        self.sim = Sim(self.args.sim, self.work, options, trace=True)
        self.port = self.sim.link
        if self.com:
            self.com.release()
        if self.args.wine:
            self.com = Prefix().claim_com(self.sim.slave())
            self.port = self.com.name

    def stop_sim(self):
        """Stops the simulator (which then writes its --state-out); it must
        end with 0 and take its link away. Its COM port stays this job's,
        leading nowhere."""
        self.sim.stop()
        if self.com:
            self.com.unplug()

    def run(self, want, *args):
        """orvantis-cli with args; its exit status must be want. Its output
        is kept without a Windows program's carriage returns."""
        self.ran = run(self.args.cli + list(args), cwd=self.work,
                       bound_s=BOUND_S)
        self.ran.stdout = self.ran.stdout.replace("\r\n", "\n")
        self.ran.stderr = self.ran.stderr.replace("\r\n", "\n")
        checks.expect_status("orvantis-cli " + " ".join(args),
                             self.ran.status, want)

    def has(self, which, text):
        checks.expect_holds(which, getattr(self.ran, which), text)

    def lacks(self, which, text):
        checks.expect_lacks(which, getattr(self.ran, which), text)

    def edit_cfg(self, source, target, old, new):
        """A copy of a .cfg file with one text replaced by another of the
        same length."""
        data = checks.read_bytes(self.path(source))
        expect(old.encode() in data, "no '%s' to replace in %s"
               % (old, source))
        with open(self.path(target), "wb") as f:
            f.write(data.replace(old.encode(), new.encode(), 1))

    def close(self):
        if self.com:
            self.com.release()
        if self.sim:
            self.sim.kill()

    def report(self):
        if self.ran:
            sys.stderr.write(self.ran.shown() + "\n")
        if self.sim:
            sys.stderr.write("--- tester-sim\n" + self.sim.trace_tail())


def scenario_job(job):
    """Load from one tester, change two names, send two groups of it to
    another tester with a password and Interim ACKs on its save, set its
    clock: the second tester then holds what was sent, and only that."""
    job.start_sim("--password", "Secret")
    job.run(0, "load", "--port", job.port, "-o", job.path("site.cfg"),
            "--password", "Secret")
    first = job.ran.stdout.split("\n", 1)[0]
    expect(re.fullmatch(r"Configuration date: \d\d:\d\d:20\d\d  \d\d:\d\d",
                        first), "no configuration date first: " + first)
    job.has("stdout", "Tester OEM codes: HW=7 SW=12 OEM=3")
    job.has("stdout", "Tester serial number: KT20318475")
    job.lacks("stderr", "Loading:")  # no progress off a terminal
    job.stop_sim()

    job.run(0, "show", job.path("site.cfg"))
    job.has("stdout", "Tester software version: V4.12.03")
    job.has("stdout",
            'user name                           21.1    21  "J SMITH"')
    job.has("stdout", "download settings                   42.1     6  "
            "00 08 00 0A 00 00")
    job.lacks("stdout", "transfer printer type")  # item 69: unknown here
    job.lacks("stdout", "bareboard")
    job.edit_cfg("site.cfg", "edited.cfg", "J SMITH", "K JONES")  # group 1
    job.edit_cfg("edited.cfg", "changed.cfg", "CANTEEN", "KITCHEN")  # 3

    job.start_sim("--password", "Secret", "--interim-acks", "3",
                  "--state-out", job.path("state.cfg"))
    job.run(0, "send", "--port", job.port, job.path("changed.cfg"),
            "--groups", "2,1", "--password", "Secret")
    job.has("stdout", "  Set user names (5 items)")
    job.has("stdout", "  Set currently selected site (1 item)")
    job.lacks("stdout", "Set location names")
    job.has("stdout",
            "Success... the tester's configuration has been updated.")
    job.run(0, "clock", "--port", job.port, "--password", "Secret")
    job.has("stdout", "Tester's date and time successfully updated.")
    today = datetime.date.today().strftime("%d:%m:%Y")
    job.stop_sim()

    job.run(0, "show", job.path("state.cfg"))
    job.has("stdout", "Configuration date: " + today)
    job.has("stdout",
            'user name                           21.1    21  "K JONES"')
    job.has("stdout",
            'location name                       33.5    21  "CANTEEN"')


def scenario_load_fails(job):
    """A read that gets no answer ends the load: nothing is written, and a
    file that was there stays as it was."""
    with open(job.path("kept.cfg"), "w") as f:
        f.write("an older file\n")
    job.start_sim("--silent-on", "31.0")
    job.run(1, "load", "--port", job.port, "-o", job.path("kept.cfg"))
    job.has("stderr", "No valid response received for the 'get site name "
            "(instance 31.0)' command.")
    job.has("stderr", "Retries have been exhausted.")
    port = job.port
    job.stop_sim()
    checks.expect_file(job.path("kept.cfg"), b"an older file\n")
    job.run(1, "load", "--port", port, "-o", job.path("new.cfg"))
    job.has("stderr", port)
    checks.expect_no_file(job.path("new.cfg"))


def scenario_partial_send(job):
    """Writes the tester does not answer are counted; once the save is
    acknowledged the send ends with the warning and exit status 3."""
    job.start_sim()
    job.run(0, "load", "--port", job.port, "-o", job.path("site.cfg"))
    job.stop_sim()
    job.start_sim("--silent-on", "21.1", "--silent-on", "33.2")
    job.run(3, "send", "--port", job.port, job.path("site.cfg"),
            "--groups", "1")
    job.has("stderr", "Warning: failed to update 1 item.")
    job.has("stderr", "The attached tester may be of a different type or "
            "running a different software version.")
    job.run(3, "send", "--port", job.port, job.path("site.cfg"),
            "--groups", "1,3")
    job.has("stderr", "Warning: failed to update 2 items.")
    job.stop_sim()


def scenario_password(job):
    """A tester with a password of its own: the built-in one is refused,
    and without --password (and no terminal to ask at) so is the
    session."""
    job.start_sim("--password", "Secret")
    job.run(0, "load", "--port", job.port, "-o", job.path("site.cfg"),
            "--password", "Secret")
    for command in (["send", job.path("site.cfg")], ["clock"]):
        job.run(1, *command, "--port", job.port)
        job.has("stderr", "The PAT tester rejected the 'session start' "
                "request.")
        job.has("stderr", "Cannot start session - password is incorrect")
    job.run(0, "send", "--port", job.port, job.path("site.cfg"),
            "--groups", "7", "--password", "sECRET")
    job.stop_sim()


def scenario_bare_board(job):
    """Item 13 takes part only with --bare-board: in the load and in the
    send."""
    job.start_sim("--bare-board")
    job.run(0, "load", "--port", job.port, "-o", job.path("plain.cfg"))
    job.run(0, "load", "--port", job.port, "-o", job.path("board.cfg"),
            "--bare-board")
    job.run(0, "show", job.path("plain.cfg"))
    job.lacks("stdout", "bareboard testing calibration")
    job.run(0, "show", job.path("board.cfg"))
    job.has("stdout", "bareboard testing calibration       13.0")
    job.run(1, "send", "--port", job.port, job.path("board.cfg"),
            "--groups", "8")
    job.has("stderr", "Nothing to send:")
    job.has("stderr", "(group 8 is sent only with --bare-board)")
    job.run(0, "send", "--port", job.port, job.path("board.cfg"),
            "--groups", "8", "--bare-board")
    job.has("stdout", "  Set bareboard testing calibration (")
    job.stop_sim()


def scenario_damaged(job):
    """Files that are not configurations: a clear reason, exit 1, no
    crash, and no attempt to reach a tester."""
    files = {
        "text.cfg": b"NOT A CFG FILE AT ALL",
        "empty.cfg": b"",
        # The header of one record, then two of its five data bytes.
        "cut.cfg": bytes.fromhex("0b4192c301000000e8030100000000140005000102"),
        "v2.cfg": bytes.fromhex("0b4192c302000000e80300000000"),
    }
    for name, data in files.items():
        with open(job.path(name), "wb") as f:
            f.write(data)
    for name, reason in [
            ("text.cfg", "has an unexpected format: the magic number at "
             "byte 0 is 0x20544F4E, not 0xC392410B"),
            ("empty.cfg", "ends unexpectedly: it ends at byte 0, inside the "
             "magic number"),
            ("cut.cfg", "it ends at byte 21, inside the data of record 1 "
             "(at byte 14)"),
            ("v2.cfg", "the format version at byte 4 is 2; only 0 and 1 "
             "are read"),
            ("missing.cfg", "Cannot open the file")]:
        job.run(1, "show", job.path(name))
        job.has("stderr", reason)
    no_tester = job.path("no-tester")
    job.run(1, "send", "--port", no_tester, job.path("cut.cfg"))
    job.has("stderr", "inside the data of record 1")
    job.lacks("stderr", "Cannot open " + no_tester)


def scenario_usage(job):
    """Bad command lines: exit 2 with the reason; --help everywhere."""
    no_tester = job.path("no-tester")
    job.run(2, "send", "--port", no_tester, job.path("x.cfg"),
            "--groups", "9")
    job.has("stderr", "'9' is not a group")
    job.run(2, "send", "--port", no_tester, job.path("x.cfg"),
            "--groups", "1,")
    job.run(2, "load", "--port", no_tester)
    job.has("stderr", "--output is required")
    job.run(2, "clock", "--port", no_tester, "--password", "ElevenChars")
    job.has("stderr", "at most 10 characters")
    job.run(2, "frobnicate")
    job.run(2)
    for command in ("probe", "load", "send", "clock", "show", "ports"):
        job.run(0, command, "--help")
        job.has("stdout", "Usage:")


def scenario_progress(job):
    """On a terminal a load shows which request it is at and how many
    records it holds."""
    expect(job.args.on_terminal, "--on-terminal is needed")
    job.start_sim()
    terminal = job.path("terminal")
    done = subprocess.run(
        shlex.split(job.args.on_terminal) + [terminal] + job.args.cli +
        ["load", "--port", job.port, "-o", job.path("site.cfg")],
        cwd=job.work, stdin=subprocess.DEVNULL, capture_output=True,
        timeout=BOUND_S)
    expect(done.returncode == 0, "load on a terminal failed (exit %d)"
           % done.returncode)
    job.stop_sim()
    shown = checks.read_bytes(terminal).decode("latin-1")
    expect("Loading: get site name (instance 31.2), 31 records so far"
           in shown, "no progress on the terminal:\n" + shown)


def scenario_ports(job):
    """The ports of this machine, one a line."""
    job.run(0, "ports")
    if job.ran.stdout:
        for line in job.ran.stdout.splitlines():
            expect(re.fullmatch(r"/dev/tty(S|USB|ACM)\d+|COM\d+", line),
                   "not a port name in the list: " + line)
    else:
        job.has("stderr", "No serial ports found.")


SCENARIOS = {name[len("scenario_"):]: function
             for name, function in globals().items()
             if name.startswith("scenario_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--sim", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--on-terminal")
    parser.add_argument("cli", nargs="+")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="config-job-") as work:
        job = Job(args, work)
        try:
            SCENARIOS[args.scenario](job)
        except Failure as failure:
            job.report()
            print("FAIL (%s): %s" % (args.scenario, failure), file=sys.stderr)
            return 1
        finally:
            job.close()
    print("ok: " + args.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
