"""What a load costs the PC: user and system CPU time of orvantis-cli load
(against tester-sim --pace) as a share of its wall time, and its system
calls per frame under strace: the number of each, the size of every read
asked of the port and of every write to it."""
import os
import re
import subprocess
import time

from testkit.sim import Sim


def cpu_share(programs, work):
    sim = Sim(programs.sim, work, trace=True,
              prefix=programs.sim_prefix,
              args=["--pace"])
    try:
        start = time.monotonic()
        process = subprocess.Popen(
            [programs.orvantis, "load", "--port", sim.link, "-o",
             os.path.join(work, "cost.cfg")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - start
    finally:
        sim.stop()
    if status != 0:
        raise SystemExit("bench: the load failed")
    cpu = usage.ru_utime + usage.ru_stime
    return {"wall": wall, "user": usage.ru_utime, "system": usage.ru_stime,
            "share": cpu / wall}


def syscalls(programs, work):
    """One load under strace -f: every call with its arguments, from which
    the counts and the port's reads and writes are taken."""
    sim = Sim(programs.sim, work, trace=True,
              prefix=programs.sim_prefix,
              args=["--pace"])
    log = os.path.join(work, "strace.txt")
    try:
        subprocess.run(
            ["strace", "-f", "-qq", "-o", log, programs.orvantis, "load",
             "--port", sim.link, "-o", os.path.join(work, "strace.cfg")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, check=True)
    finally:
        sim.stop()
    with open(log, encoding="latin-1") as f:
        lines = f.readlines()
    with open(sim.trace, encoding="latin-1") as f:
        trace = f.readlines()
    frames = sum(1 for line in trace if re.search(r" [<>] seq=", line))
    summary = summarize(lines, sim.link, frames)
    summary["pieces"] = request_pieces(trace)
    return summary


def request_pieces(trace):
    """The sizes of the pieces the requests heard go out in: 12 header
    characters, two a data byte, 4 of CRC and the terminator, in writes of
    at most 256 characters."""
    pieces = []
    for line in trace:
        match = re.search(r" > seq=.* len=(\d+)", line)
        if match:
            characters = 17 + 2 * int(match.group(1))
            while characters > 0:
                pieces.append(min(characters, 256))
                characters -= 256
    return pieces


CALL = re.compile(r"^\d+\s+(\w+)\((.*)$")


def summarize(lines, link, frames):
    """Counts of each call, and (asked, result) of the port's reads and
    writes; frames is the number of frames both ways."""
    calls = {}
    port = None
    reads, writes = [], []
    for line in lines:
        match = CALL.match(line)
        if not match:
            continue
        name, rest = match.groups()
        calls[name] = calls.get(name, 0) + 1
        if name == "openat" and ('"%s"' % link) in rest:
            port = int(rest.rsplit("=", 1)[1])
        fd = re.match(r"(\d+)[,)]", rest)
        if name == "close" and fd and port == int(fd.group(1)):
            port = None  # its number may be the .cfg file's next
            continue
        if name not in ("read", "write") or not fd or port is None or \
                int(fd.group(1)) != port:
            continue
        asked = int(rest.rsplit(",", 1)[1].split(")")[0])
        result = rest.rsplit("=", 1)[1].strip()
        if name == "read":
            reads.append((asked, result))
        elif name == "write":
            writes.append((asked, result))
    return {"calls": calls, "total": sum(calls.values()), "frames": frames,
            "reads": reads, "writes": writes}
