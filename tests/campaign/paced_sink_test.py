#!/usr/bin/env python3
"""tester-sim's download sink with --pace takes the host's bytes no faster
than the line carries them (5760 bytes a second at 57600 baud), and without
it as fast as they come: the download benchmark measures against that.

usage: paced_sink_test.py TESTER_SIM
"""
import os
import sys
import tempfile
import termios
import time
import tty

from testkit.sim import Sim

SIZE = 8 * 1024
WIRE_S = SIZE * 10 / 57600  # 1.42 s
BOUND_S = 20


def open_host_line(link):
    fd = os.open(link, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    attrs = termios.tcgetattr(fd)
    attrs[4] = attrs[5] = termios.B57600
    termios.tcsetattr(fd, termios.TCSANOW, attrs)
    return fd


def seconds_to_take(program, work, paced):
    """From the first write to the last byte in the sink's file."""
    got = os.path.join(work, "got.bin")
    sim = Sim(program, work, ["--download-sink", "got.bin", "--sink-rate",
                              "1000000", "--sink-buffer", "65536"] +
              (["--pace"] if paced else []))
    try:
        fd = open_host_line(sim.link)
        data = bytes(range(256)) * (SIZE // 256)
        start = time.monotonic()
        os.write(fd, data)  # waits while the line is busy
        while not os.path.exists(got) or os.path.getsize(got) < SIZE:
            if time.monotonic() - start > BOUND_S:
                raise SystemExit("the sink took %d of %d bytes in %d s" %
                                 (os.path.getsize(got), SIZE, BOUND_S))
            time.sleep(0.002)
        took = time.monotonic() - start
        os.close(fd)
        sim.stop()
        with open(got, "rb") as f:
            if f.read() != data:
                raise SystemExit("the sink's file is not what was sent")
        return took
    finally:
        sim.kill()


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "paced"))
        os.mkdir(os.path.join(work, "free"))
        paced = seconds_to_take(program, os.path.join(work, "paced"), True)
        free = seconds_to_take(program, os.path.join(work, "free"), False)
    print("8 KiB at 57600 baud: paced %.3f s (wire %.3f s), unpaced %.3f s" %
          (paced, WIRE_S, free))
    # Never faster than the wire; the upper bound leaves room for a loaded
    # machine but not for a second line's worth of time.
    if not WIRE_S * 0.97 <= paced <= WIRE_S * 2:
        raise SystemExit("paced: %.3f s for %.3f s of wire time" %
                         (paced, WIRE_S))
    if free > WIRE_S / 2:
        raise SystemExit("unpaced: %.3f s, as slow as a line" % free)
    return 0


if __name__ == "__main__":
    sys.exit(main())
