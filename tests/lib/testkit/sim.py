"""tester-sim as a child process: started on a fresh link in a work folder,
used once the link is there, stopped by its own process id."""
import atexit
import os
import signal
import subprocess
import time

from testkit.checks import Failure

START_S = 10  # for the simulator to make its link, and to end on SIGTERM

# Simulators still running: a run stopped half-way (Ctrl-C, a failure) must
# not leave them serving forever.
_running = set()


@atexit.register
def _kill_running():
    for sim in list(_running):
        sim.kill()


class SimFailed(Failure):
    """tester-sim did not start, or did not stop cleanly."""


class Sim:
    """One tester-sim linked at work/tester, its stdout and stderr in
    work/sim.log. trace: its trace in work/sim.trace; verbose: the traffic
    in its log; prefix: a command it runs under (chrt, for the benchmarks);
    name: for several simulators in one folder, the link is work/NAME, the
    log NAME.log and the trace NAME.trace.

    link is the path programs open; stop() ends it as a user does and
    expects exit status 0 and the link taken away."""

    def __init__(self, program, work, args=(), trace=False, verbose=False,
                 prefix=(), name=None):
        self.work = work
        self.link = os.path.join(work, name or "tester")
        files = os.path.join(work, name or "sim")
        self.log_path = files + ".log"
        self.trace = files + ".trace" if trace else None
        command = list(prefix) + [os.path.abspath(program), "--link",
                                  self.link]
        if trace:
            command += ["--trace", self.trace]
        if verbose:
            command.append("--verbose")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            command + list(args), cwd=work, stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=self.log)
        _running.add(self)
        self._wait_for_link()

    def _wait_for_link(self):
        deadline = time.monotonic() + START_S
        while not os.path.islink(self.link):
            if self.process.poll() is not None:
                self.kill()
                raise SimFailed("tester-sim ended at start (exit %d): %s"
                                % (self.process.returncode, self.text()))
            if time.monotonic() > deadline:
                self.kill()
                raise SimFailed("tester-sim made no link within %d s"
                                % START_S)
            time.sleep(0.01)

    def slave(self):
        """The pseudo-terminal behind the link."""
        return os.path.realpath(self.link)

    def text(self):
        """What the simulator has logged so far."""
        with open(self.log_path, "rb") as f:
            return f.read().decode("latin-1")

    def trace_tail(self, lines=40):
        if not self.trace or not os.path.exists(self.trace):
            return ""
        with open(self.trace, encoding="latin-1") as f:
            return "".join(f.readlines()[-lines:])

    def unplug(self):
        """The adapter pulled out at once: the pseudo-terminal's master
        closes with the process, whatever the simulator was doing."""
        self.kill()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.log.close()
        _running.discard(self)

    def stop(self):
        """SIGTERM, as a user stops it (it then writes its --state-out); it
        must end with 0 and take its link away. Returns that 0."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(START_S)
            except subprocess.TimeoutExpired:
                self.kill()
                raise SimFailed("tester-sim did not stop on SIGTERM")
        self.log.close()
        _running.discard(self)
        status = self.process.returncode
        if status != 0:
            raise SimFailed("tester-sim ended with %d: %s"
                            % (status, self.text()))
        if os.path.lexists(self.link):
            raise SimFailed("tester-sim left its link %s behind" % self.link)
        return status
