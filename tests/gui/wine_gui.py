"""A Windows program under wine on an X server of its own, driven like a
user through gui_driver.exe: what the window tests of both programs share.
One driver runs for the whole case (driver_process.py).

The program runs on a wine virtual desktop of its own (the prefix's default
desktop may belong to a wine started without a display). The port list of
HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM and registry values a case sets are
given back as they were found when the case ends. Every wait is bounded;
the program is stopped by its process id when it doesn't close.
"""
import os
import subprocess
import sys

from driver_process import DriverProcess
from testkit.checks import Failure, wait_until
from testkit.wine import SERIALCOMM, Prefix, Registry


def add_arguments(parser):
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--display-file", required=True)


class WineGui:
    """title: the caption of the program's message boxes; marker: a control
    only its main window holds."""

    def __init__(self, args, work, title, marker):
        self.args = args
        self.work = work
        self.env = dict(os.environ)
        with open(args.display_file) as f:
            self.env["DISPLAY"] = ":" + f.read().strip()
        self.desktop = "%s-%d" % (title.lower(), os.getpid())
        self.env["GUI_DESKTOP"] = self.desktop
        self.env["GUI_TITLE"] = title
        self.env["GUI_MARKER"] = str(marker)
        self.marker = marker
        self.app = None
        self.driver = None
        self.ports = []
        self.registry = Registry(Prefix(), DriverRegistry(self))

    def drive(self, *args):
        """Runs one command of the case's driver (started with the first);
        the text it read."""
        if self.driver is None:
            self.driver = self.new_driver()
        return self.driver.ask(args)

    def new_driver(self):
        return DriverProcess([self.args.wine_run, self.args.driver], self.env,
                             os.path.join(self.work, "gui_driver.stderr"))

    # --- the registry and the COM ports ---

    def query(self, key):
        return self.registry.query(key)

    def set_value(self, key, name, kind, data):
        """Sets a value (data None: deletes it), kept to be given back."""
        self.registry.set(key, name, kind, data)

    def set_ports(self, values):
        """The port list holds values in this order: a text is a port name
        (REG_SZ), a number a REG_DWORD."""
        self.registry.set_ports({})
        for i, value in enumerate(values):
            kind = "REG_DWORD" if isinstance(value, int) else "REG_SZ"
            self.registry.set(SERIALCOMM, r"\Device\Test%d" % i, kind, value)

    def restore_registry(self):
        """Gives back what the case changed, with a driver of its own when
        the case's was stopped; what can't be given back is said on stderr,
        after the case's own failure."""
        if not self.registry.keys and not self.registry.values:
            return
        if self.driver is not None and self.driver.stopped is not None:
            self.driver.close()
            self.driver = None
        try:
            self.registry.restore()
        except Failure as failure:
            sys.stderr.write("the registry was not given back: %s\n" %
                             failure)

    def claim_com(self, target=None):
        """A COM port of the prefix for this case alone (linked to target, a
        pseudo-terminal, if given), given back when the case ends."""
        port = Prefix().claim_com(target)
        self.ports.append(port)
        return port

    # --- the program ---

    def start(self, *arguments):
        """Starts the program; returns once its main window shows."""
        self.launch(*arguments)
        wait_until(lambda: self.drive("visible", self.marker).strip() == "1",
                   "the main window showed")

    def launch(self, *arguments):
        self.app = subprocess.Popen([self.args.wine_run, "explorer",
                                     "/desktop=%s,1024x768" % self.desktop,
                                     self.args.exe, *arguments],
                                    env=self.env, cwd=self.work,
                                    stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)

    def ended(self, timeout=15):
        """True once the program has ended within timeout."""
        try:
            self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            return False
        self.app = None
        return True

    def stop(self):
        if self.app is None:
            return
        if self.app.poll() is None:
            self.drive("close")
            if not self.ended():
                self.kill()
                raise Failure("the program did not end when its window closed")
        self.app = None

    def kill(self):
        if self.app is not None and self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        self.app = None

    def close(self):
        self.kill()
        self.restore_registry()
        if self.driver is not None:
            self.driver.close()
            self.driver = None
        for port in self.ports:
            port.release()
        self.ports = []

    # --- reading the windows ---

    def windows_path(self, name):
        return "Z:" + os.path.join(self.work, name).replace("/", "\\")

    def lines(self, combo):
        return self.drive("list", combo).splitlines()

    def visible(self, control):
        return self.drive("visible", control).strip() == "1"

    def text(self, control, window=None):
        if window is None:
            return self.drive("text", control)
        return self.drive("in", window, "text", control)

    def box(self):
        """The next message box: its text, icon shown and buttons."""
        text = self.drive("box")[:-1]  # the driver's line end
        look = dict(part.split("=", 1)
                    for part in self.drive("boxinfo").split())
        return text, look["icon"] == "1", look["buttons"].split("|")

    def answer(self, button):
        self.drive("answer", button)

    def children(self, window=None):
        """The child windows: [(id, class, text)], line ends as \\r \\n."""
        where = () if window is None else ("in", window)
        return [tuple(line.split(" ", 2)) for line in
                self.drive(*where, "children").splitlines()]

    def absent(self, title, ms):
        return self.drive("absent", title, ms).strip() == "1"


class DriverRegistry:
    """The registry through the case's running driver (its values,
    setvalue, deletevalue and deletevalues commands), so that no wine
    process starts for a value: the transport of WineGui's Registry. The
    driver runs in the program's session, which has settled by then; it
    says every failure, given back or not."""

    def __init__(self, gui):
        self.gui = gui

    def settle(self):
        pass

    def values(self, key):
        """{name: (type, data)}, a number's data as 0x..."""
        values = {}
        for line in self.gui.drive("values", key).splitlines():
            name, kind, data = line.split("\t", 2)
            values[name] = (kind, data)
        return values

    def write(self, key, name, kind, data, check=True):
        if data is None:
            self.gui.drive("deletevalue", key, name)
        else:
            self.gui.drive("setvalue", key, name, kind, data)

    def clear(self, key):
        self.gui.drive("deletevalues", key)
