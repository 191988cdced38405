"""orvantis-cli load against tester-sim --pace: the wall time of the item
reads against the least time the line allows for the frames exchanged.

The frames come from orvantis-cli --trace on stderr, each line stamped when
it arrives here (stderr is unbuffered, so a line arrives as it is written).
The bound is every character both ways at 10 bits a character at the rate
it went at (28800 baud once the session is confirmed), plus the
simulator's turnaround before each answer."""
import os
import re
import subprocess
import time

from testkit.sim import Sim

WORKING_RATE = 28800
# The default tester listens at 9600 baud: the first probe is heard. The
# link lets the line settle 5 ms after setting the probing rate and 50 ms
# after moving to the working one.
PROBE_RATE = 9600
SETTLE_S = 0.005 + 0.050
SESSION_START = 0x10
# Frames a load starts and ends its session with; everything between them
# is the item reads.
SESSION_CONFIRM = 0x12
SESSION_END = 0x11


def wire_characters(text):
    """Characters on the line for one trace line's text: <XX> is one
    character, and a frame's terminator, which the trace leaves out, one
    more (the wake-up sequence has none)."""
    frame = re.fullmatch(r"[0-9A-F]+", text) is not None
    return len(re.sub(r"<[0-9A-F]{2}>", "#", text)) + (1 if frame else 0)


class TracedFrame:
    def __init__(self, sent, text, at):
        self.sent = sent
        self.at = at
        self.result = None
        match = re.match(r"(.*) \(result (\d+)\)$", text)
        if match:
            text, self.result = match.group(1), int(match.group(2))
        self.text = text
        self.characters = wire_characters(text)

    def command(self):
        """The command of a request (hex digits 3 and 4), else None."""
        if self.sent and re.match(r"[0-9A-F]{12}", self.text):
            return int(self.text[2:4], 16)
        return None


def run_traced_load(program, sim, work):
    """Runs the load; returns (wall seconds, start time, frames)."""
    out = os.path.join(work, "bench.cfg")
    start = time.monotonic()
    process = subprocess.Popen(
        [program, "load", "--port", sim.link, "-o", out, "--trace"],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE)
    frames = []
    for raw in process.stderr:
        at = time.monotonic()
        line = raw.decode("latin-1").rstrip("\n")
        if line.startswith("> ") or line.startswith("< "):
            frames.append(TracedFrame(line[0] == ">", line[2:], at))
    status = process.wait()
    wall = time.monotonic() - start
    if status != 0:
        raise SystemExit("bench: the load failed with %d" % status)
    return wall, start, frames


def index_of_answer(frames, command, first=True):
    """The answer to the first (or last) request with this command."""
    wanted = [i for i, f in enumerate(frames) if f.command() == command]
    if not wanted:
        raise SystemExit("bench: no request 0x%02X in the trace" % command)
    i = wanted[0] if first else wanted[-1]
    while not (not frames[i].sent and frames[i].result is None):
        i += 1
    return i


def measure(programs, work, turnaround_ms):
    sim = Sim(programs.sim, work, trace=True,
              prefix=programs.sim_prefix,
              args=["--pace", "--turnaround", str(turnaround_ms)])
    try:
        wall, start, frames = run_traced_load(programs.orvantis, sim, work)
    finally:
        sim.stop()
    started = index_of_answer(frames, SESSION_START)
    confirmed = index_of_answer(frames, SESSION_CONFIRM)
    session_bound = (
        sum(f.characters for f in frames[:started + 1]) * 10 / PROBE_RATE +
        SETTLE_S + sum(f.characters for f in frames[started + 1:confirmed + 1])
        * 10 / WORKING_RATE + 2 * turnaround_ms / 1000)
    ending = next(i for i, f in enumerate(frames)
                  if f.command() == SESSION_END)
    reads = frames[confirmed + 1:ending]
    answers = sum(1 for f in reads if not f.sent)
    characters = sum(f.characters for f in reads)
    bound = characters * 10 / WORKING_RATE + answers * turnaround_ms / 1000
    measured = reads[-1].at - frames[confirmed].at
    # The host's own share: from an answer's arrival to the next request.
    gaps = [b.at - a.at for a, b in zip([frames[confirmed]] + reads, reads)
            if not a.sent and b.sent]
    # The other side's: from a request written to its answer read, beyond
    # the wire time of both (and the turnaround).
    late = [b.at - a.at - (a.characters + b.characters) * 10 / WORKING_RATE
            - turnaround_ms / 1000
            for a, b in zip(reads, reads[1:]) if a.sent and not b.sent]
    return {
        "host_gaps": sum(gaps),
        "sim_late": sum(late),
        "host_gap_max": max(gaps),
        "wall": wall,
        "session_start": frames[confirmed].at - start,
        "session_bound": session_bound,
        "reads_measured": measured,
        "reads_bound": bound,
        "requests": sum(1 for f in reads if f.sent),
        "answers": answers,
        "characters": characters,
        "frames_total": len(frames),
        "bad_receives": sum(1 for f in frames if f.result),
    }
