"""gui_driver.exe kept running for a whole case: one command a line on its
stdin, its words separated by tabs, and exactly one answer line for each on
its stdout, "ok TEXT" or "error: WHY" (see gui_driver.cpp).

Every answer is waited for within answer_s; a driver that doesn't answer
in time is stopped, and one that ends is reported with its exit code and
what it wrote on stderr. Nothing is tried twice.
"""
import os
import select
import shlex
import subprocess
import time

from testkit.checks import Failure

# The driver's own waits give up after 15 s; "in TITLE check" waits twice
# (for the dialog, then for the box to change).
ANSWER_S = 45


def unescape(text):
    """The text of an "ok" line: \\\\, \\n and \\r back to what they stand
    for."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "r": "\r"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


class DriverProcess:
    def __init__(self, command, env, stderr_path, answer_s=ANSWER_S):
        self.answer_s = answer_s
        self.stderr_path = stderr_path
        with open(stderr_path, "wb") as stderr:
            self.process = subprocess.Popen(
                command, env=env, stdin=subprocess.PIPE,
                stdout=subprocess.PIPE, stderr=stderr)
        self.pending = b""
        self.stopped = None  # why the driver was stopped, once it was

    def ask(self, words):
        """Runs the command words; the text it read, or Failure."""
        words = [str(w) for w in words]
        shown = "gui_driver " + shlex.join(words)
        if any(c in w for w in words for c in "\t\r\n"):
            raise Failure("%s: a tab or line end in a word" % shown)
        if self.stopped is not None:
            raise Failure("%s: the driver was stopped: %s" %
                          (shown, self.stopped))
        try:
            self.process.stdin.write("\t".join(words).encode("latin-1") +
                                     b"\n")
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            raise self.ended(shown, b"")
        line = self.read_line(shown).decode("latin-1")
        if line == "ok" or line.startswith("ok "):
            return unescape(line[3:])
        if line.startswith("error: "):
            raise Failure("%s: %s" % (shown, line[len("error: "):]))
        raise Failure("%s: the driver answered %r" % (shown, line))

    def read_line(self, shown):
        deadline = time.monotonic() + self.answer_s
        fd = self.process.stdout.fileno()
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            ready = select.select([fd], [], [], max(left, 0))[0]
            if not ready:
                self.stopped = "no answer to %s" % shown
                self.kill()
                raise Failure("%s: no answer within %g s (read %r)%s" % (
                    shown, self.answer_s, self.pending, self.stderr_tail()))
            chunk = os.read(fd, 65536)
            if not chunk:
                raise self.ended(shown, self.pending)
            self.pending += chunk
        line, _, self.pending = self.pending.partition(b"\n")
        return line

    def ended(self, shown, read):
        try:
            code = self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.kill()
            code = "none, killed after it closed its stdout"
        self.stopped = "it ended with exit %s" % code
        return Failure("%s: the driver ended with exit %s (read %r)%s" % (
            shown, code, read, self.stderr_tail()))

    def stderr_tail(self):
        try:
            with open(self.stderr_path, "rb") as f:
                text = f.read()[-500:].decode("latin-1")
        except OSError:
            return ""
        return "; its stderr: " + text if text else ""

    def close(self):
        """Ends the driver: the end of its stdin, else its process id."""
        if self.process.poll() is None:
            try:
                self.process.stdin.close()
                self.process.wait(10)
            except (OSError, subprocess.TimeoutExpired):
                pass
        self.kill()
        self.process.stdout.close()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
