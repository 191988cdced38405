#!/usr/bin/env python3
"""Runs a command with a terminal as its standard input and types a password.

Waits until the command has shown its password prompt on stderr and turned
the terminal's echo off, types PASSWORD and Enter, and passes the command's
stdout, stderr and exit status on. Fails (exit 99) when the prompt does not
come, when it comes more than once, or when the terminal echoed what was
typed.

usage: type-password.py PASSWORD COMMAND [ARGS...]
"""
import os
import select
import subprocess
import sys
import termios
import time

PROMPT = b"Tester password: "
WAIT_S = 10


def echo_is_off(terminal):
    return not termios.tcgetattr(terminal)[3] & termios.ECHO


def fail(message, stderr_text=b""):
    sys.stderr.buffer.write(stderr_text)
    print("type-password.py: " + message, file=sys.stderr)
    return 99


def wait_for_prompt(process, terminal, stderr_text):
    """Reads stderr until the prompt is there and echo is off."""
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        if PROMPT in stderr_text and echo_is_off(terminal):
            return stderr_text, True
        ready, _, _ = select.select([process.stderr], [], [], 0.05)
        if ready:
            chunk = os.read(process.stderr.fileno(), 4096)
            if not chunk:
                break
            stderr_text += chunk
    return stderr_text, False


def read_echo(terminal):
    """What the terminal sent back; EIO ends it once the command is gone."""
    echoed = b""
    try:
        while select.select([terminal], [], [], 0)[0]:
            chunk = os.read(terminal, 4096)
            if not chunk:
                break
            echoed += chunk
    except OSError:
        pass
    return echoed


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    password = sys.argv[1].encode()
    master, slave = os.openpty()
    process = subprocess.Popen(sys.argv[2:], stdin=slave,
                               stderr=subprocess.PIPE)
    os.close(slave)
    stderr_text, prompted = wait_for_prompt(process, master, b"")
    if not prompted:
        process.kill()
        return fail("no password prompt with echo off", stderr_text)
    os.write(master, password + b"\n")
    try:
        stderr_text += process.communicate(timeout=WAIT_S)[1]
    except subprocess.TimeoutExpired:
        process.kill()
        return fail("no end after the password (asked again?)", stderr_text)
    status = process.returncode
    sys.stderr.buffer.write(stderr_text)
    if password in read_echo(master):
        return fail("the terminal echoed the password")
    if stderr_text.count(PROMPT) != 1:
        return fail("asked %d times" % stderr_text.count(PROMPT))
    return status


if __name__ == "__main__":
    sys.exit(main())
