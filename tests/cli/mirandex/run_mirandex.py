#!/usr/bin/env python3
"""End-to-end cases of mirandex-cli against a small tester of our own on a
pseudo-terminal: the screen-image source and the download sink.

usage: run_mirandex.py CASE [--wine] -- COMMAND...

COMMAND runs mirandex-cli, natively or through the wine wrapper. The port
is the pseudo-terminal's slave; with --wine it is a free COM port of the
wine prefix in $WINEPREFIX, linked to that slave. Each case runs in a
temporary folder, the command's working directory. The
tester is a thread of this script; every wait is bounded, and the command
is stopped by its process id.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

from testkit import screen_stream
from testkit.checks import PATIENCE_S, Failure, expect, wait_until
from testkit.pty_tester import Tester
from testkit.wine import Prefix

FILE_SIZE = 256 * 1024
HOLD_AFTER = 4096


class Run:
    """The command, with its output collected as it comes."""

    def __init__(self, command, cwd, stderr_terminal=False):
        self.stdout = bytearray()
        self.stderr = bytearray()
        self.terminal = None
        stderr = subprocess.PIPE
        if stderr_terminal:
            self.terminal, stderr = os.openpty()
        self.process = subprocess.Popen(
            command, cwd=cwd, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=stderr)
        if stderr_terminal:
            os.close(stderr)
        err = self.terminal if stderr_terminal else self.process.stderr.fileno()
        self.readers = [self._reader(self.process.stdout.fileno(), self.stdout),
                        self._reader(err, self.stderr)]

    @staticmethod
    def _reader(fd, into):
        def pump():
            while True:
                try:
                    data = os.read(fd, 65536)
                except OSError:
                    return
                if not data:
                    return
                into.extend(data)
        thread = threading.Thread(target=pump, daemon=True)
        thread.start()
        return thread

    def text(self, which):
        return bytes(which).decode("latin-1").replace("\r\n", "\n")

    def finish(self, timeout=PATIENCE_S):
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("the command did not end within %d s" % timeout)
        for reader in self.readers:
            reader.join(2)
        if self.terminal is not None:
            os.close(self.terminal)
        return self.process.returncode

    def interrupt(self):
        self.process.send_signal(signal.SIGINT)

    def show(self):
        sys.stderr.write("--- stdout\n%s\n--- stderr\n%s\n" %
                         (self.text(self.stdout), self.text(self.stderr)))


class Case:
    def __init__(self, command, wine, work):
        self.command = command
        self.wine = wine
        self.work = work
        self.com_ports = []
        self.runs = []
        self.testers = []

    def tester(self):
        tester = Tester()
        self.testers.append(tester)
        return tester

    def port(self, tester=None):
        """The name the command opens: the slave, or a COM port of this
        case's own linked to it. Without a tester, a port that does not
        exist."""
        if not self.wine:
            return tester.path if tester else os.path.join(self.work, "none")
        com = Prefix().claim_com(tester.path if tester else None)
        self.com_ports.append(com)
        return com.name

    def device_path(self, port):
        return "\\\\.\\" + port if self.wine else port

    def run(self, *args, stderr_terminal=False):
        run = Run(self.command + list(args), self.work, stderr_terminal)
        self.runs.append(run)
        return run

    def path(self, name):
        return os.path.join(self.work, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def close(self):
        for run in self.runs:
            if run.process.poll() is None:
                run.process.kill()
                run.process.wait()
        for com in self.com_ports:
            com.release()
        for tester in self.testers:
            tester.close()


def in_thread(work):
    """Runs work on a thread; the returned join re-raises what it raised."""
    failure = []

    def body():
        try:
            work()
        except Exception as error:  # handed to the main thread
            failure.append(error)
    thread = threading.Thread(target=body, daemon=True)
    thread.start()

    def join():
        thread.join(PATIENCE_S)
        expect(not thread.is_alive(), "the tester is still busy")
        if failure:
            raise failure[0]
    return join


IMAGE_A = screen_stream.test_image(1)
IMAGE_B = screen_stream.test_image(2)


def expect_exit(run, code):
    status = run.finish()
    if status != code:
        run.show()
        raise Failure("exit status %d, expected %d" % (status, code))


def expect_in(run, text, which="stderr"):
    shown = run.text(run.stderr if which == "stderr" else run.stdout)
    if text not in shown:
        run.show()
        raise Failure("%s lacks: %s" % (which, text))


# --- decode -----------------------------------------------------------

def case_decode(case):
    case.write("stream.bin", screen_stream.NOISE +
               screen_stream.encode(IMAGE_A, 1) + screen_stream.NOISE +
               screen_stream.encode(IMAGE_B, 2))
    for name, flag, image in (("a.bmp", [], IMAGE_A),
                              ("inv.bmp", ["--inverted"],
                               screen_stream.inverted(IMAGE_A))):
        run = case.run("decode", "stream.bin", "-o", name, *flag)
        expect_exit(run, 0)
        expect(case.read(name) == screen_stream.bitmap_file(image),
               name + " is not the bitmap of the first image")


def case_decode_none(case):
    whole = screen_stream.encode(IMAGE_A, 1)
    case.write("cut.bin", screen_stream.NOISE + whole[:-10])
    run = case.run("decode", "cut.bin", "-o", "a.bmp")
    expect_exit(run, 1)
    expect_in(run, "cut.bin holds no complete screen image")
    expect(not os.path.exists(case.path("a.bmp")), "a bitmap was written")


# --- capture ----------------------------------------------------------

def send_images(tester, images):
    tester.wait_until_set_up(xon_xoff_output=False)
    for seed, image in images:
        tester.send(screen_stream.NOISE + screen_stream.encode(image, seed))


def case_capture(case):
    tester = case.tester()
    run = case.run("capture", "--port", case.port(tester), "-o", "shot.bmp",
                   "--count", "2", "--timeout", str(PATIENCE_S))
    join = in_thread(lambda: send_images(tester, [(1, IMAGE_A),
                                                  (2, IMAGE_B)]))
    expect_exit(run, 0)
    join()
    expect(case.read("shot.bmp") == screen_stream.bitmap_file(IMAGE_A),
           "shot.bmp is not the first image")
    expect(case.read("shot-2.bmp") == screen_stream.bitmap_file(IMAGE_B),
           "shot-2.bmp is not the second image")
    expect(run.text(run.stdout) == "shot.bmp\nshot-2.bmp\n",
           "stdout does not list the files: %r" % run.text(run.stdout))


def case_capture_inverted(case):
    tester = case.tester()
    run = case.run("capture", "--port", case.port(tester), "-o", "inv.bmp",
                   "--inverted")
    join = in_thread(lambda: send_images(tester, [(3, IMAGE_B)]))
    expect_exit(run, 0)
    join()
    expect(case.read("inv.bmp") ==
           screen_stream.bitmap_file(screen_stream.inverted(IMAGE_B)),
           "inv.bmp is not the inverted image")


def case_capture_timeout(case):
    tester = case.tester()
    port = case.port(tester)
    run = case.run("capture", "--port", port, "-o", "shot.bmp",
                   "--timeout", "0.5")

    def send_part():
        tester.wait_until_set_up(xon_xoff_output=False)
        tester.send(screen_stream.encode(IMAGE_A, 1)[:3000])
    join = in_thread(send_part)
    expect_exit(run, 1)
    join()
    expect_in(run, "no complete screen image arrived on %s within 0.5 s"
              % port)
    expect(not os.path.exists(case.path("shot.bmp")), "a bitmap was written")


def case_missing_port(case):
    port = case.port()
    run = case.run("capture", "--port", port, "-o", "shot.bmp")
    expect_exit(run, 1)
    expect_in(run, "Can't open " + case.device_path(port))


# --- download ---------------------------------------------------------

def download_data():
    return random.Random(7).randbytes(FILE_SIZE)


def sink(tester, size, hold_s, on_hold=None):
    """Takes the file; after HOLD_AFTER bytes it sends XOFF, takes what was
    on its way, checks that nothing more comes while it holds, then sends
    XON, takes the rest and answers. Returns the bytes in hand at the hold.
    With on_hold, that decides when to let go instead of hold_s."""
    tester.take_until(HOLD_AFTER, "before the hold")
    tester.send(bytes([screen_stream.XOFF]))
    time.sleep(0.05)
    tester.drain()
    at_hold = len(tester.received)
    if on_hold:
        on_hold()
    else:
        time.sleep(hold_s)
    expect(not tester.take(0), "bytes came while the line was held")
    tester.send(bytes([screen_stream.XON]))
    return at_hold


def case_download(case, stderr_terminal=False, hold_s=0.3):
    data = download_data()
    case.write("data.bin", data)
    tester = case.tester()
    run = case.run("download", "--port", case.port(tester), "--listen", "0.5",
                   "data.bin", stderr_terminal=stderr_terminal)
    held = []

    def serve():
        held.append(sink(tester, len(data), hold_s))
        tester.take_until(len(data), "after the hold")
        tester.send(b"OK %d\r\n" % len(tester.received))
    join = in_thread(serve)
    expect_exit(run, 0)
    join()
    expect(held[0] < len(data), "the whole file was out before the hold")
    expect(bytes(tester.received) == data, "the file did not arrive whole")
    expect(bytes(run.stdout) == b"OK %d\r\n" % len(data),
           "stdout is not the tester's answer: %r" % bytes(run.stdout))
    expect_in(run, "download complete: sent %d of %d bytes (100%%)"
              % (len(data), len(data)))
    return run


def case_download_progress(case):
    # 0.8 s held is longer than the half second after which 57600 baud
    # counts as held.
    run = case_download(case, stderr_terminal=True, hold_s=0.8)
    expect_in(run, "held by tester")
    expect_in(run, "of %d bytes" % FILE_SIZE)


def interrupted_download(case, presses):
    """Ctrl-C while the tester holds the line: once, after which the tester
    lets go; or twice, while it holds on."""
    data = download_data()
    case.write("data.bin", data)
    tester = case.tester()
    run = case.run("download", "--port", case.port(tester), "data.bin")
    stopping = "stopping after the chunk in progress"

    def press():
        run.interrupt()
        wait_until(lambda: stopping in run.text(run.stderr),
                   "the command says it is stopping")
        if presses == 2:
            run.interrupt()
            run.finish()
    join = in_thread(lambda: sink(tester, len(data), 0, on_hold=press))
    expect_exit(run, 1)
    join()
    tester.drain()
    match = "download stopped: sent %d of %d bytes" % (len(tester.received),
                                                       len(data))
    expect_in(run, match)
    # Stopped at once, the write alone is given up: the tester is still
    # heard, so no failed read is reported.
    expect("warning" not in run.text(run.stderr), "stderr warns: %s" %
           run.text(run.stderr))
    expect(len(tester.received) < len(data), "the whole file went out")
    expect(bytes(tester.received) == data[:len(tester.received)],
           "what arrived is not the start of the file")


def case_download_stop(case):
    interrupted_download(case, 1)


def case_download_stop_at_once(case):
    interrupted_download(case, 2)


# --- monitor ----------------------------------------------------------

SAID = b"hello\r\nline two\x08\x00\r\n\x7f\xfe end"


def case_monitor(case):
    tester = case.tester()
    run = case.run("monitor", "--port", case.port(tester), "--baud", "19200")
    tester.wait_until_set_up(xon_xoff_output=True)
    tester.send(SAID)
    wait_until(lambda: len(run.stdout) >= len(SAID), "the text is shown")
    run.interrupt()
    expect_exit(run, 0)
    expect(bytes(run.stdout) == SAID, "stdout is %r" % bytes(run.stdout))


def case_monitor_tester_gone(case):
    tester = case.tester()
    port = case.port(tester)
    run = case.run("monitor", "--port", port)
    tester.wait_until_set_up(xon_xoff_output=True)
    tester.send(b"bye\r\n")
    wait_until(lambda: run.stdout == b"bye\r\n", "the text is shown")
    tester.close()
    expect_exit(run, 1)
    expect_in(run, "reading %s failed" % port)


CASES = {name[len("case_"):]: function
         for name, function in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    return run_case(CASES, args.case, "mirandex-",
                    lambda work: Case(args.command, args.wine, work))


def run_case(cases, name, prefix, make_case):
    """Runs one case in a fresh work folder; the case is closed whatever
    happens, and a Failure is reported as the test's failure."""
    with tempfile.TemporaryDirectory(prefix=prefix) as work:
        case = make_case(work)
        try:
            cases[name](case)
        except Failure as failure:
            print("FAIL: %s" % failure, file=sys.stderr)
            return 1
        finally:
            case.close()
    print("ok: " + name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
