"""tester-sim and the command-line tools as the campaign runs them: every
wait bounded, every process stopped by its own id."""
import atexit
import os
import signal
import subprocess
import threading
import time

START_S = 10  # for the simulator to make its link

# Simulators still running: a campaign stopped half-way (Ctrl-C) must not
# leave them serving forever.
_running = set()


@atexit.register
def _kill_running():
    for sim in list(_running):
        sim.kill()


class SimFailed(Exception):
    """tester-sim did not start, or did not stop cleanly."""


class Sim:
    """One tester-sim on a link in a job's folder, tracing to sim.trace;
    prefix runs it through another command (chrt, for the benchmarks)."""

    def __init__(self, program, work, args, prefix=()):
        self.work = work
        self.link = os.path.join(work, "tester")
        self.trace = os.path.join(work, "sim.trace")
        self.log_path = os.path.join(work, "sim.log")
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                list(prefix) + [os.path.abspath(program), "--link",
                                self.link, "--trace", self.trace] + args,
                cwd=work, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        _running.add(self)
        deadline = time.monotonic() + START_S
        while not os.path.islink(self.link):
            if self.process.poll() is not None:
                raise SimFailed("tester-sim ended at start: " + self.log())
            if time.monotonic() > deadline:
                self.kill()
                raise SimFailed("tester-sim made no link within %d s" % START_S)
            time.sleep(0.01)

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("latin-1")

    def unplug(self):
        """The adapter pulled out at once: the pseudo-terminal's master
        closes with the process, whatever the simulator was doing."""
        self.kill()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        _running.discard(self)

    def stop(self):
        """SIGTERM, as a user stops it; it must end with 0 (and then writes
        its --state-out)."""
        if self.process.poll() is not None:
            _running.discard(self)
            return
        self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(START_S)
        except subprocess.TimeoutExpired:
            self.kill()
            raise SimFailed("tester-sim did not stop on SIGTERM")
        _running.discard(self)
        if status != 0:
            raise SimFailed("tester-sim ended with %d: %s" % (status,
                                                              self.log()))


class Run:
    """How one command ended: status (None when it was stopped for taking
    too long), its output, and its wall time."""

    def __init__(self, status, stdout, stderr, seconds):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr
        self.seconds = seconds

    @property
    def hung(self):
        return self.status is None

    @property
    def crashed(self):
        return self.status is not None and self.status < 0


def run(command, cwd, bound_s, during=None):
    """Runs command; stops it by its id after bound_s. during(), if given,
    runs on a thread of its own once the command has started (to pull the
    plug on it at the right moment) and must return within the bound."""
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    helper = None
    if during is not None:
        helper = threading.Thread(target=during, daemon=True)
        helper.start()
    try:
        stdout, stderr = process.communicate(timeout=bound_s)
        status = process.returncode
    except subprocess.TimeoutExpired:
        process.kill()
        stdout, stderr = process.communicate()
        status = None
    if helper is not None:
        helper.join(bound_s)
    return Run(status, stdout.decode("latin-1"), stderr.decode("latin-1"),
               time.monotonic() - start)
