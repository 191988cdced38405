"""A tester of the tests' own at the end of a pseudo-terminal: it sends
what a case gives it (pictures, text) and takes what the program sends (a
download), so that a case can look at the bytes on the line itself."""
import os
import select
import termios
import time
import tty

from testkit.checks import PATIENCE_S, expect, wait_until


class Tester:
    """The tester's end of a pseudo-terminal. The slave starts at 1200 baud
    with IXON on, neither of which the command leaves as it is."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        attrs = termios.tcgetattr(self.slave)
        attrs[0] |= termios.IXON
        attrs[4] = attrs[5] = termios.B1200
        termios.tcsetattr(self.slave, termios.TCSANOW, attrs)
        self.path = os.ttyname(self.slave)
        self.received = bytearray()

    def close(self):
        for fd in (self.master, self.slave):
            if fd is not None:
                os.close(fd)
        self.master = self.slave = None

    def wait_until_set_up(self, xon_xoff_output):
        """Until the command has set the line up for its mode."""
        def set_up():
            attrs = termios.tcgetattr(self.master)
            ixon = bool(attrs[0] & termios.IXON)
            return attrs[5] != termios.B1200 and ixon == xon_xoff_output
        wait_until(set_up, "the command set up the port")

    def send(self, data):
        view = memoryview(data)
        while view:
            view = view[os.write(self.master, view):]

    def take(self, timeout):
        """Whatever arrives within timeout; b"" when nothing does."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return b""
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return b""
        self.received += data
        return data

    def take_until(self, count, what):
        deadline = time.monotonic() + PATIENCE_S
        while len(self.received) < count:
            expect(time.monotonic() < deadline, "no more bytes while " + what)
            self.take(0.1)

    def drain(self, quiet=0.1):
        while self.take(quiet):
            pass
