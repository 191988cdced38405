"""A command run to its end within a bound, stopped by its own id when it
takes longer, with how it ended."""
import subprocess
import threading
import time


class Ran:
    """How one command ended: status (None when it was stopped for taking
    too long), its output as text, and its wall time."""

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

    def shown(self):
        """Its output, for a failure's report."""
        return "--- stdout\n%s\n--- stderr\n%s" % (self.stdout, self.stderr)


def run(command, cwd=None, bound_s=60, during=None, env=None):
    """Runs command with no input; stops it by its id after bound_s.
    during(), if given, runs on a thread of its own once the command has
    started (to pull the plug on it at the right moment) and must return
    within the bound. The output keeps a Windows program's line ends."""
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, env=env,
                               stdin=subprocess.DEVNULL,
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
    return Ran(status, stdout.decode("latin-1"), stderr.decode("latin-1"),
               time.monotonic() - start)
