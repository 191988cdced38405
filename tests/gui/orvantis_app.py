"""Orvantis.exe as a window test sees it: its control identifiers, window
captions and texts, the program under wine (Orvantis, over WineGui) and
tester-sim on the case's COM port (PluggedSim)."""
import os

import testkit.sim
from testkit import cfg_file
from testkit.checks import expect, wait_until
from wine_gui import WineGui

SETTINGS = r"HKCU\Software\TALVERN\Orvantis\Settings"
BARE_BOARD_ON = 5170392
IDC_PORT, IDC_SUMMARY = 1001, 1013
ID_LOAD, ID_OPEN, ID_SAVE, ID_SEND, ID_CLOCK = 1007, 1008, 1009, 1010, 1011
IDC_PASSWORD = 1003
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7
ID_SELECT_ALL, ID_SELECT_NONE = 3, 4
ID_APP_ABOUT, ID_APP_EXIT = 57664, 57665
SC_KEYMENU = 0xF100
CHECK_BOX_BASE = 12000
WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX = 0x40000, 0x20000, 0x10000
WS_SYSMENU, WS_VSCROLL, WS_TABSTOP = 0x80000, 0x200000, 0x10000
ES_MULTILINE, ES_PASSWORD, ES_AUTOHSCROLL, ES_READONLY = 4, 0x20, 0x80, 0x800
CBS_DROPDOWNLIST, CBS_SORT = 3, 0x100

SELECT_TITLE = "Select the items to update on the tester..."
PASSWORD_TITLE = "Enter Configuration Password"
ABOUT_TITLE = "About Orvantis"
SAVE_TITLE = "Save As"
OPEN_TITLE = "Open"

REMOTE_MODE = ("\r\n\r\nPlease ensure that the tester is in 'REMOTE MODE', "
               "and is connected via an RS232 cable to the correct PC comm "
               "port.\r\n\r\n\r\nClick 'OK' to proceed, or 'Cancel' to abort "
               "the transfer.")
LOADING = ("...loading configuration from tester...\r\n\r\n"
           "...this may take up to 30 seconds to complete...")
SENDING = ("...sending configuration to tester...\r\n\r\n"
           "...this may take up to 30 seconds to complete...")
UNSAVED = ("Warning: previously loaded settings have not yet been saved."
           "\r\n\r\n\r\nClick 'OK' to proceed without saving these settings, "
           "or 'Cancel' to abort the transfer.")
LOADED = "Success... tester's configuration loaded."
SENT = "Success... the tester's configuration has been updated."
CLOCK_SET = "Tester's date and time successfully updated."
NONE_CHECKED = "Please select at least one item type to send to the tester!"
WARNING = ("Warning: failed to update %d %s.\r\n\r\nThe attached tester may be"
           " of a different type or running a different software version."
           "\r\n\r\nPlease check the tester to ensure that it is configured "
           "as required.")
SESSION_REFUSED = "The PAT tester rejected the 'session start' request."


def text_field(text, size):
    return text.encode().ljust(size, b"\0")


class Orvantis(WineGui):
    def __init__(self, args, work):
        super().__init__(args, work, "Orvantis", IDC_PORT)
        # The case's port, plugged into each tester while it runs.
        self.com = self.claim_com()
        self.port = self.com.name
        self.sims = 0

    def prepare(self, bare_board=None, comm_port=None, ports=None):
        """The registry as the case needs it, before the program starts."""
        self.set_ports([self.port] if ports is None else ports)
        self.set_value(SETTINGS, "CommPort", "REG_SZ",
                       self.port if comm_port is None else comm_port)
        self.set_value(SETTINGS, "BARE_BOARD_TEST", "REG_DWORD", bare_board)

    def summary(self):
        return self.text(IDC_SUMMARY)

    def buttons_shown(self):
        return self.visible(ID_SAVE), self.visible(ID_SEND)

    def expect_box(self, text, icon, buttons, answer):
        shown = self.box()
        expect(shown[0] == text, "box text %r, expected %r" % (shown[0], text))
        expect(shown[1] == icon, "box %r: icon shown %r" % (text, shown[1]))
        names = [b.replace("&", "") for b in shown[2]]
        expect(names == buttons, "box %r: buttons %r" % (text, names))
        self.answer(answer)

    def expect_style(self, window, control, has, lacks=0):
        """The style bits of window (None: the main window) or of one of its
        controls: all of has set, none of lacks."""
        where = () if window is None else ("in", window)
        which = () if control is None else (control,)
        style = int(self.drive(*where, "style", *which), 16)
        expect(style & has == has and not style & lacks,
               "style of %s %s: %08x" % (window or "main window",
                                         control or "", style))

    def save_prompt(self, answer):
        """Answers the save-changes prompt (worded as the program likes)."""
        _, _, buttons = self.box()
        names = [b.replace("&", "") for b in buttons]
        expect(names == ["Yes", "No", "Cancel"],
               "save-changes prompt buttons %r" % names)
        self.answer(answer)

    def confirm(self, lead, answer=IDOK):
        self.expect_box(lead + REMOTE_MODE, False, ["OK", "Cancel"], answer)

    def enter_password(self, text):
        """Types text into the password dialog and clicks OK; waits until
        that dialog has gone (another may follow)."""
        handle = self.drive("in", PASSWORD_TITLE, "handle").strip()
        self.drive("in", PASSWORD_TITLE, "type", IDC_PASSWORD, text)
        self.drive("in", PASSWORD_TITLE, "click", IDOK)
        wait_until(lambda: self.password_dialog() != handle,
                   "the password dialog closed")

    def password_dialog(self):
        """The handle of the password dialog showing now, or None: asked in
        one command, as the dialog may close at any moment."""
        handle = self.drive("shown", PASSWORD_TITLE).strip()
        return None if handle == "0" else handle

    def check_boxes(self):
        """The selection dialog's boxes: [(id, checked, x, y, w, h, caption)]."""
        boxes = []
        for line in self.drive("in", SELECT_TITLE, "checkboxes").splitlines():
            parts = line.split(" ", 6)
            boxes.append((*[int(p) for p in parts[:6]], parts[6]))
        return boxes

    def checked(self):
        return {box[0] - CHECK_BOX_BASE for box in self.check_boxes()
                if box[1]}

    def open_file(self, name):
        self.drive("click", ID_OPEN)
        self.drive("file", OPEN_TITLE, self.windows_path(name))

    def save_file(self, name):
        path = os.path.join(self.work, name)
        self.drive("click", ID_SAVE)
        self.drive("file", SAVE_TITLE, self.windows_path(name))
        wait_until(lambda: os.path.exists(path), "%s was saved" % name)
        with open(path, "rb") as f:
            return f.read()

    def alt_key(self, letter):
        """Alt and a letter: the menu bar's item of that mnemonic."""
        self.drive("syscommand", SC_KEYMENU, ord(letter))

    def exit(self):
        self.drive("menu", ID_APP_EXIT)


class PluggedSim(testkit.sim.Sim):
    """tester-sim holding the records items, plugged into the case's COM
    port while it runs; stop() expects a clean end and unplugs it."""

    def __init__(self, gui, *options, items):
        gui.sims += 1
        self.gui = gui
        name = "tester%d" % gui.sims
        with open(os.path.join(gui.work, name + ".cfg"), "wb") as f:
            f.write(cfg_file.encode(items))
        self.state = os.path.join(gui.work, name + "-state.cfg")
        super().__init__(gui.args.sim, gui.work,
                         ["--items", name + ".cfg",
                          "--state-out", name + "-state.cfg", *options],
                         trace=True, name=name)
        gui.com.plug(self.slave())

    def stop(self):
        """Stops the tester; its items afterwards {(item, instance): data}."""
        try:
            super().stop()
        finally:
            self.gui.com.unplug()
        return {(item, instance): data for item, instance, data
                in cfg_file.read(self.state)}
