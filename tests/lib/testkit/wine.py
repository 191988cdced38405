"""A wine prefix as the tests and scripts use it: its environment, COM
ports linked to pseudo-terminals, and registry values that are given back
as they were found."""
import errno
import fcntl
import os
import subprocess
import tempfile

from testkit.checks import Failure

QUIET = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}
# When wine starts it gives the machine's own serial ports (/dev/ttyS0 on)
# the lowest COM numbers; a test's port is searched for above them.
FIRST_COM = 20
LAST_COM = 256
SERIALCOMM = r"HKLM\HARDWARE\DEVICEMAP\SERIALCOMM"


class Prefix:
    """The prefix at path, else at $WINEPREFIX."""

    def __init__(self, path=None):
        self.path = os.path.abspath(path or os.environ["WINEPREFIX"])
        self.dosdevices = os.path.join(self.path, "dosdevices")

    def env(self, base=None):
        """An environment that runs wine in this prefix, quietly."""
        env = dict(os.environ if base is None else base)
        env["WINEPREFIX"] = self.path
        for name, value in QUIET.items():
            env.setdefault(name, value)
        return env

    def boot(self):
        """Makes the prefix when there is none yet."""
        if not os.path.isdir(self.dosdevices):
            subprocess.run(["wine", "wineboot", "-i"], env=self.env(),
                           stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)

    def settle(self):
        """Starts wine's session here and waits until its services run: a
        fresh session fills the volatile HARDWARE keys (SERIALCOMM) a moment
        after it starts, over what was written there before."""
        self.wine("wineboot", check=False)

    def wine(self, *command, check=True, timeout=60):
        """Runs a wine command; its standard output as text. The output
        goes through files, not pipes: a wineserver that the command starts
        holds them until it exits, and reading a pipe to its end would wait
        for that, ending the session with each command."""
        with tempfile.TemporaryFile() as out, \
                tempfile.TemporaryFile() as err:
            try:
                status = subprocess.run(
                    ["wine", *command], env=self.env(),
                    stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                    timeout=timeout).returncode
            except subprocess.TimeoutExpired:
                raise Failure("wine %s did not end in %d s"
                              % (" ".join(command), timeout))
            out.seek(0)
            err.seek(0)
            if check and status != 0:
                raise Failure("wine %s failed (exit %d): %s" % (
                    " ".join(command), status,
                    err.read().decode("latin-1")[-500:]))
            return out.read().decode("latin-1")

    def claim_com(self, target=None, number=None):
        """A COM port of this prefix for this process alone: the first free
        one from FIRST_COM (or exactly COM<number>), linked to target (a
        pseudo-terminal), or, without target, one that does not exist."""
        numbers = [number] if number else range(FIRST_COM, LAST_COM + 1)
        for n in numbers:
            port = ComPort(self, n)
            if port.take(target):
                return port
        if number:
            raise Failure("COM%d is in use in %s" % (number, self.path))
        raise Failure("no free COM port in %s" % self.dosdevices)


class ComPort:
    """COM<number> of a prefix, held through a lock on a file of its own
    under <prefix>/testkit-com: the lock goes with the process however it
    ends, so processes running side by side never share a port, and one
    that was killed holds none. The lock file names the link's target while
    it is held: a link left by a killed holder is recognised and replaced.
    """

    def __init__(self, prefix, number):
        self.number = number
        self.name = "COM%d" % number
        self.link = os.path.join(prefix.dosdevices, "com%d" % number)
        locks = os.path.join(prefix.path, "testkit-com")
        os.makedirs(locks, exist_ok=True)
        os.makedirs(prefix.dosdevices, exist_ok=True)
        self.lock_path = os.path.join(locks, "com%d" % number)
        self.lock = None
        self.target = None

    def take(self, target):
        """True when the port is now this process's; False when another
        holds it or it is a port of wine's own."""
        lock = os.open(self.lock_path, os.O_RDWR | os.O_CREAT, 0o644)
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError as error:
            os.close(lock)
            if error.errno in (errno.EAGAIN, errno.EACCES):
                return False
            raise
        left = os.pread(lock, 4096, 0).decode()
        if left and os.path.islink(self.link) and \
                os.readlink(self.link) == left:
            os.unlink(self.link)  # a killed holder's link
        try:
            if target is not None:
                os.symlink(target, self.link)
            elif os.path.lexists(self.link):
                raise FileExistsError(self.link)
        except FileExistsError:
            os.close(lock)
            return False
        os.ftruncate(lock, 0)
        if target is not None:
            os.pwrite(lock, target.encode(), 0)
        self.lock, self.target = lock, target
        return True

    def plug(self, target):
        """A port held without a link (claimed without a target, or
        unplugged) now leads to target."""
        self.unplug()
        os.symlink(target, self.link)
        os.pwrite(self.lock, target.encode(), 0)
        self.target = target

    def unplug(self):
        """The port stays this process's but leads nowhere: opening it
        fails, as with a cable pulled out of the PC."""
        if self.target is not None and os.path.islink(self.link) and \
                os.readlink(self.link) == self.target:
            os.unlink(self.link)
        self.target = None
        if self.lock is not None:
            os.ftruncate(self.lock, 0)

    def release(self):
        if self.lock is None:
            return
        self.unplug()
        os.close(self.lock)
        self.lock = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.release()


class RegCommand:
    """The registry through wine's reg command, one wine process a call:
    Registry's transport unless it is given another. A transport reads a
    key's values, writes or deletes one, deletes them all, and settles the
    session before the first of these."""

    def __init__(self, prefix):
        self.prefix = prefix

    def settle(self):
        self.prefix.settle()

    def values(self, key):
        """The values of key: {name: (type, data)}, a number as 0x..."""
        out = self.prefix.wine("reg", "query", key, check=False)
        values = {}
        for line in out.splitlines():
            parts = [p for p in line.split("    ") if p]
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = (parts[1], parts[2])
        return values

    def write(self, key, name, kind, data, check=True):
        """Sets a value; data None deletes it. check False: a failure to
        set it passes unsaid."""
        if data is None:
            self.prefix.wine("reg", "delete", key, "/v", name, "/f",
                             check=False)
        else:
            self.prefix.wine("reg", "add", key, "/v", name, "/t", kind,
                             "/d", str(data), "/f", check=check)

    def clear(self, key):
        """Deletes every value of key, the key itself kept."""
        self.prefix.wine("reg", "delete", key, "/va", "/f", check=False)


class Registry:
    """Values a case or script sets in a prefix's registry; restore() gives
    back each key and value it touched as it was found. Keys are never
    deleted: SERIALCOMM lies under a volatile key, where reg can't create
    it again. transport: how the values are read and written (RegCommand
    when not given)."""

    def __init__(self, prefix, transport=None):
        self.prefix = prefix
        self.transport = transport or RegCommand(prefix)
        self.values = {}  # (key, name) -> (type, data), or None: was absent
        self.keys = {}  # key -> {name: (type, data)} of a key kept whole
        self.settled = False

    def _settle(self):
        if not self.settled:
            self.transport.settle()
            self.settled = True

    def query(self, key):
        """The values of key: {name: (type, data)}."""
        return self.transport.values(key)

    def keep(self, key):
        """Every value of key is given back as it is now."""
        self._settle()
        if key not in self.keys:
            self.keys[key] = self.query(key)

    def set(self, key, name, kind, data):
        """Sets a value; data None deletes it."""
        self._settle()
        if key not in self.keys and (key, name) not in self.values:
            self.values[(key, name)] = self.query(key).get(name)
        self.transport.write(key, name, kind, data)

    def set_ports(self, ports):
        """The port list of SERIALCOMM: {device name: port name}, only."""
        self.keep(SERIALCOMM)
        self.transport.clear(SERIALCOMM)
        for device, port in ports.items():
            self.transport.write(SERIALCOMM, device, "REG_SZ", port)

    def restore(self):
        self.settled = False
        self._settle()
        for key, values in self.keys.items():
            self.transport.clear(key)
            for name, (kind, data) in values.items():
                self.transport.write(key, name, kind, data, check=False)
        for (key, name), old in self.values.items():
            kind, data = old if old else (None, None)
            self.transport.write(key, name, kind, data, check=False)
        self.keys, self.values = {}, {}
