#!/usr/bin/env python3
"""Orvantis.exe under wine, driven like a user through gui_driver.exe,
against tester-sim on a COM port of the prefix.

usage: orvantis_gui.py CASE --wine-run WINE_RUN --exe ORVANTIS
                       --driver GUI_DRIVER --display-file FILE
                       --sim TESTER_SIM

Each case writes the registry values it needs (the port list, "CommPort",
"BARE_BOARD_TEST") and gives them back as it found them. The tester is a
small one of our own (TESTER, a .cfg file given to tester-sim), so that
what the windows show and the files hold can be worked out here.
"""
import argparse
import datetime
import os
import sys
import tempfile
import time

from orvantis_app import (
    ABOUT_TITLE, BARE_BOARD_ON, CBS_DROPDOWNLIST, CBS_SORT,
    CHECK_BOX_BASE, CLOCK_SET, ES_AUTOHSCROLL, ES_MULTILINE, ES_PASSWORD,
    ES_READONLY, IDCANCEL, IDC_PASSWORD, IDC_PORT, IDC_SUMMARY, IDOK,
    IDYES, ID_CLOCK, ID_LOAD, ID_SELECT_ALL, ID_SELECT_NONE,
    ID_SEND, LOADED, LOADING, NONE_CHECKED, Orvantis, PASSWORD_TITLE,
    PluggedSim, SAVE_TITLE, SELECT_TITLE, SENDING, SENT, SESSION_REFUSED,
    SETTINGS, UNSAVED, WARNING, WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_SYSMENU,
    WS_TABSTOP, WS_THICKFRAME, WS_VSCROLL, text_field)
from testkit import cfg_file
from testkit.checks import Failure, expect, wait_until
from wine_gui import add_arguments

# The tester: identity texts (one with trailing zero bytes, one exactly as
# long as its record), OEM codes in an order other than the summary's,
# five groups, a third instance of the two-instance row 42, and item 11 for
# the clock to set.
TESTER = [
    (0, 0, text_field("V4.12.03", 16)),
    (1, 0, b"PCB 712-B"),
    (2, 0, text_field("KT20318475", 12)),
    (11, 0, bytes([0x07, 0xE9, 3, 7, 14, 5, 9])),
    (12, 0, b"\x02"), (12, 1, b"\x07"), (12, 2, b"\x01"), (12, 3, b"\x09"),
    *[(21, i, text_field(name, 21)) for i, name in
      enumerate(["SUPERVISOR", "J SMITH", "TEST ENGINEER", "A PATEL",
                 "M OKONKWO"])],
    (30, 0, b"\x01"),
    *[(31, i, text_field(name, 21)) for i, name in
      enumerate(["MAIN WORKSHOP", "STORES", "FIELD SERVICE"])],
    (42, 0, b"\x00\x08\x00\x0A\x00\x00"), (42, 1, b"\x00\x10\x00\x0B\x00\x00"),
    (42, 2, b"\x00\x20\x00\x0C\x00\x00"),
    (52, 0, b"\x05"),
    (13, 0, bytes(range(8))),
]
SUMMARY_AFTER_DATE = ("Tester OEM codes: HW=7 SW=9 OEM=2\r\n"
                      "Tester software version: V4.12.03\r\n"
                      "Tester hardware version: PCB 712-B\r\n"
                      "Tester serial number: KT20318475\r\n")


def renamed(records, changes):
    """records with the texts of changes {(item, instance): text} put in,
    padded to the same length."""
    return [(item, instance,
             text_field(changes[(item, instance)], len(data))
             if (item, instance) in changes else data)
            for item, instance, data in records]


def tester(gui, *options):
    """tester-sim holding TESTER, with options."""
    return PluggedSim(gui, *options, items=TESTER)


def date_block(moment):
    return bytes([moment.year >> 8, moment.year & 0xFF, moment.month,
                  moment.day, moment.hour, moment.minute, moment.second])


def expect_date(block, before, after, what):
    """block is a date-and-time block of a moment between before and after
    (whole seconds)."""
    expect(len(block) == 7, "%s: %d bytes" % (what, len(block)))
    low = date_block(before.replace(microsecond=0))
    high = date_block(after)
    expect(low <= block <= high, "%s %s not between %s and %s" %
           (what, block.hex(), low.hex(), high.hex()))


def summary_of(block):
    year = block[0] << 8 | block[1]
    return ("Configuration date: %02d:%02d:%04d  %02d:%02d\r\n" %
            (block[3], block[2], year, block[4], block[5]) +
            SUMMARY_AFTER_DATE)


def load(gui, password=None, unsaved=False):
    """Loads from the tester; with password, checks the form while the
    password dialog holds the load. Returns the moments before and after."""
    before = datetime.datetime.now()
    gui.drive("click", ID_LOAD)
    if unsaved:
        gui.expect_box(UNSAVED, True, ["OK", "Cancel"], IDOK)
    gui.confirm("Reading tester's configuration settings.")
    if password is not None:
        gui.drive("wait", PASSWORD_TITLE)
        expect(gui.summary() == LOADING, "loading text: %r" % gui.summary())
        expect(gui.buttons_shown() == (False, False),
               "Save or Send shown while loading")
        gui.enter_password(password)
    gui.expect_box(LOADED, False, ["OK"], IDOK)
    return before, datetime.datetime.now()


def expect_saved_load(saved, before, after, bare_board):
    """saved (a file's bytes) is the tester's configuration as a load
    between before and after reads it; returns its configuration date."""
    records = cfg_file.decode(saved)
    expect(records and records[0][:2] == (cfg_file.DATE_ITEM, 0),
           "no configuration date first")
    expect_date(records[0][2], before, after, "configuration date")
    wanted = [records[0]] + cfg_file.loaded_from(TESTER, bare_board)
    expect(saved == cfg_file.encode(wanted),
           "saved file differs: %r" % records)
    return records[0][2]


def expect_loaded(gui, saved, before, after, bare_board=False):
    """The file saved and the form's summary are those of the load."""
    date = expect_saved_load(saved, before, after, bare_board)
    expect(gui.summary() == summary_of(date),
           "summary %r" % gui.summary())
    expect(gui.buttons_shown() == (True, True), "Save or Send hidden")


# --- cases -----------------------------------------------------------

FORM = [  # the main form's controls in template order: id, class, text
    ("-1", "Static", "Comm port:"), ("1001", "ComboBox"),
    ("1011", "Button", "Set tester's date and time"),
    ("1007", "Button", "Load configuration from tester ..."),
    ("1008", "Button", "Load configuration from PC file ..."),
    ("1010", "Button", "Send loaded configuration to tester ..."),
    ("1009", "Button", "Save loaded configuration to PC file ..."),
    ("-1", "Static", "Loaded configuration:"), ("1013", "Edit"),
]
PASSWORD_DIALOG = [
    ("1003", "Edit"), ("1", "Button", "OK"), ("2", "Button", "Cancel"),
    ("-1", "Static", "Without an exactly matching password it will not be "
     "possible to configure the tester."),
    ("-1", "Static", "The tester's settings are password protected."),
    ("-1", "Static", "Please enter the required password in the box below."),
]


def controls(children):
    """Children as FORM lists them: combo boxes and edit boxes without
    their text; the form view itself left out."""
    return [child[:2] if child[1] in ("ComboBox", "Edit") else child
            for child in children if child[1] != "#32770"]


def case_start_up(gui):
    """The port list, the stored port, a new empty document, the form, the
    title and the About box; a damaged file on the command line."""
    gui.prepare(ports=[], comm_port="COM1")
    gui.start()
    expect(controls(gui.children()) == FORM, "form: %r" % gui.children())
    expect(gui.lines(IDC_PORT) == ["COM1", "COM2"],
           "empty key: %r" % gui.lines(IDC_PORT))
    expect(gui.text(IDC_PORT) == "COM1", "stored COM1 not selected")
    expect(gui.summary() == "None", "new document: %r" % gui.summary())
    expect(gui.buttons_shown() == (False, False), "Save or Send shown")
    expect(gui.drive("title").strip() == "Orvantis", "title")
    # Neither resized nor maximised; a port list without typing, in the
    # order given; a summary that can't be edited, with long lines kept.
    gui.expect_style(None, None, WS_MINIMIZEBOX, WS_THICKFRAME |
                     WS_MAXIMIZEBOX)
    gui.expect_style(None, IDC_PORT, CBS_DROPDOWNLIST, CBS_SORT)
    gui.expect_style(None, IDC_SUMMARY, ES_MULTILINE | ES_READONLY |
                     ES_AUTOHSCROLL | WS_VSCROLL)
    gui.alt_key("a")  # "&About..." of the menu bar
    gui.expect_style(ABOUT_TITLE, None, WS_SYSMENU)
    about = gui.children(ABOUT_TITLE)
    expect(("-1", "Static", "Orvantis Version 1.1") in about and
           about[-1] == ("1", "Button", "OK"), "About box: %r" % about)
    gui.drive("in", ABOUT_TITLE, "click", IDOK)
    wait_until(lambda: gui.absent(ABOUT_TITLE, 0), "the About box closed")
    gui.exit()
    expect(gui.ended(), "Exit did not end a new document's run")

    gui.prepare(ports=["COM10", "COM2", "COM1"], comm_port="COM7")
    gui.start()
    expect(gui.lines(IDC_PORT) == ["COM1", "COM2", "COM10"],
           "by number: %r" % gui.lines(IDC_PORT))
    expect(gui.text(IDC_PORT) == "", "a port selected: %r" %
           gui.text(IDC_PORT))
    gui.drive("select", IDC_PORT, 2)
    wait_until(lambda: gui.query(SETTINGS).get("CommPort") ==
               ("REG_SZ", "COM10"), "CommPort written")
    gui.stop()
    gui.start()
    expect(gui.text(IDC_PORT) == "COM10", "the chosen port not selected")
    gui.alt_key("x")  # "E&xit" of the menu bar
    expect(gui.ended(), "Alt+X did not end the program")

    # A file on the command line that can't be read ends the start-up
    # after the message.
    with open(os.path.join(gui.work, "cut.cfg"), "wb") as f:
        f.write(cfg_file.encode(TESTER)[:-1])
    gui.launch(gui.windows_path("cut.cfg"))
    text, _, _ = gui.box()
    expect("cut.cfg" in text, "message for a damaged file: %r" % text)
    gui.answer(IDOK)
    expect(gui.ended(), "the program went on after a damaged file")


def case_load_save_open(gui):
    """Load (through a password prompt, so the form can be read meanwhile),
    the unsaved-load warning and the exit prompt, Save As, open of the
    file, open of a damaged file."""
    gui.prepare()
    sim = tester(gui, "--password", "Secret1", "--bare-board")
    try:
        gui.start()
        before, after = load(gui, password="Secret1")
        expect(gui.buttons_shown() == (True, True), "Save or Send hidden")
        shown = gui.summary()
        # Unsaved: another load asks first, and Cancel leaves it as it is.
        gui.drive("click", ID_LOAD)
        gui.expect_box(UNSAVED, True, ["OK", "Cancel"], IDCANCEL)
        expect(gui.absent("Orvantis", 300), "a box after Cancel")
        expect(gui.summary() == shown, "the summary changed after Cancel")
        # Exit offers to save; Cancel stays.
        gui.exit()
        gui.save_prompt(IDCANCEL)
        expect(not gui.ended(1), "the program ended after Cancel")
        # So does an open, once the file is chosen; Cancel keeps the load.
        with open(os.path.join(gui.work, "other.cfg"), "wb") as f:
            f.write(cfg_file.encode([(11, 0, bytes(7))]))
        gui.open_file("other.cfg")
        gui.save_prompt(IDCANCEL)
        expect(gui.absent("Orvantis", 300), "a box after Cancel")
        expect(gui.summary() == shown, "the load replaced after Cancel")

        saved = gui.save_file("saved.cfg")
        expect_loaded(gui, saved, before, after)
        expect(gui.drive("title").strip() == "Orvantis", "title after save")

        # A file cut inside a record: a message, then an empty document.
        with open(os.path.join(gui.work, "cut.cfg"), "wb") as f:
            f.write(saved[:-3])
        gui.open_file("cut.cfg")
        text, _, buttons = gui.box()
        expect(text.strip() != "", "no message for a damaged file")
        gui.answer(IDOK)
        wait_until(lambda: gui.summary() == "None",
                   "None after a damaged file (%r)" % gui.summary())
        expect(gui.buttons_shown() == (False, False), "Save or Send shown")

        gui.open_file("saved.cfg")
        wait_until(lambda: gui.summary() != "None", "the file opened")
        expect_loaded(gui, saved, before, after)
        expect(gui.drive("title").strip() == "Orvantis", "title after open")
        expect(gui.lines(IDC_PORT) == [gui.port],
               "port list after opens: %r" % gui.lines(IDC_PORT))

        # A load that can't open the port empties the document and leaves
        # it unmodified.
        sim.stop()
        gui.drive("click", ID_LOAD)
        gui.confirm("Reading tester's configuration settings.")
        text, icon, _ = gui.box()
        expect(gui.port in text and icon, "port failure: %r" % text)
        gui.answer(IDOK)
        wait_until(lambda: gui.summary() == "None", "None after a failed load")
        expect(gui.buttons_shown() == (False, False), "Save or Send shown")
        gui.exit()  # no prompt
        expect(gui.ended(), "Exit after a failed load did not end the program")
    except Failure:
        print(sim.trace_tail(), file=sys.stderr)
        raise
    finally:
        sim.kill()


def expected_boxes(records, bare_board):
    """The selection dialog's boxes for a document of records: id, x, y,
    width, height and caption, a 7-pixel gap above each group."""
    counts = {}
    for item, _, _ in records:
        counts[item] = counts.get(item, 0) + 1
    boxes, y, group = [], 0, 0
    for item, _, row_group, description in cfg_file.CATALOGUE:
        if description is None or item not in counts:
            continue
        if item == cfg_file.BARE_BOARD_ITEM and not bare_board:
            continue
        if row_group != group:
            group = row_group
            y += 7
        n = counts[item]
        boxes.append((CHECK_BOX_BASE + item, 12, y, 300, 14, "%s (%d %s)" %
                      (description, n, "item" if n == 1 else "items")))
        y += 14
    return boxes


def expect_dialog(gui, records, bare_board, checked):
    boxes = gui.check_boxes()
    shown = [(b[0], b[2], b[3], b[4], b[5], b[6]) for b in boxes]
    wanted = expected_boxes(records, bare_board)
    expect(shown == wanted, "check boxes\n%r\nexpected\n%r" % (shown, wanted))
    expect(gui.checked() == checked, "checked %r, expected %r" %
           (gui.checked(), checked))


def send(gui, choose, records, checked_before):
    """Opens the selection dialog, checks what it offers, ticks exactly
    the items of choose and clicks OK."""
    gui.drive("click", ID_SEND)
    expect_dialog(gui, records, False, checked_before)
    for box in gui.check_boxes():
        gui.drive("in", SELECT_TITLE, "check", box[0],
                  int(box[0] - CHECK_BOX_BASE in choose))
    gui.drive("in", SELECT_TITLE, "click", IDOK)


def case_send(gui):
    """The selection dialog, the password dialog with its case-swapped
    retry, the send's boxes, the choice remembered, the clock."""
    document = renamed([(11, 0, bytes([0x07, 0xE8, 2, 29, 23, 59, 0]))] +
                       cfg_file.loaded_from(TESTER, False),
                       {(21, 1): "K JONES", (31, 2): "ANNEXE",
                        (30, 0): "\x02"})
    with open(os.path.join(gui.work, "doc.cfg"), "wb") as f:
        f.write(cfg_file.encode(document))
    gui.prepare()
    sim = tester(gui, "--password", "Secret1")
    sims = [sim]
    try:
        gui.start(gui.windows_path("doc.cfg"))
        expect(gui.summary().startswith("Configuration date: 29:02:2024  "
                                        "23:59\r\n"),
               "the file of the command line: %r" % gui.summary())
        # None and OK: the message, and the dialog stays; Cancel sends
        # nothing and keeps the earlier (empty) choice.
        gui.drive("click", ID_SEND)
        expect_dialog(gui, document, False, set())
        # No system menu; the focus on the first button; boxes the tab
        # key passes by.
        gui.expect_style(SELECT_TITLE, None, 0, WS_SYSMENU)
        expect(gui.drive("in", SELECT_TITLE, "focus").strip() ==
               str(ID_SELECT_ALL), "the focus is not on All")
        gui.expect_style(SELECT_TITLE, CHECK_BOX_BASE + 21, 0, WS_TABSTOP)
        gui.drive("in", SELECT_TITLE, "click", ID_SELECT_ALL)
        wait_until(lambda: len(gui.checked()) == len(gui.check_boxes()),
                   "All checked every box")
        gui.drive("in", SELECT_TITLE, "click", ID_SELECT_NONE)
        wait_until(lambda: not gui.checked(), "None cleared every box")
        gui.drive("in", SELECT_TITLE, "click", IDOK)
        gui.expect_box(NONE_CHECKED, True, ["OK"], IDOK)
        gui.drive("in", SELECT_TITLE, "click", ID_SELECT_ALL)
        gui.drive("in", SELECT_TITLE, "click", IDCANCEL)
        expect(gui.absent("Orvantis", 500), "a prompt after Cancel")

        # The password dialog: 10 characters at most; Cancel gives up.
        send(gui, {21, 31}, document, set())
        gui.confirm("Updating tester's configuration settings.")
        gui.drive("wait", PASSWORD_TITLE)
        shown = controls(gui.children(PASSWORD_TITLE))
        expect(shown == PASSWORD_DIALOG, "password dialog: %r" % shown)
        gui.expect_style(PASSWORD_TITLE, None, WS_SYSMENU)
        gui.expect_style(PASSWORD_TITLE, IDC_PASSWORD,
                         ES_PASSWORD | ES_AUTOHSCROLL)
        expect(gui.drive("in", PASSWORD_TITLE, "focus").strip() ==
               str(IDC_PASSWORD), "the password box has no focus")
        expect(gui.summary() == SENDING, "sending text %r" % gui.summary())
        expect(gui.buttons_shown() == (True, True), "buttons hidden sending")
        gui.drive("in", PASSWORD_TITLE, "type", IDC_PASSWORD, "ABCDEFGHIJKLM")
        typed = gui.text(IDC_PASSWORD, PASSWORD_TITLE)
        expect(typed == "ABCDEFGHIJ", "11 characters typed: %r" % typed)
        gui.drive("in", PASSWORD_TITLE, "click", IDCANCEL)
        text, icon, _ = gui.box()
        expect(text.startswith(SESSION_REFUSED) and icon,
               "after Cancel: %r" % text)
        gui.answer(IDOK)

        # A wrong password is tried as typed and case-swapped, then asked
        # for again with the text as typed; "sECRET1" gets in swapped.
        send(gui, {21, 31}, document, {21, 31})
        gui.confirm("Updating tester's configuration settings.")
        gui.drive("wait", PASSWORD_TITLE)
        gui.enter_password("wrong")
        wait_until(lambda: gui.password_dialog() is not None,
                   "the password dialog again")
        typed = gui.text(IDC_PASSWORD, PASSWORD_TITLE)
        expect(typed == "wrong", "asked again with %r" % typed)
        gui.enter_password("sECRET1")
        gui.expect_box(SENT, False, ["OK"], IDOK)
        expect(gui.password_dialog() is None, "asked for the password again")
        held = sim.stop()
        sims = []
        original = {(i, n): d for i, n, d in TESTER}
        for item, instance, data in document:
            want = data if item in (21, 31) else original.get((item, instance))
            expect(held.get((item, instance)) == want,
                   "tester holds %r for %d.%d" %
                   (held.get((item, instance)), item, instance))

        # Writes the tester refuses are counted: 1 item, then 4 items.
        # Cancel in the REMOTE MODE prompt keeps the new choice.
        # The second tester answers the store with Interim ACKs first.
        for unknown, failed, interim in (("30", 1, "0"), ("30,31", 4, "2")):
            sim = tester(gui, "--unknown", unknown, "--interim-acks", interim)
            sims = [sim]
            send(gui, {21, 30, 31}, document, {21, 31} if failed == 1
                 else {21, 30, 31})
            if failed == 1:
                gui.confirm("Updating tester's configuration settings.",
                            IDCANCEL)
                expect(gui.absent("Orvantis", 300), "a box after Cancel")
                gui.drive("click", ID_SEND)
                wait_until(lambda: gui.checked() == {21, 30, 31},
                           "the choice kept after Cancel")
                gui.drive("in", SELECT_TITLE, "click", IDOK)
            gui.confirm("Updating tester's configuration settings.")
            gui.expect_box(WARNING % (failed, "item" if failed == 1
                                      else "items"), True, ["OK"], IDOK)
            sim.stop()
            sims = []

        # The choice outlives an open of another document.
        gui.open_file("doc.cfg")
        gui.drive("click", ID_SEND)
        wait_until(lambda: gui.checked() == {21, 30, 31},
                   "the choice kept after an open")
        gui.drive("in", SELECT_TITLE, "click", IDCANCEL)

        # The clock: the tester's item 11 is the PC's time.
        sim = tester(gui)
        sims = [sim]
        before = datetime.datetime.now()
        gui.drive("click", ID_CLOCK)
        gui.confirm("Setting tester's date and time.")
        gui.expect_box(CLOCK_SET, True, ["OK"], IDOK)
        after = datetime.datetime.now()
        held = sim.stop()
        sims = []
        expect_date(held[(11, 0)], before, after, "tester's clock")
        gui.stop()
    except Failure:
        for s in sims:
            print(s.trace_tail(), file=sys.stderr)
        raise
    finally:
        for s in sims:
            s.kill()


def case_bare_board_on(gui):
    """5170392: the load reads item 13 and the dialog offers it last, after
    a gap; a second load warns of the unsaved first; Exit after it offers
    to save, and Yes saves it."""
    gui.prepare(bare_board=BARE_BOARD_ON)
    sim = tester(gui, "--bare-board")
    try:
        gui.start()
        load(gui)
        gui.drive("click", ID_SEND)
        boxes = gui.check_boxes()
        expect(boxes and boxes[-1][0] == CHECK_BOX_BASE + 13,
               "item 13 not last: %r" % boxes)
        expect_dialog(gui, cfg_file.loaded_from(TESTER, True), True, set())
        gui.drive("in", SELECT_TITLE, "click", IDCANCEL)
        before, after = load(gui, unsaved=True)
        gui.exit()
        gui.save_prompt(IDYES)
        gui.drive("file", SAVE_TITLE, gui.windows_path("on-exit.cfg"))
        expect(gui.ended(), "the program did not end after saving")
        with open(os.path.join(gui.work, "on-exit.cfg"), "rb") as f:
            expect_saved_load(f.read(), before, after, bare_board=True)
        sim.stop()
    finally:
        sim.kill()


def case_bare_board_off(gui):
    """Any other value: the load skips item 13 of a tester that has it, and
    item 13 of a file is neither offered nor sent by All."""
    gui.prepare(bare_board=BARE_BOARD_ON - 1)
    with open(os.path.join(gui.work, "doc.cfg"), "wb") as f:
        f.write(cfg_file.encode(renamed(
            [(11, 0, bytes(7))] + cfg_file.loaded_from(TESTER, True),
            {(21, 0): "NEW NAME", (13, 0): "CALIBRAT"})))
    sim = tester(gui, "--bare-board")
    try:
        gui.start()
        before, after = load(gui)
        saved = gui.save_file("loaded.cfg")
        expect_loaded(gui, saved, before, after, bare_board=False)
        gui.open_file("doc.cfg")
        wait_until(lambda: gui.summary().startswith(
            "Configuration date: 00:00:0000"), "doc.cfg opened")
        gui.drive("click", ID_SEND)
        expect(all(b[0] != CHECK_BOX_BASE + 13 for b in gui.check_boxes()),
               "item 13 offered with bare-board mode off")
        gui.drive("in", SELECT_TITLE, "click", ID_SELECT_ALL)
        gui.drive("in", SELECT_TITLE, "click", IDOK)
        gui.confirm("Updating tester's configuration settings.")
        gui.expect_box(SENT, False, ["OK"], IDOK)
        held = sim.stop()
        expect(held[(21, 0)] == text_field("NEW NAME", 21), "21.0 not sent")
        expect(held[(13, 0)] == bytes(range(8)), "item 13 was sent")
        gui.stop()
    finally:
        sim.kill()


def case_odd_documents(gui):
    """Records without a configuration date (or one of the wrong length)
    show "None"; a document with nothing to send offers no boxes, and OK
    never closes the dialog."""
    records = cfg_file.loaded_from(TESTER, False)
    files = {"undated.cfg": records,
             "short-date.cfg": [(11, 0, bytes(6))] + records,
             "dated.cfg": [(11, 0, bytes([0x07, 0xDC, 3, 5, 9, 7, 45]))]}
    for name, content in files.items():
        with open(os.path.join(gui.work, name), "wb") as f:
            f.write(cfg_file.encode(content))
    gui.prepare()
    gui.start()
    for name in ("undated.cfg", "short-date.cfg"):
        gui.open_file("dated.cfg")  # a summary for the next to replace
        wait_until(lambda: gui.summary() != "None", "dated.cfg opened")
        gui.open_file(name)
        wait_until(lambda: gui.summary() == "None", name + " shows None")
        expect(gui.buttons_shown() == (False, False),
               "Save or Send shown for " + name)
    gui.open_file("dated.cfg")
    wait_until(lambda: gui.summary() == "Configuration date: 05:03:2012  "
               "09:07\r\nTester OEM codes:\r\n", "dated.cfg's summary (%r)"
               % gui.summary())
    gui.drive("click", ID_SEND)
    expect(gui.check_boxes() == [], "boxes for nothing to send")
    gui.drive("in", SELECT_TITLE, "click", ID_SELECT_ALL)
    gui.drive("in", SELECT_TITLE, "click", IDOK)
    gui.expect_box(NONE_CHECKED, True, ["OK"], IDOK)
    gui.drive("in", SELECT_TITLE, "click", IDCANCEL)
    expect(gui.absent("Orvantis", 300), "a prompt after Cancel")
    gui.exit()
    expect(gui.ended(), "Exit did not end the program")


CASES = {name[len("case_"):]: function
         for name, function in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    add_arguments(parser)
    parser.add_argument("--sim", required=True)
    args = parser.parse_args()
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="orvantis-gui-") as work:
        gui = Orvantis(args, work)
        try:
            CASES[args.case](gui)
        except Failure as failure:
            print("FAIL: %s" % failure, file=sys.stderr)
            return 1
        finally:
            gui.close()
    print("ok: %s (%.1f s)" % (args.case, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
