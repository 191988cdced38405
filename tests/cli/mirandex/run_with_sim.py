#!/usr/bin/env python3
"""End-to-end cases of mirandex-cli against tester-sim in its terminal
modes: pictures of the screen (--screen) and the download sink
(--download-sink).

usage: run_with_sim.py CASE --sim TESTER_SIM [--wine] -- COMMAND...

COMMAND runs mirandex-cli, natively or through the wine wrapper. The
simulator links its pseudo-terminal in the case's temporary folder; with
--wine the command opens a free COM port of the wine prefix, linked to it.
Every wait is bounded, and the simulator is stopped by its process id.
"""
import argparse
import os
import random
import subprocess
import sys

from testkit import screen_stream
from run_mirandex import Case, expect_exit, run_case
from testkit.checks import PATIENCE_S, expect
from testkit.sim import Sim


class SimCase(Case):
    def __init__(self, command, wine, work, sim_program):
        super().__init__(command, wine, work)
        self.sim_program = sim_program
        self.sims = []

    def sim(self, *args):
        # The traffic in its log, which the cases read.
        started = Sim(self.sim_program, self.work, args, verbose=True)
        self.sims.append(started)
        return started

    def sim_port(self, sim):
        """The name the command opens for the simulator's line."""
        class Slave:  # what Case.port links a COM port to
            path = sim.slave()
        return self.port(Slave) if self.wine else sim.link

    def close(self):
        super().close()
        for sim in self.sims:
            sim.kill()


# --- pictures -----------------------------------------------------------

def capture(case, sim, count):
    run = case.run("capture", "--port", case.sim_port(sim), "-o", "shot.bmp",
                   "--count", str(count), "--timeout", str(PATIENCE_S))
    expect_exit(run, 0)
    names = ["shot.bmp"] + ["shot-%d.bmp" % n for n in range(2, count + 1)]
    return [case.read(name) for name in names]


def case_screen_pattern(case):
    """Two pictures of the built-in pattern arrive as the bitmap that the
    simulator saved of it."""
    sim = case.sim("--screen", "--every", "0.2", "--screen-out", "shown.bmp")
    shown = case.read("shown.bmp")
    expect(len(set(shown[62:])) > 1, "the pattern is of one colour")
    for shot in capture(case, sim, 2):
        expect(shot == shown, "a capture differs from the pattern")
    sim.stop()


def case_screen_file(case):
    """A picture given as a bitmap (made by the tests' own writer) comes
    back as that very file, sent at the wire's pace."""
    given = screen_stream.bitmap_file(screen_stream.test_image(5))
    case.write("given.bmp", given)
    sim = case.sim("--screen", "given.bmp", "--every", "0.5", "--pace")
    expect(capture(case, sim, 1) == [given], "the capture is not given.bmp")
    sim.stop()


def case_screen_refused(case):
    """Files that are not a screen bitmap: exit 2 with the reason, and no
    line is opened."""
    good = bytearray(screen_stream.bitmap_file(screen_stream.test_image(1)))
    deep = bytearray(good)
    deep[28] = 24  # 24 bits per pixel
    bad = {"short.bmp": bytes(good[:-1]), "long.bmp": bytes(good + b"\0"),
           "deep.bmp": bytes(deep), "text.bmp": b"not a picture\n"}
    for name, data in sorted(bad.items()):
        case.write(name, data)
    for name in sorted(bad) + ["missing.bmp"]:
        link = case.path("tester")
        result = subprocess.run(
            [case.sim_program, "--link", link, "--screen", name],
            cwd=case.work, stdin=subprocess.DEVNULL, capture_output=True,
            timeout=PATIENCE_S)
        text = result.stderr.decode("latin-1")
        expect(result.returncode == 2, "%s: exit %d" % (name,
                                                        result.returncode))
        expect(name in text, "%s: the reason lacks the name: %s" % (name, text))
        expect(not os.path.lexists(link), name + ": a line was opened")


# --- downloads ----------------------------------------------------------

DOWNLOAD_SIZE = 24 * 1024


def download(case, sim, data, *args):
    case.write("data.bin", data)
    run = case.run("download", "--port", case.sim_port(sim), "--listen", "2",
                   *args, "data.bin")
    expect_exit(run, 0)
    return run


def case_sink(case):
    """A download several times the sink's buffer arrives whole, with the
    sender held by XOFF on the way and a line for every KiB."""
    data = random.Random(11).randbytes(DOWNLOAD_SIZE)
    sim = case.sim("--download-sink", "got.bin", "--sink-rate", "16384",
                   "--sink-quiet", "300")
    run = download(case, sim, data)
    said = run.text(run.stdout)
    progress = ["received %d bytes" % (n * 1024)
                for n in range(1, DOWNLOAD_SIZE // 1024 + 1)]
    shown = [line for line in said.split("\n") if line.startswith("received")]
    expect(shown == progress, "the progress lines are: %r" % shown)
    sim.stop()
    expect(case.read("got.bin") == data, "the file did not arrive whole")
    done = "download done: %d bytes, sender held " % DOWNLOAD_SIZE
    expect(done in said, "no last line: %r" % said[-200:])
    holds = int(said.split(done)[1].split()[0])
    expect(holds >= 1, "the sender was never held")
    expect("XOFF" in sim.text() and "XON" in sim.text(),
           "the log shows no hold:\n" + sim.text())


def case_sink_other_rate(case):
    """At a rate other than the sink's the tester hears nothing."""
    sim = case.sim("--download-sink", "got.bin", "--sink-baud", "57600")
    run = download(case, sim, b"x" * 2048, "--baud", "19200")
    expect(run.stdout == b"", "the tester answered: %r" % bytes(run.stdout))
    sim.stop()
    expect(case.read("got.bin") == b"", "bytes were taken at 19200 baud")
    expect("not heard" in sim.text(), "the log has no 'not heard'")


CASES = {name[len("case_"):]: function
         for name, function in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--sim", required=True)
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    return run_case(
        CASES, args.case, "mirandex-sim-",
        lambda work: SimCase(args.command, args.wine, work, args.sim))


if __name__ == "__main__":
    sys.exit(main())
