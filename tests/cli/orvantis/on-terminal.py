#!/usr/bin/env python3
"""Runs a command with its standard error on a terminal.

Everything the command writes to its standard error (the terminal) is kept
in OUTPUT; its standard output passes through, and its exit status is this
program's.

usage: on-terminal.py OUTPUT COMMAND [ARGS...]
"""
import os
import subprocess
import sys


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    master, slave = os.openpty()
    process = subprocess.Popen(sys.argv[2:], stdin=subprocess.DEVNULL,
                               stderr=slave)
    os.close(slave)
    seen = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # EIO: the command and the terminal are gone
            break
        if not chunk:
            break
        seen += chunk
    status = process.wait()
    with open(sys.argv[1], "wb") as output:
        output.write(seen)
    return status


if __name__ == "__main__":
    sys.exit(main())
