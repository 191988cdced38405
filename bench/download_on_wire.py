"""mirandex-cli download against tester-sim's download sink taking bytes at
the line's pace (--pace): the throughput that reaches the tester, measured
at the tester's end from its first byte to its last (the sink's file grows
as the flash writes)."""
import os
import random
import subprocess
import time

from testkit.sim import Sim

BAUD = 57600
WIRE_BYTES_PER_S = BAUD / 10
POLL_S = 0.002


def measure(programs, work, size, sink_rate, sink_buffer):
    """Sends size random bytes; the sink's flash empties its buffer at
    sink_rate bytes a second. Returns the throughput and the holds."""
    data = random.Random(size).randbytes(size)
    source = os.path.join(work, "download.bin")
    with open(source, "wb") as f:
        f.write(data)
    sink = os.path.join(work, "got.bin")
    sim = Sim(programs.sim, work, trace=True,
              prefix=programs.sim_prefix, args=[
        "--download-sink", "got.bin", "--pace", "--sink-rate", str(sink_rate),
        "--sink-buffer", str(sink_buffer), "--sink-quiet", "300"])
    try:
        process = subprocess.Popen(
            [programs.mirandex, "download", "--port", sim.link, "--baud",
             str(BAUD), "--listen", "1", source],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE)
        first = last = None
        bound = time.monotonic() + 3 * size / min(sink_rate,
                                                  WIRE_BYTES_PER_S) + 30
        while time.monotonic() < bound:
            got = os.path.getsize(sink) if os.path.exists(sink) else 0
            now = time.monotonic()
            if got > 0 and first is None:
                first = (now, got)
            if got >= size:
                last = now
                break
            time.sleep(POLL_S)
        _, stderr = process.communicate(timeout=60)
    finally:
        sim.stop()
    with open(sink, "rb") as f:
        if last is None or f.read() != data:
            raise SystemExit("bench: the download did not arrive whole: " +
                             stderr.decode("latin-1"))
    with open(sim.trace, encoding="latin-1") as f:
        holds = sum(1 for line in f if " XOFF: " in line)
    seconds = last - first[0]
    return {"bytes_per_s": (size - first[1]) / seconds, "seconds": seconds,
            "holds": holds, "size": size}
