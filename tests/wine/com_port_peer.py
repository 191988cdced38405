#!/usr/bin/env python3
"""Runs a command with a wine COM port whose other end echoes.

Creates a pseudo-terminal, links the first free $WINEPREFIX/dosdevices/comN
(N from 20) to its slave, runs the command with ORVANTIS_TEST_COM=\\\\.\\COMN
in its environment, echoes every byte the command writes back to it, and
removes the link afterwards. Exits with the command's status.

usage: com_port_peer.py COMMAND [ARGS...]
"""
import os
import select
import subprocess
import sys
import tty


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    dosdevices = os.path.join(os.environ["WINEPREFIX"], "dosdevices")
    os.makedirs(dosdevices, exist_ok=True)
    master, slave = os.openpty()
    tty.setraw(master)
    # The slave stays open here, so the master reads no EIO between the
    # test's opens and closes of the port.
    slave_path = os.ttyname(slave)
    link = None
    for number in range(20, 100):
        candidate = os.path.join(dosdevices, "com%d" % number)
        try:
            os.symlink(slave_path, candidate)
        except FileExistsError:
            continue
        link = candidate
        break
    if link is None:
        print("no free comN in %s" % dosdevices, file=sys.stderr)
        return 2
    env = dict(os.environ, ORVANTIS_TEST_COM="\\\\.\\COM%d" % number)
    try:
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
    finally:
        os.unlink(link)


if __name__ == "__main__":
    sys.exit(main())
