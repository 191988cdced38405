"""mirandex-cli capture against tester-sim --screen --pace: the time from
the last byte of a picture on the wire to its bitmap written (on the disk
and under its name; the command prints the name then).

The simulator says on stderr when a picture starts to leave; its last byte
leaves its wire time later (10 bits a byte at 57600 baud). Both ends are
stamped here as their lines arrive."""
import re
import statistics
import subprocess
import threading
import time

from testkit.sim import Sim

RATE = 57600


def measure(programs, work, count):
    sim = Sim(programs.sim, work, trace=True,
              prefix=programs.sim_prefix,
              args=["--screen", "--every", "0.5", "--pace", "--verbose"])
    # Sim writes its log to sim.log; follow it for the picture lines.
    starts = []
    done = threading.Event()

    def follow():
        with open(sim.log_path, "rb") as log:
            while not done.is_set():
                line = log.readline()
                if not line:
                    time.sleep(0.0005)
                    continue
                match = re.search(rb"< picture (\d+), (\d+) bytes", line)
                if match:
                    starts.append((time.monotonic(), int(match.group(2))))

    follower = threading.Thread(target=follow, daemon=True)
    follower.start()
    saved = []
    try:
        process = subprocess.Popen(
            [programs.mirandex, "capture", "--port", sim.link, "-o",
             work + "/shot.bmp", "--count", str(count), "--timeout", "10"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        for _ in process.stdout:
            saved.append(time.monotonic())
        process.wait(30)
    finally:
        done.set()
        sim.stop()
    if len(saved) != count:
        raise SystemExit("bench: capture saved %d of %d" % (len(saved), count))
    # The pictures that went out while the command listened, in order; the
    # first ones may have left before its port was set up.
    latencies = []
    for at in saved:
        ends = [start + size * 10 / RATE for start, size in starts
                if start + size * 10 / RATE <= at]
        latencies.append(at - ends[-1])
    return {"median": statistics.median(latencies), "max": max(latencies),
            "count": count, "picture_bytes": starts[0][1]}
