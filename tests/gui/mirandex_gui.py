#!/usr/bin/env python3
"""Mirandex.exe under wine, driven like a user through gui_driver.exe, with
a tester of our own on a pseudo-terminal behind a COM port of the prefix.

usage: mirandex_gui.py CASE --wine-run WINE_RUN --exe MIRANDEX
                       --driver GUI_DRIVER --display-file FILE
                       [--sim TESTER_SIM] [--cli MIRANDEX_CLI]

The download cases take the file at tester-sim's download sink; the case
that closes the window during a download opens the port again with
mirandex-cli to see that it was given back.

The port list comes from HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM, which each
case fills with the ports it needs and gives back as it found it. Every wait
is bounded; Mirandex is stopped by its process id when it doesn't close.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import termios

from testkit import screen_stream
from testkit.checks import Failure, expect, wait_until
from testkit.pty_tester import Tester
from testkit.sim import Sim
from testkit.wine import SERIALCOMM
from wine_gui import WineGui, add_arguments


IDC_PORT, IDC_MODE, IDC_BAUD, IDC_ACTION = 1141, 1142, 1140, 1006
IDC_TEXT, IDC_IMAGE, IDC_INVERT = 1147, 1001, 1143
IDOK, IDYES, IDNO = 1, 6, 7
IDM_ABOUTBOX = 0x2000
SAVE_TITLE = "Mirandex: Save bitmap..."
OPEN_TITLE = "Mirandex: Download text file..."


class Gui(WineGui):
    """Mirandex on the shared wine side, with the ports of its cases: COM
    ports linked to a tester's end, and tester-sim runs."""

    def __init__(self, args, work):
        super().__init__(args, work, "Mirandex", IDC_PORT)
        self.sims = []

    def port_names(self):
        """The port names of the key, in the order the registry gives them."""
        return [data for kind, data in self.query(SERIALCOMM).values()
                if kind == "REG_SZ"]

    def close(self):
        super().close()
        for sim in self.sims:
            sim.kill()

    def read(self, name):
        """The bytes of a file of the work folder; none while it is absent."""
        try:
            with open(os.path.join(self.work, name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def pane(self):
        return self.text(IDC_TEXT)

    def open_port(self, tester, names_before=(), baud_index=None):
        """Opens the tester's port, choosing the rate first if given."""
        port = self.claim_com(tester.path).name
        self.set_ports(list(names_before) + [port])
        self.start()
        if baud_index is not None:
            self.drive("select", IDC_BAUD, baud_index)
        index = self.lines(IDC_PORT).index(port)
        self.drive("select", IDC_PORT, index)
        return port


class SimLine:
    """tester-sim's end of the line, as open_port links it."""

    def __init__(self, sim):
        self.path = sim.link


def start_sim(gui, *args):
    expect(gui.args.sim, "the case needs --sim")
    sim = Sim(gui.args.sim, gui.work, list(args), verbose=True)
    gui.sims.append(sim)
    return sim


def line_set_up(tester, capture, rate=termios.B57600):
    """Until the terminal has set the tester's line up for its mode: always
    57600 baud when capturing, else the listed rate (a termios speed)."""
    def set_up():
        attrs = termios.tcgetattr(tester.master)
        ixon = bool(attrs[0] & termios.IXON)
        return (attrs[5] == (termios.B57600 if capture else rate) and
                ixon == (not capture))
    wait_until(set_up, "the port was set up for the mode")


# --- cases -----------------------------------------------------------

def case_port_list(gui):
    gui.set_ports(["COM10", "COM2", "COM1"])
    gui.start()
    expect(gui.lines(IDC_PORT) == ["<none>", "COM1", "COM2", "COM10"],
           "port list: %r" % gui.lines(IDC_PORT))
    expect(gui.drive("text", IDC_PORT) == "<none>", "<none> not selected")
    expect(gui.lines(IDC_BAUD) == ["9600 baud", "19200 baud", "28800 baud",
                                   "57600 baud"], "baud list")
    expect(gui.drive("text", IDC_BAUD) == "57600 baud", "57600 not selected")
    gui.stop()
    # Equal numbers keep the registry's order; an empty key offers two.
    gui.set_ports(["COM3", "TTY3", "COM1"])
    gui.start()
    expect(gui.lines(IDC_PORT) == ["<none>", "COM1", "COM3", "TTY3"],
           "equal numbers: %r" % gui.lines(IDC_PORT))
    gui.stop()
    gui.set_ports([])
    gui.start()
    expect(gui.lines(IDC_PORT) == ["<none>", "COM1", "COM2"],
           "empty key: %r" % gui.lines(IDC_PORT))
    gui.stop()


MODES = [  # selection, shown controls, hidden controls, button caption
    (1, (IDC_IMAGE, IDC_INVERT), (IDC_BAUD, IDC_TEXT), "Save Bitmap..."),
    (0, (IDC_BAUD, IDC_TEXT), (IDC_IMAGE, IDC_INVERT), "Download File..."),
]


def case_mode_switch(gui):
    tester = Tester()
    try:
        # 19200 baud chosen with no port open is the rate the port opens at.
        gui.open_port(tester, baud_index=1)
        line_set_up(tester, capture=False, rate=termios.B19200)
        tester.send(b"kept")
        wait_until(lambda: gui.pane() == "kept",
                   "the text arrived (pane %r)" % gui.pane())
        expect(gui.lines(IDC_MODE) == ["Software Update Mode",
                                       "Screen Capture Mode"], "mode list")
        expect(gui.lines(IDC_INVERT) == ["Normal", "Inverted"], "invert list")
        for selection, shown, hidden, caption in MODES:
            gui.drive("select", IDC_MODE, selection)
            line_set_up(tester, capture=selection == 1, rate=termios.B19200)
            for control in shown:
                expect(gui.visible(control), "%d hidden" % control)
            for control in hidden:
                expect(not gui.visible(control), "%d shown" % control)
            expect(gui.drive("text", IDC_ACTION) == caption,
                   "caption " + caption)
        expect(gui.pane() == "kept", "the pane lost its text")
        # A rate chosen on the open port is set on it at once.
        gui.drive("select", IDC_BAUD, 0)
        line_set_up(tester, capture=False, rate=termios.B9600)
        gui.stop()
    finally:
        tester.close()


PANE_CASES = [  # bytes from the tester, the pane afterwards
    (b"HELLO\r", "HELLO\r\n"),                 # CR gives CR LF
    (b"\nWORLD", "HELLO\r\nWORLD"),            # LF ignored
    (b"\x08\x08XY", "HELLO\r\nWORXY"),          # BS moves, letters overwrite
    (b"\x08\x00", "HELLO\r\nWORX"),             # 0x00 removes the character
    (b"\x08" * 20 + b"J", "JELLO\r\nWORX"),     # never before the start
]


def case_text_pane(gui):
    tester = Tester()
    try:
        gui.open_port(tester)
        line_set_up(tester, capture=False)
        for sent, shown in PANE_CASES:
            tester.send(sent)
            wait_until(lambda: gui.pane() == shown,
                       "the pane showed %r (has %r)" % (shown, gui.pane()))
        gui.stop()
    finally:
        tester.close()


def save_until(gui, name, expected):
    """Saves the picture until it is the expected file: the image is shown
    when its notification has been handled, which nothing outside sees."""
    attempt = [0]

    def saved():
        attempt[0] += 1
        path = "%s-%d.bmp" % (name, attempt[0])
        gui.drive("click", IDC_ACTION)
        gui.drive("file", SAVE_TITLE, gui.windows_path(path))
        full = os.path.join(gui.work, path)
        wait_until(lambda: os.path.exists(full) and
                   os.path.getsize(full) == len(expected), "a bitmap saved")
        with open(full, "rb") as f:
            return f.read() == expected
    wait_until(saved, "the saved bitmap was the picture sent")


def case_capture(gui):
    tester = Tester()
    try:
        gui.open_port(tester)
        gui.drive("select", IDC_MODE, 1)
        line_set_up(tester, capture=True)
        image = screen_stream.test_image(5)
        tester.send(screen_stream.NOISE + screen_stream.encode(image, 5))
        save_until(gui, "normal", screen_stream.bitmap_file(image))
        gui.drive("select", IDC_INVERT, 1)
        save_until(gui, "inverted",
                   screen_stream.bitmap_file(screen_stream.inverted(image)))
        # Back to Normal: flipped twice, the picture is as it came.
        gui.drive("select", IDC_INVERT, 0)
        save_until(gui, "again", screen_stream.bitmap_file(image))
        gui.stop()
    finally:
        tester.close()


def port_number(name):
    """The number a port is listed by: the digits that end its name."""
    digits = len(name) - len(name.rstrip("0123456789"))
    return int(name[len(name) - digits:]) if digits else 0


def case_port_limits(gui):
    # 40 names and a number among them: the first 36 names as the
    # registry gives them, the number skipped.
    names = ["COM%d" % n for n in range(299, 259, -1)]
    gui.set_ports(names[:3] + [7] + names[3:])
    given = gui.port_names()
    expect(sorted(given) == sorted(names), "the key holds %r" % given)
    gui.start()
    listed = gui.lines(IDC_PORT)
    expect(listed == ["<none>"] + sorted(given[:36], key=port_number),
           "listed %r" % listed)
    # A listed port with no device behind it.
    dosdevices = os.path.join(os.environ["WINEPREFIX"], "dosdevices")
    missing = next(name for name in listed[1:] if not os.path.lexists(
        os.path.join(dosdevices, name.lower())))
    gui.drive("select", IDC_PORT, listed.index(missing))
    box = gui.box()
    expect(box == ("Can't open \\\\.\\" + missing, False, ["OK"]),
           "the box for %s: %r" % (missing, box))
    gui.answer(IDOK)
    wait_until(lambda: gui.drive("text", IDC_PORT) == "<none>",
               "the list is back on <none>")
    gui.stop()
    # A name too long for its 16 bytes ends the list there.
    gui.set_ports(["COM5", "COM12345678901234", "COM6"])
    gui.start()
    expect(gui.lines(IDC_PORT) == ["<none>", "COM5"],
           "after a long name: %r" % gui.lines(IDC_PORT))
    gui.stop()


OPEN_FAILED = "Could not open specified file for reading!"
ABORT = "Abort current download?"


def choose_download(gui, name):
    gui.drive("click", IDC_ACTION)
    gui.drive("file", OPEN_TITLE, gui.windows_path(name))


def case_download(gui):
    """600 bytes arrive whole at tester-sim's sink, whose last line shows
    in the pane; a file that can't be opened is refused."""
    data = random.Random(600).randbytes(600)
    with open(os.path.join(gui.work, "data.txt"), "wb") as f:
        f.write(data)
    sim = start_sim(gui, "--download-sink", "got.bin", "--sink-quiet", "300")
    gui.open_port(SimLine(sim))
    choose_download(gui, "missing.txt")
    box = gui.box()
    expect(box == (OPEN_FAILED, False, ["OK"]), "missing file: %r" % (box,))
    gui.answer(IDOK)
    choose_download(gui, "data.txt")
    wait_until(lambda: len(gui.read("got.bin")) >= len(data),
               "600 bytes arrived")
    expect(gui.read("got.bin") == data, "the file did not arrive whole")
    done = "download done: 600 bytes, sender held 0 times\r\n"
    wait_until(lambda: gui.pane().endswith(done),
               "the tester's last line (pane %r)" % gui.pane()[-200:])
    gui.stop()
    expect(sim.stop() == 0, "tester-sim failed:\n" + sim.text())


def expect_downloading(gui):
    """A download runs: the button asks whether to abort it (No)."""
    gui.drive("click", IDC_ACTION)
    expect(gui.box()[0] == ABORT, "no download runs")
    gui.answer(IDNO)


def case_download_abort(gui):
    """The sink takes a byte a second, so its XOFF holds the download: the
    abort question with No and with Yes, a change of mode, and the window
    closed while a download is held."""
    data = random.Random(7).randbytes(256 * 1024)
    with open(os.path.join(gui.work, "data.txt"), "wb") as f:
        f.write(data)
    sim = start_sim(gui, "--download-sink", "got.bin", "--sink-rate", "1")
    port = gui.open_port(SimLine(sim))
    choose_download(gui, "data.txt")
    wait_until(lambda: "XOFF" in sim.text(), "the tester held the sender")
    wait_until(lambda: "received 1024 bytes\r\n" in gui.pane(),
               "the tester's progress in the pane")
    # No: the download goes on and no file dialog opens.
    gui.drive("click", IDC_ACTION)
    box = gui.box()
    expect(box == (ABORT, True, ["&Yes", "&No"]), "the abort question: %r" %
           (box,))
    gui.answer(IDNO)
    expect(gui.drive("absent", OPEN_TITLE, 500).strip() == "1",
           "a file dialog opened after No")
    # Yes: the held download is given up and the file dialog opens.
    gui.drive("click", IDC_ACTION)
    expect(gui.box()[0] == ABORT, "the abort question after No")
    gui.answer(IDYES)
    gui.drive("cancel", OPEN_TITLE)
    # None runs now: the button goes straight to the file dialog.
    gui.drive("click", IDC_ACTION)
    gui.drive("cancel", OPEN_TITLE)
    # A change of mode stops a held download as well.
    choose_download(gui, "data.txt")
    expect_downloading(gui)
    gui.drive("select", IDC_MODE, 1)
    gui.drive("select", IDC_MODE, 0)
    gui.drive("click", IDC_ACTION)
    gui.drive("cancel", OPEN_TITLE)
    # Closed while the tester holds a download: the program ends and the
    # port is free for the next program.
    choose_download(gui, "data.txt")
    expect_downloading(gui)
    gui.stop()
    expect(len(gui.read("got.bin")) < len(data), "the whole file went out")
    expect(gui.args.cli, "the case needs --cli")
    after = subprocess.run(
        [gui.args.wine_run, gui.args.cli, "capture", "--port", port, "-o",
         "none.bmp", "--timeout", "0.2"], env=gui.env, cwd=gui.work,
        capture_output=True, timeout=60)
    said = after.stderr.decode("latin-1")
    expect(after.returncode == 1 and "no complete screen image" in said,
           "opening %s again: %s" % (port, said))
    expect(sim.stop() == 0, "tester-sim failed:\n" + sim.text())


def case_about(gui):
    gui.set_ports(["COM1"])
    gui.start()
    title = "Win32 Terminal interface for VOSK software"
    gui.drive("syscommand", IDM_ABOUTBOX)
    gui.drive("cancel", title)  # fails unless the about box shows
    wait_until(lambda: gui.drive("absent", title, 0).strip() == "1",
               "the about box closed")
    gui.stop()


CASES = {name[len("case_"):]: function
         for name, function in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    add_arguments(parser)
    parser.add_argument("--sim")
    parser.add_argument("--cli")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="mirandex-gui-") as work:
        gui = Gui(args, work)
        try:
            CASES[args.case](gui)
        except Failure as failure:
            print("FAIL: %s" % failure, file=sys.stderr)
            return 1
        finally:
            gui.close()
    print("ok: " + args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
