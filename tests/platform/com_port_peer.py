#!/usr/bin/env python3
"""Runs a command with a wine COM port whose other end echoes.

Creates a pseudo-terminal, links a free COM port of $WINEPREFIX to its
slave, runs the command with ORVANTIS_TEST_COM=\\\\.\\COMN
in its environment, echoes every byte the command writes back to it, and
removes the link afterwards. Exits with the command's status.

usage: com_port_peer.py COMMAND [ARGS...]
"""
import os
import select
import subprocess
import sys
import tty

from testkit.wine import Prefix


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    master, slave = os.openpty()
    tty.setraw(master)
    # The slave stays open here, so the master reads no EIO between the
    # test's opens and closes of the port.
    com = Prefix().claim_com(os.ttyname(slave))
    env = dict(os.environ, ORVANTIS_TEST_COM="\\\\.\\" + com.name)
    with com:
        child = subprocess.Popen(sys.argv[1:], env=env)
        while child.poll() is None:
            ready, _, _ = select.select([master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(master, 4096)
            except OSError:
                continue
            if data:
                os.write(master, data)
        return child.returncode


if __name__ == "__main__":
    sys.exit(main())
