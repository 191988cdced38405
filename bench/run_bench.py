"""Every benchmark in one run, printed as one table (scripts/bench)."""
import argparse
import os
import platform
import shutil
import subprocess
import sys
import tempfile
import time

import capture_latency
import core_bench
import download_on_wire
import load_cost
import load_on_wire
from testkit.build import with_build

PACKAGES = {"strace": "/usr/bin/strace",
            "libbenchmark-dev": "/usr/include/benchmark/benchmark.h"}


class Programs:
    def __init__(self, build, realtime):
        build = os.path.abspath(build)
        # The simulator stands in for the line's hardware, which is never
        # late: where the system allows, it runs under real-time scheduling
        # so that other work on the machine delays it less.
        self.sim_prefix = []
        if realtime and subprocess.run(["chrt", "-f", "10", "true"],
                                       stderr=subprocess.DEVNULL).returncode \
                == 0:
            self.sim_prefix = ["chrt", "-f", "10"]
        self.sim = os.path.join(build, "sim", "tester-sim")
        self.orvantis = os.path.join(build, "config-tool", "cli", "orvantis-cli")
        self.mirandex = os.path.join(build, "terminal", "cli", "mirandex-cli")
        self.core_bench = os.path.join(build, "bench", "core-bench")
        for program in (self.sim, self.orvantis, self.mirandex,
                        self.core_bench):
            if not os.access(program, os.X_OK):
                raise SystemExit("bench: no %s; build it first" % program)


def machine():
    with open("/proc/cpuinfo") as f:
        model = next((line.split(":", 1)[1].strip() for line in f
                      if line.startswith("model name")), "unknown CPU")
    return "%s, %d cores (%s), Linux %s" % (
        platform.node(), os.cpu_count(), model, platform.release())


def row(rows, what, value, reference="", ratio="", goal=""):
    rows.append((what, value, reference, ratio, goal))


def verdict(ratio, goal, higher_is_better):
    met = ratio >= goal if higher_is_better else ratio <= goal
    return "%s %.2f: %s" % (">=" if higher_is_better else "<=", goal,
                            "met" if met else "MISSED")


def load_rows(rows, programs, work, turnaround_ms):
    m = load_on_wire.measure(programs, work, turnaround_ms)
    ratio = m["reads_measured"] / m["reads_bound"]
    row(rows, "load: session start (from the command's start)",
        "%.3f s" % m["session_start"],
        "%.3f s line + settle" % m["session_bound"],
        "%.3f" % (m["session_start"] / m["session_bound"]), "reported apart")
    row(rows, "load: item reads, %d requests, %d chars both ways" %
        (m["requests"], m["characters"]),
        "%.3f s" % m["reads_measured"], "%.3f s line bound" % m["reads_bound"],
        "%.3f" % ratio, verdict(ratio, 1.03, False))
    row(rows, "load: host's time from an answer to its next request",
        "%.1f ms" % (1000 * m["host_gaps"]),
        "%.2f ms each, max %.2f" % (1000 * m["host_gaps"] / m["requests"],
                                   1000 * m["host_gap_max"]),
        "%.3f" % (m["host_gaps"] / m["reads_bound"]), "share of the bound")
    row(rows, "load: simulator and pseudo-terminal, beyond the wire time",
        "%.1f ms" % (1000 * m["sim_late"]),
        "%.2f ms each exchange" % (1000 * m["sim_late"] / m["requests"]),
        "%.3f" % (m["sim_late"] / m["reads_bound"]), "share of the bound")
    row(rows, "load: whole command, wall", "%.3f s" % m["wall"])
    return m


def cost_rows(rows, programs, work):
    cpu = load_cost.cpu_share(programs, work)
    row(rows, "load: CPU user+system / wall",
        "%.1f%%" % (100 * cpu["share"]),
        "%.3f+%.3f of %.3f s" % (cpu["user"], cpu["system"], cpu["wall"]))
    calls = load_cost.syscalls(programs, work)
    frames = calls["frames"]
    row(rows, "load: system calls per frame (strace, %d frames)" % frames,
        "%.2f" % (calls["total"] / frames), "%d calls" % calls["total"])
    reads, writes = calls["reads"], calls["writes"]
    largest = max(a for a, _ in reads)
    with_data = sum(1 for _, result in reads if result.split()[0] != "-1")
    row(rows, "load: port read() calls per frame (with data / empty)",
        "%.2f / %.2f" % (with_data / frames,
                         (len(reads) - with_data) / frames),
        "largest asked %d" % largest, "",
        "reads of up to 1024: %s" % ("holds" if largest == 1024
                                     else "DOES NOT HOLD"))
    polls = calls["calls"].get("poll", 0)
    row(rows, "load: poll() calls per frame", "%.2f" % (polls / frames))
    pieces = calls["pieces"]
    sizes = [a for a, _ in writes]
    extra = list(sizes)
    whole = True
    for piece in pieces:
        if piece in extra:
            extra.remove(piece)
        else:
            whole = False
    row(rows, "load: port writes for %d request pieces" % len(pieces),
        "%d writes" % len(writes), "others: %s" %
        (",".join("%d chars" % e for e in extra) or "none"), "",
        "one write a piece: %s" % ("holds" if whole else "DOES NOT HOLD"))


def download_rows(rows, programs, work, size, held_size):
    free = download_on_wire.measure(programs, work, size, 1 << 20, 8192)
    ratio = free["bytes_per_s"] / download_on_wire.WIRE_BYTES_PER_S
    row(rows, "download %d KiB at 57600, sink never holds" % (size // 1024),
        "%.0f B/s" % free["bytes_per_s"], "5760 B/s", "%.3f" % ratio,
        verdict(ratio, 0.97, True))
    drain = 4096
    held_work = os.path.join(work, "held")
    os.mkdir(held_work)
    held = download_on_wire.measure(programs, held_work, held_size, drain,
                                    4096)
    ratio = held["bytes_per_s"] / drain
    row(rows, "download %d KiB, sink drains %d B/s (XOFF, held %s times)" %
        (held_size // 1024, drain, held["holds"]),
        "%.0f B/s" % held["bytes_per_s"], "%d B/s drained" % drain,
        "%.3f" % ratio)


def capture_rows(rows, programs, work, core):
    lat = capture_latency.measure(programs, work, 5)
    row(rows, "capture: last byte on the wire -> bitmap written (5 images)",
        "%.1f ms median" % (1000 * lat["median"]),
        "max %.1f ms" % (1000 * lat["max"]))
    for name, what in (("BM_DecodeTypicalScreen", "typical screen"),
                       ("BM_DecodeNoRuns", "no runs (longest stream)")):
        entry = core[name]
        row(rows, "capture decoder, %s, %d-byte stream" %
            (what, entry["stream_bytes"]),
            "%.1f MB/s" % (entry["bytes_per_second"] / 1e6),
            "%.0f images/s" % entry["items_per_second"])


def file_rows(rows, core):
    for name, what in (("BM_CfgWrite2000x250", "write (to the disk)"),
                       ("BM_CfgRead2000x250", "read")):
        entry = core[name]
        row(rows, ".cfg %s, 2000 records of 250 bytes" % what,
            "%.2f ms" % entry["real_time"], "CPU %.2f ms" % entry["cpu_time"])


def print_table(rows):
    widths = [max(len(r[i]) for r in rows) for i in range(5)]
    header = ("measure", "value", "against", "ratio", "goal")
    widths = [max(w, len(h)) for w, h in zip(widths, header)]
    for r in [header] + rows:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())


def main(argv=None):
    parser = argparse.ArgumentParser(prog="bench")
    parser.add_argument("--build", required=True, metavar="DIR",
                        help="a build tree with the native tools and "
                        "core-bench (without it, scripts/bench builds "
                        "build/native)")
    parser.add_argument("--download-kib", type=int, default=1024,
                        help="the download against the wire (default 1024)")
    parser.add_argument("--held-kib", type=int, default=256,
                        help="the download into a holding sink (default 256)")
    parser.add_argument("--turnaround", type=int, default=0,
                        help="tester-sim --turnaround in ms (default 0)")
    parser.add_argument("--no-realtime", action="store_true",
                        help="run tester-sim at normal priority")
    argv = with_build(sys.argv[1:] if argv is None else argv,
                      ["tester-sim", "orvantis-cli", "mirandex-cli",
                       "core-bench"], PACKAGES)
    if shutil.which("strace") is None:
        sys.exit("bench: strace is needed (apt-get install strace)")
    args = parser.parse_args(argv)
    programs = Programs(args.build, not args.no_realtime)
    root = tempfile.mkdtemp(prefix="bench-")
    parts = {}
    for name in ("load", "cost", "download", "capture"):
        parts[name] = os.path.join(root, name)
        os.mkdir(parts[name])
    start = time.monotonic()
    load_before = os.getloadavg()
    rows = []
    load_rows(rows, programs, parts["load"], args.turnaround)
    cost_rows(rows, programs, parts["cost"])
    download_rows(rows, programs, parts["download"],
                  args.download_kib * 1024, args.held_kib * 1024)
    core = core_bench.measure(programs.core_bench)
    capture_rows(rows, programs, parts["capture"], core)
    file_rows(rows, core)
    load_after = os.getloadavg()
    print("Machine: %s" % machine())
    print("Load average (1 min) before/after: %.2f / %.2f; run took %.0f s" %
          (load_before[0], load_after[0], time.monotonic() - start))
    print("tester-sim: %s" % ("real-time scheduling (%s)" %
                              " ".join(programs.sim_prefix)
                              if programs.sim_prefix else "normal priority"))
    print_table(rows)
    shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
