#!/usr/bin/env python3
"""What a user or a tester can throw at the programs, one table per
program: each row is one bad input, the exit status and the message the
program answers it with, and the proof that nothing was lost - every file
the user had is unchanged byte for byte, and no file (whole or half
written) was left behind.

usage: bad_input.py orvantis|mirandex|sim --orvantis-cli P --mirandex-cli P
                    --tester-sim P

Each row runs in a fresh folder holding the user's files (a good .cfg, an
older output file); the line, the simulator's log and other helpers live
apart from it. Every wait is bounded.
"""
import argparse
import os
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

import fake_tester
from fake_tester import FINAL_ACK, NAK, frame
from testkit.checks import Failure, expect
from testkit.sim import Sim

PATIENCE_S = 60
OLD_OUTPUT = b"the user's older file\n"

# --- .cfg files, byte by byte --------------------------------------------


def header(count, version=1, reserved=0, constant=1000, magic=0xC392410B):
    return struct.pack("<IHHHi", magic, version, reserved, constant, count)


def record(item, instance, data, marker=0, length=None):
    length = len(data) if length is None else length
    return struct.pack("<BBBH", marker, item, instance, length) + data


GOOD_RECORDS = record(20, 0, b"\x05") + record(21, 0, b"ANN\x00")
GOOD_CFG = header(2) + GOOD_RECORDS

# (name, bytes, what the message says). GOOD_CFG cut inside each field,
# then counts and lengths that do not fit.
DAMAGED_CFGS = [
    ("empty", b"", "it ends at byte 0, inside the magic number"),
    ("cut_in_magic", GOOD_CFG[:2], "inside the magic number"),
    ("cut_in_version", GOOD_CFG[:5], "inside the format version"),
    ("cut_in_reserved", GOOD_CFG[:7], "inside the reserved field"),
    ("cut_in_constant", GOOD_CFG[:9], "inside the format constant"),
    ("cut_in_count", GOOD_CFG[:12], "inside the record count"),
    ("cut_before_marker", GOOD_CFG[:14],
     "inside the marker of record 1 (at byte 14)"),
    ("cut_in_record_header", GOOD_CFG[:17],
     "inside the header of record 1 (at byte 14)"),
    ("cut_in_record_data", GOOD_CFG[:25],
     "it ends at byte 25, inside the data of record 2 (at byte 20)"),
    ("wrong_magic", b"NOT A CFG FILE AT ALL",
     "the magic number at byte 0 is 0x20544F4E, not 0xC392410B"),
    ("version_2", header(0, version=2), "the format version at byte 4 is 2"),
    ("reserved_set", header(0, reserved=7),
     "the reserved field at byte 6 is 7, not 0"),
    ("wrong_constant", header(0, constant=999),
     "the format constant at byte 8 is 999, not 1000"),
    ("count_2001", header(2001) + GOOD_RECORDS,
     "the record count at byte 10 is 2001, above the limit of 2000"),
    ("count_huge", header(0x7FFFFFFF) + GOOD_RECORDS,
     "the record count at byte 10 is 2147483647, above the limit of 2000"),
    ("count_past_the_end", header(3) + GOOD_RECORDS,
     "it ends at byte 29, inside the marker of record 3 (at byte 29), which "
     "needs 1 byte from byte 29."),
    ("length_past_the_end", header(1) + record(21, 0, b"AB", length=250),
     "inside the data of record 1 (at byte 14), which needs 250 bytes"),
    ("length_251", header(1) + record(21, 0, b"x" * 251),
     "record 1 (at byte 14) has 251 data bytes, above the limit of 250"),
    ("marker_not_0", header(1) + record(20, 0, b"\x05", marker=1),
     "the marker of record 1 (at byte 14) is 1, not 0"),
    ("256_records_of_one_item",
     header(256) + b"".join(record(21, i, b"") for i in range(256)),
     "would be the 256th record of item 21"),
]

# --- running a program ----------------------------------------------------


class Row:
    """One row's folders: files/ is the user's, line/ the tester's."""

    def __init__(self, root, name):
        self.name = name
        self.files = os.path.join(root, name, "files")
        self.line = os.path.join(root, name, "line")
        os.makedirs(self.files)
        os.makedirs(self.line)
        self.put("good.cfg", GOOD_CFG)
        self.put("older.out", OLD_OUTPUT)
        self.helpers = []

    def path(self, name):
        return os.path.join(self.files, name)

    def put(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def snapshot(self):
        """Every file under files/ with its bytes (folders as None)."""
        seen = {}
        for folder, dirs, names in os.walk(self.files):
            for name in dirs:
                seen[os.path.relpath(os.path.join(folder, name),
                                     self.files)] = None
            for name in names:
                path = os.path.join(folder, name)
                try:
                    with open(path, "rb") as f:
                        # A large file by its size and first mebibyte.
                        size = os.fstat(f.fileno()).st_size
                        data = f.read(1 << 20)
                        seen[os.path.relpath(path, self.files)] = (
                            data if size <= len(data) else (size, data))
                except OSError:
                    seen[os.path.relpath(path, self.files)] = "unreadable"
        return seen

    def close(self):
        """Runs each helper's clean-up once, the last first."""
        while self.helpers:
            self.helpers.pop()()


def run(command, cwd, stop_after=None):
    """The command's exit status, stdout and stderr (carriage returns
    dropped). stop_after: seconds after which it gets SIGINT, as a user's
    Ctrl-C."""
    process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        if stop_after is not None:
            try:
                process.wait(stop_after)
            except subprocess.TimeoutExpired:
                process.send_signal(signal.SIGINT)
        out, err = process.communicate(timeout=PATIENCE_S)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        raise Failure("did not end within %d s" % PATIENCE_S)
    clean = lambda b: b.decode("latin-1").replace("\r", "")  # noqa: E731
    return process.returncode, clean(out), clean(err)


def start_sim(program, row, args):
    """tester-sim on a link in the row's line folder, stopped by its pid at
    the end of the row."""
    sim = Sim(program, row.line, args, verbose=True)
    row.helpers.append(sim.stop)
    return sim


def fake(row, answer):
    tester = fake_tester.FakeTester(answer)
    row.helpers.append(tester.close)
    return tester.path


# --- the rows ---------------------------------------------------------------
# Each row: (name, prepare, exit status, texts stderr must hold). prepare
# (row, programs) builds the inputs in the row's folders and gives the
# command line, or the command line and the seconds after which the user
# presses Ctrl-C.


def cfg_rows():
    rows = []
    for name, data, text in DAMAGED_CFGS:
        def show(row, p, data=data):
            return [p.orvantis, "show", row.put("bad.cfg", data)]

        def send(row, p, data=data):
            # The file is refused before any port is opened (there is no
            # port of that name).
            return [p.orvantis, "send", "--port", row.path("no-tester"),
                    row.put("bad.cfg", data), "--groups", "1"]
        rows.append(("show_" + name, show, 1, [text]))
        rows.append(("send_" + name, send, 1, [text]))
    return rows


def unreadable(row, p):
    path = row.put("locked.cfg", GOOD_CFG)
    os.chmod(path, 0)
    row.helpers.append(lambda: os.chmod(path, 0o600))
    return [p.orvantis, "show", path]


def load_into(target):
    def prepare(row, p):
        sim = start_sim(p.sim, row, [])
        return [p.orvantis, "load", "--port", sim.link, "-o", target(row)]
    return prepare


def load_from_fake(answer):
    def prepare(row, p):
        return [p.orvantis, "load", "--port", fake(row, answer),
                "-o", row.path("older.out")]
    return prepare


def send_cut_line(row, p):
    # Session start, confirmation, then the first of the three writes.
    sim = start_sim(p.sim, row, ["--hangup-after", "3"])
    return [p.orvantis, "send", "--port", sim.link, row.path("good.cfg"),
            "--groups", "1"]


def load_cut_line(row, p):
    sim = start_sim(p.sim, row, ["--hangup-after", "20"])
    return [p.orvantis, "load", "--port", sim.link,
            "-o", row.path("older.out")]


FIRST_GET = "get software version (instance 0.0)"
REJECTED = "The PAT tester rejected the '%s' request." % FIRST_GET


def orvantis_rows():
    rows = cfg_rows() + [
        ("show_a_folder", lambda r, p: [p.orvantis, "show", r.files], 1,
         ["could not be read: Is a directory."]),
        ("show_a_missing_file",
         lambda r, p: [p.orvantis, "show", r.path("missing.cfg")], 1,
         ["Cannot open the file", "No such file or directory"]),
        ("show_a_path_through_a_file",
         lambda r, p: [p.orvantis, "show", r.path("good.cfg") + "/x.cfg"], 1,
         ["Cannot open the file", "Not a directory"]),
        ("port_name_too_long",
         lambda r, p: [p.orvantis, "load", "--port", "COM" + "9" * 300,
                       "-o", r.path("older.out")], 1,
         ["The port name is too long."]),
        ("port_name_empty",
         lambda r, p: [p.orvantis, "load", "--port", "",
                       "-o", r.path("older.out")], 2,
         ["--port: a port name is needed"]),
        ("port_missing",
         lambda r, p: [p.orvantis, "load", "--port", r.path("nothing"),
                       "-o", r.path("older.out")], 1,
         ["Cannot open %s." % "@FILES@/nothing", "No such file or directory"]),
        ("port_not_given",
         lambda r, p: [p.orvantis, "load", "-o", r.path("older.out")], 2,
         ["--port is required"]),
        ("port_vanishes_mid_load", load_cut_line, 1,
         ["Error receiving the response to the 'get"]),
        ("port_vanishes_mid_send", send_cut_line, 1,
         ["Error sending the '", "Error writing to comm port."]),
        ("output_in_a_missing_folder",
         load_into(lambda r: os.path.join(r.files, "no", "site.cfg")), 1,
         ["Cannot save the file", "No such file or directory"]),
        ("output_is_a_folder", load_into(lambda r: r.files), 1,
         ["Cannot save the file"]),
        ("tester_sends_non_hex_garbage",
         load_from_fake(lambda s: b"GARBAGE!\r\n\x00\xff zz\r" * 50), 1,
         ["No valid response received for the '%s' command." % FIRST_GET,
          "Retries have been exhausted."]),
        ("tester_sends_lower_case_hex",
         load_from_fake(lambda s: frame(s, FINAL_ACK, b"\x07\xe9").lower()), 1,
         ["No valid response received for the '%s' command." % FIRST_GET]),
        ("nak_without_reason",
         load_from_fake(lambda s: frame(s, NAK)), 1,
         [REJECTED, "Invalid response data size 0 for received NAK"]),
        ("nak_of_three_bytes",
         load_from_fake(lambda s: frame(s, NAK, b"\x04\x01\x02")), 1,
         [REJECTED, "Invalid response data size 3 for received NAK"]),
        ("nak_reason_0",
         load_from_fake(lambda s: frame(s, NAK, b"\x00")), 1,
         [REJECTED, "Unknown NAK reason code 0x00"]),
        ("nak_reason_above_13",
         load_from_fake(lambda s: frame(s, NAK, b"\x0e")), 1,
         [REJECTED, "Unknown NAK reason code 0x0e"]),
        ("unknown_response_code",
         load_from_fake(lambda s: frame(s, 7, b"\x01")), 1,
         [REJECTED, "Unknown response code 0x07"]),
        ("answer_longer_than_a_value",
         load_from_fake(lambda s: frame(s, FINAL_ACK, b"x" * 251)), 1,
         ["No valid response received for the '%s' command." % FIRST_GET]),
    ]
    if os.geteuid() != 0:  # root reads any file
        rows.append(("show_an_unreadable_file", unreadable, 1,
                     ["Cannot open the file", "Permission denied"]))
    return rows


# --- mirandex-cli --------------------------------------------------------------


class Line:
    """A pseudo-terminal whose tester end sends what feed gives, in a
    thread, until feed gives None (then it hangs up) or the row ends. It
    reads and drops what the terminal sends meanwhile."""

    def __init__(self, row, feed):
        import threading
        import tty
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        attrs = termios.tcgetattr(self.slave)
        attrs[4] = attrs[5] = termios.B1200  # the terminal sets its own
        termios.tcsetattr(self.slave, termios.TCSANOW, attrs)
        self.path = os.ttyname(self.slave)
        self.feed = feed
        self.stop = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()
        row.helpers.append(self.close)

    def _run(self):
        import select
        while not self.stop:
            data = self.feed(self)
            if data is None:
                os.close(self.slave)
                os.close(self.master)
                self.master = self.slave = None
                return
            if not data:
                time.sleep(0.005)
            _, ready, _ = select.select([], [self.master], [], 0.05)
            if ready and data:
                try:
                    os.write(self.master, data)
                except OSError:
                    return
            ready, _, _ = select.select([self.master], [], [], 0)
            if ready:
                try:
                    os.read(self.master, 65536)
                except OSError:
                    return

    def set_up(self):
        """The terminal has set the line up for its mode (the rate, and in
        the same call the output flow control)."""
        return termios.tcgetattr(self.master)[5] != termios.B1200

    def close(self):
        self.stop = True
        self.thread.join(5)
        for fd in (self.master, self.slave):
            if fd is not None:
                os.close(fd)


def endless_ff(line):
    return b"\xff" * 256


def hang_up_after_set_up(first, data, seconds):
    """Once the terminal has set the line up, sends first, then data for
    seconds, then hangs up: the line vanishes while the job runs."""
    state = {"since": None}

    def feed(line):
        if state["since"] is None:
            if not line.set_up():
                return b""
            state["since"] = time.monotonic()
            return first
        return data if time.monotonic() < state["since"] + seconds else None
    return feed


def capture(port, extra=()):
    def prepare(row, p):
        name = port(row) if callable(port) else port
        return [p.mirandex, "capture", "--port", name,
                "-o", row.path("older.out"), "--timeout", "2"] + list(extra)
    return prepare


def download(file, port=None, stop_after=None):
    def prepare(row, p):
        name = port(row) if port else Line(row, lambda line: b"").path
        argv = [p.mirandex, "download", "--port", name, file(row),
                "--listen", "0"]
        return (argv, stop_after) if stop_after else argv
    return prepare


def sparse(row, size):
    """A file of size zero bytes that takes no room on the disk: long
    enough that no line gets through it while a row runs."""
    path = row.path("huge.bin")
    with open(path, "wb") as f:
        f.truncate(size)
    return path


def unreadable_download(row):
    path = row.put("locked.txt", b"secret")
    os.chmod(path, 0)
    row.helpers.append(lambda: os.chmod(path, 0o600))
    return path


def mirandex_rows():
    no_image = "no complete screen image arrived on "
    rows = [
        ("capture_port_name_too_long", capture("/dev/" + "x" * 5000), 1,
         ["Can't open /dev/xxx", "File name too long"]),
        ("capture_port_name_empty", capture(""), 2,
         ["--port: a port name is needed"]),
        ("capture_port_missing", capture(lambda r: r.path("nothing")), 1,
         ["Can't open @FILES@/nothing", "No such file or directory"]),
        ("capture_port_not_given",
         lambda r, p: [p.mirandex, "capture", "-o", r.path("older.out")], 2,
         ["--port is required"]),
        ("capture_endless_ff", capture(lambda r: Line(r, endless_ff).path), 1,
         [no_image]),
        ("capture_port_vanishes",
         capture(lambda r: Line(r, hang_up_after_set_up(
             b"\xff" * 6 + b"\x00" * 64, b"", 0.5)).path), 1,
         ["reading ", " failed: "]),
        ("decode_endless_ff",
         lambda r, p: [p.mirandex, "decode", r.put("ff.bin", b"\xff" * 65536),
                       "-o", r.path("older.out")], 1,
         ["ff.bin holds no complete screen image"]),
        ("decode_a_folder",
         lambda r, p: [p.mirandex, "decode", r.files,
                       "-o", r.path("older.out")], 1,
         ["cannot read @FILES@"]),
        ("download_missing_file", download(lambda r: r.path("missing.txt")), 1,
         ["cannot open @FILES@/missing.txt for reading: No such file or "
          "directory"]),
        ("download_a_folder", download(lambda r: r.files), 1,
         ["cannot open @FILES@ for reading: it is a folder"]),
        ("download_4gib_sparse_file_stopped",
         download(lambda r: sparse(r, 4 << 30), stop_after=1.5), 1,
         ["download stopped: ", "4294967296"]),
        ("download_port_vanishes",
         download(lambda r: sparse(r, 256 << 20),
                  port=lambda r: Line(r, hang_up_after_set_up(
                      b"\x13", b"", 1.0)).path), 1,
         ["writing to ", " failed"]),
        ("download_port_name_too_long",
         download(lambda r: r.path("good.cfg"), port=lambda r: "/dev/" + "x" * 5000),
         1, ["File name too long"]),
    ]
    if os.geteuid() != 0:
        rows.append(("download_unreadable_file", download(unreadable_download),
                     1, ["cannot open", "Permission denied"]))
    return rows


# --- tester-sim -----------------------------------------------------------------


def sim_rows():
    rows = []
    for name, data, text in DAMAGED_CFGS:
        def items(row, p, data=data):
            return ([p.sim, "--link", row.path("tester"),
                     "--items", row.put("bad.cfg", data)], 5)
        rows.append(("items_" + name, items, 2, [text]))
    rows += [
        ("items_missing",
         lambda r, p: ([p.sim, "--link", r.path("tester"),
                        "--items", r.path("missing.cfg")], 5), 2,
         ["Cannot open the file"]),
        ("link_in_a_missing_folder",
         lambda r, p: ([p.sim, "--link", r.path("no/tester")], 5), 1,
         ["No such file or directory"]),
        ("screen_not_a_bitmap",
         lambda r, p: ([p.sim, "--link", r.path("tester"),
                        "--screen", r.path("good.cfg")], 5), 2,
         ["good.cfg"]),
    ]
    return rows


# --- running the table -------------------------------------------------------


def run_row(root, programs, name, prepare, exit_status, texts):
    row = Row(root, name)
    try:
        argv = prepare(row, programs)
        before = row.snapshot()
        stop_after = None
        if isinstance(argv, tuple):
            argv, stop_after = argv
        status, _, err = run(argv, row.files, stop_after)
        after = row.snapshot()
        expect(status == exit_status,
               "exit %s, expected %s" % (status, exit_status))
        for text in texts:
            text = text.replace("@FILES@", row.files)
            expect(text in err, "stderr lacks %r" % text)
        # A bad command line is answered with the usage; anything else with
        # one message (a headline, its detail and the system's text, each
        # after a blank line) or two.
        expect(exit_status == 2 or 0 < err.count("\n") <= 8,
               "no short, clear answer")
        for path, data in before.items():
            expect(after.get(path) == data, path + " was changed or removed")
        extra = sorted(set(after) - set(before))
        expect(not extra, "files left behind: %s" % extra)
        row.close()  # the simulator, if any, must end cleanly too
        return None, err.strip().split("\n")[0].replace(row.files, "...")
    except Failure as failure:
        return "%s\n--- stderr\n%s" % (failure, locals().get("err", "")), ""
    finally:
        try:
            row.close()
        except Failure:
            pass  # the row has failed already, and says why


TABLES = {"orvantis": orvantis_rows, "mirandex": mirandex_rows,
          "sim": sim_rows}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("table", choices=sorted(TABLES))
    parser.add_argument("--orvantis-cli", dest="orvantis")
    parser.add_argument("--mirandex-cli", dest="mirandex")
    parser.add_argument("--tester-sim", dest="sim")
    programs = parser.parse_args()
    failed = 0
    rows = TABLES[programs.table]()
    with tempfile.TemporaryDirectory() as root:
        for name, prepare, exit_status, texts in rows:
            problem, said = run_row(root, programs, name, prepare,
                                    exit_status, texts)
            print("%-4s %-34s %s" % ("ok" if problem is None else "FAIL", name,
                                     said[:140]))
            if problem is not None:
                failed += 1
                print("     " + problem.replace("\n", "\n     "))
    print("%d passed, %d failed" % (len(rows) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
