"""Serves a simulated tester while a command runs (a program, a script
that drives one), natively or on a COM port of a wine prefix, then gives
everything back: the simulator is stopped and must end with 0, the port is
freed, and the registry's keys and values are as they were.

usage: python3 -m testkit.serve --sim TESTER-SIM [--sim-arg=ARG]...
           [--wine [--com N] [--port-name NAME [--only-port]]
            [--set KEY NAME TYPE DATA]... [--unset KEY NAME]...
            [--keep KEY]...] -- COMMAND ARGS...

  --wine           the port is a COM port of the prefix in $WINEPREFIX
                   (else the simulator's pseudo-terminal)
  --com N          that COM port (else the first free one)
  --port-name NAME lists the port in SERIALCOMM under the value NAME;
                   with --only-port it is the only port listed
  --set, --unset   a registry value set or deleted for the command's run
  --keep KEY       every value of KEY given back as it was (for what the
                   command itself changes)

@PORT@ in COMMAND and in DATA is the port's name; the command finds it in
$TESTKIT_PORT too. The exit status is the command's.
"""
import argparse
import contextlib
import os
import signal
import subprocess
import sys
import tempfile

from testkit.checks import Failure
from testkit.sim import Sim
from testkit.wine import SERIALCOMM, Prefix, Registry


def arguments(argv):
    parser = argparse.ArgumentParser(prog="python3 -m testkit.serve")
    parser.add_argument("--sim", required=True)
    parser.add_argument("--sim-arg", action="append", default=[])
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--com", type=int)
    parser.add_argument("--port-name")
    parser.add_argument("--only-port", action="store_true")
    parser.add_argument("--set", nargs=4, action="append", default=[])
    parser.add_argument("--unset", nargs=2, action="append", default=[])
    parser.add_argument("--keep", action="append", default=[])
    parser.add_argument("command", nargs="+")
    args = parser.parse_args(argv)
    if not args.wine and (args.com or args.port_name or args.set or
                          args.unset or args.keep):
        parser.error("COM ports and the registry need --wine")
    return args


def set_registry(registry, args, port):
    for key in args.keep:
        registry.keep(key)
    if args.port_name and args.only_port:
        registry.set_ports({args.port_name: port})
    elif args.port_name:
        registry.set(SERIALCOMM, args.port_name, "REG_SZ", port)
    for key, name, kind, data in args.set:
        registry.set(key, name, kind, data.replace("@PORT@", port))
    for key, name in args.unset:
        registry.set(key, name, None, None)


def serve(args, work, held):
    sim = Sim(args.sim, work, args.sim_arg)
    held.callback(sim.kill)
    port, env = sim.link, dict(os.environ)
    if args.wine:
        prefix = Prefix()
        prefix.boot()
        com = prefix.claim_com(sim.slave(), args.com)
        held.callback(com.release)
        registry = Registry(prefix)
        held.callback(registry.restore)
        set_registry(registry, args, com.name)
        port, env = com.name, prefix.env()
    env["TESTKIT_PORT"] = port
    status = subprocess.call(
        [word.replace("@PORT@", port) for word in args.command], env=env)
    sim.stop()
    return status if status >= 0 else 128 - status  # as a shell tells it


def main(argv):
    args = arguments(argv)
    # A stop signal ends the run through its clean-up.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        with tempfile.TemporaryDirectory(prefix="testkit-serve-") as work, \
                contextlib.ExitStack() as held:
            return serve(args, work, held)
    except Failure as failure:
        print("testkit.serve: %s" % failure, file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 130


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
