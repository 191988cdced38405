"""Checks that stop a case with a Failure saying what was found, and
bounded waits."""
import os
import time

PATIENCE_S = 20


class Failure(Exception):
    """A case's failure: the message says what was expected and found."""


def expect(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, what, timeout=PATIENCE_S):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            raise Failure("gave up waiting until " + what)
        time.sleep(0.01)


def expect_status(what, status, wanted):
    expect(status == wanted,
           "%s: exit status %s, expected %d" % (what, status, wanted))


def expect_holds(name, text, wanted):
    expect(wanted in text, "%s lacks: %s" % (name, wanted))


def expect_lacks(name, text, unwanted):
    expect(unwanted not in text, "%s holds: %s" % (name, unwanted))


def expect_lines_holding(name, text, part, count):
    """Exactly count lines of text hold part."""
    found = sum(part in line for line in text.splitlines())
    expect(found == count, "%d lines of %s hold %s, expected %d"
           % (found, name, part, count))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def expect_file(path, data):
    """The file exists and holds exactly data (bytes)."""
    expect(os.path.exists(path), "no file %s" % path)
    held = read_bytes(path)
    expect(held == data, "%s holds %d bytes other than the %d expected"
           % (path, len(held), len(data)))


def expect_no_file(path):
    expect(not os.path.lexists(path), "%s was written" % path)
