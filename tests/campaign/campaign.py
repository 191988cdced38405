"""The fault campaign: loads, sends, captures and downloads against
tester-sim at several fault rates, run in parallel, summed up in one table.
See scripts/faults for the command line."""
import argparse
import concurrent.futures
import os
import shutil
import signal
import sys
import tempfile
import threading
import time

import jobs
from testkit import cfg_file
from testkit.build import with_build
from testkit.commands import run
from testkit.sim import Sim

DEFAULT_RATES = "0,0.01,0.02,0.05,0.1"
QUICK_RATES = "0,0.05"
KINDS = ("load", "send", "capture", "download")
BAD = ("crashed", "hung", "damaged", "unknown", "sim")
COLUMNS = ("jobs", "exact", "message") + BAD

# Text edits that make the file sent differ from what the tester holds, in
# several groups (users, sites, locations); each keeps the field's length.
SEND_EDITS = [(b"J SMITH", b"K JONES"), (b"CANTEEN", b"KITCHEN"),
              (b"HEAD OFFICE", b"BRANCH DEPT")]


class Context:
    """What every job needs: the programs, the references found by a
    fault-free run, and the bounds."""

    def __init__(self, build, quick):
        build = os.path.abspath(build)
        self.sim = os.path.join(build, "sim", "tester-sim")
        self.orvantis = os.path.join(build, "config-tool", "cli", "orvantis-cli")
        self.mirandex = os.path.join(build, "terminal", "cli", "mirandex-cli")
        for program in (self.sim, self.orvantis, self.mirandex):
            if not os.access(program, os.X_OK):
                sys.exit("faults: no %s; build the native tools first" %
                         program)
        # The time bound of one job: far beyond the link's own retries.
        self.bound_s = 120
        self.every_s = 0.3
        self.capture_timeout_s = 10
        self.download_max = 48 * 1024 if quick else 96 * 1024


def frames_heard(trace_path):
    with open(trace_path, encoding="latin-1") as f:
        return sum(1 for line in f if " > seq=" in line)


def learn_references(ctx, root):
    """A fault-free load and send fix what every job is compared with: the
    records the tester holds, the tester's state after the send, and how
    many frames each job exchanges."""
    work = tempfile.mkdtemp(prefix="reference-", dir=root)
    sim = Sim(ctx.sim, work, trace=True, args=["--state-out", "state.cfg"])
    loaded = os.path.join(work, "out.cfg")
    ran = run([ctx.orvantis, "load", "--port", sim.link, "-o", loaded], work,
              ctx.bound_s)
    sim.stop()
    if ran.status != 0:
        sys.exit("faults: the fault-free load failed:\n" + ran.stderr)
    ctx.reference = cfg_file.read(loaded)
    ctx.initial_state = cfg_file.by_address(
        cfg_file.read(os.path.join(work, "state.cfg")))
    for item, instance, data in ctx.reference[1:]:
        if ctx.initial_state.get((item, instance)) != data:
            sys.exit("faults: the load's item %d.%d is not the tester's" %
                     (item, instance))
    ctx.load_frames = frames_heard(sim.trace)

    sent = []
    for item, instance, data in ctx.reference:
        for old, new in SEND_EDITS:
            data = data.replace(old, new)
        sent.append((item, instance, data))
    ctx.send_bytes = cfg_file.encode(sent)
    # The identity, the configuration date and the bare-board calibration
    # are never sent.
    never = {0, 1, 2, 11, 12, 13}
    ctx.sent_addresses = {(i, n) for i, n, _ in sent if i not in never}
    ctx.expected_state = dict(ctx.initial_state)
    for item, instance, data in sent:
        if (item, instance) in ctx.sent_addresses:
            ctx.expected_state[(item, instance)] = data
    if ctx.expected_state == ctx.initial_state:
        sys.exit("faults: the edits changed nothing to send")

    work = tempfile.mkdtemp(prefix="reference-", dir=root)
    probe = jobs.Job("send", 0, "faults", 0)
    jobs.run_send(ctx, probe, work)
    if probe.result != "exact":
        sys.exit("faults: the fault-free send failed: " + probe.detail)
    ctx.send_frames = frames_heard(os.path.join(work, "sim.trace"))

    work = tempfile.mkdtemp(prefix="reference-", dir=root)
    probe = jobs.Job("capture", 0, "faults", 0)
    jobs.run_capture(ctx, probe, work)
    if probe.result != "exact":
        sys.exit("faults: the fault-free capture failed: " + probe.detail)
    # The picture's time on the wire at 57600 baud, 10 bits a byte.
    with open(os.path.join(work, "sim.trace"), encoding="latin-1") as f:
        stream = next(int(line.split(" bytes")[0].split()[-1])
                      for line in f if "screen of" in line)
    ctx.picture_s = stream * 10 / 57600


def plan(rates, per_kind, seed, kinds=KINDS):
    """per_kind jobs of each kind at each rate: one in four with a request
    never answered (loads and sends), one in four with the line cut in the
    middle, the rest with the rate's faults only."""
    planned = []
    for r, rate in enumerate(rates + [None]):
        for k, kind in enumerate(KINDS):
            # A download is raw bytes with no check: the simulator puts no
            # faults on it, so downloads are planned once, without a rate.
            if (kind == "download") != (rate is None) or kind not in kinds:
                continue
            for n in range(per_kind):
                variant = ("faults", "hangup", "faults", "silent")[n % 4]
                if variant == "silent" and kind in ("capture", "download"):
                    variant = "faults"
                planned.append(jobs.Job(kind, rate, variant,
                                        seed + 10000 * r + 1000 * k + n))
    return planned


def run_all(ctx, planned, root, parallel, verbose):
    printing = threading.Lock()

    def say(line):
        with printing:
            print(line, file=sys.stderr, flush=True)

    def one(job):
        work = tempfile.mkdtemp(prefix="job-", dir=root)
        jobs.run_job(ctx, job, work)
        if job.result in BAD:
            say("FAULT %s: %s: %s (in %s)" % (job.name(), job.result,
                                              job.detail, work))
        else:
            if verbose:
                say("%s: %s %s" % (job.name(), job.result, job.detail))
            shutil.rmtree(work, ignore_errors=True)
        return job

    with concurrent.futures.ThreadPoolExecutor(parallel) as pool:
        return list(pool.map(one, planned))


def table(done, rates):
    lines = ["%-6s %-9s" % ("rate", "job") +
             "".join("%9s" % c for c in COLUMNS) + "%10s" % "longest s"]
    for rate in rates + [None]:
        for kind in KINDS:
            mine = [j for j in done if j.rate == rate and j.kind == kind]
            if not mine:
                continue
            counts = {c: sum(1 for j in mine if j.result == c)
                      for c in COLUMNS}
            counts["jobs"] = len(mine)
            longest = max((j.seconds for j in mine), default=0)
            lines.append("%-6s %-9s" % (jobs.rate_text(rate), kind) +
                         "".join("%9d" % counts[c] for c in COLUMNS) +
                         "%10.1f" % longest)
    return "\n".join(lines)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="faults")
    parser.add_argument("--build", required=True, metavar="DIR",
                        help="a build tree with the native tools (without "
                        "it, scripts/faults builds build/native)")
    parser.add_argument("--jobs", type=int, default=4,
                        help="jobs at once (default 4)")
    parser.add_argument("--rates",
                        help="fault rates, comma-separated (default %s; "
                        "%s with --quick)" % (DEFAULT_RATES, QUICK_RATES))
    parser.add_argument("--per-kind", type=int,
                        help="jobs of each kind at each rate (default 24; "
                        "8 with --quick)")
    parser.add_argument("--seed", type=int, default=1,
                        help="first seed of the line's faults (default 1)")
    parser.add_argument("--kinds", default=",".join(KINDS),
                        help="the jobs to run (default %s)" % ",".join(KINDS))
    parser.add_argument("--quick", action="store_true",
                        help="a short run for CI")
    parser.add_argument("--keep", action="store_true",
                        help="keep the folders of every job")
    parser.add_argument("--verbose", action="store_true",
                        help="a line for every job as it ends")
    args = parser.parse_args(with_build(
        sys.argv[1:] if argv is None else argv,
        ["tester-sim", "orvantis-cli", "mirandex-cli"]))
    rates = [float(r) for r in (args.rates or (
        QUICK_RATES if args.quick else DEFAULT_RATES)).split(",")]
    per_kind = args.per_kind or (8 if args.quick else 24)

    # A stop by SIGTERM ends as Ctrl-C does: the simulators still running
    # are stopped on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    ctx = Context(args.build, args.quick)
    root = tempfile.mkdtemp(prefix="faults-")
    start = time.monotonic()
    learn_references(ctx, root)
    kinds = args.kinds.split(",")
    if not set(kinds) <= set(KINDS):
        parser.error("--kinds takes %s" % ",".join(KINDS))
    planned = plan(rates, per_kind, args.seed, kinds)
    done = run_all(ctx, planned, root, args.jobs, args.verbose)
    print("Fault campaign: seed %d, %d jobs, %d at once, %.0f s" %
          (args.seed, len(done), args.jobs, time.monotonic() - start))
    print("(load: %d frames, send: %d frames without faults)" %
          (ctx.load_frames, ctx.send_frames))
    print(table(done, rates))
    bad = [j for j in done if j.result in BAD]
    if not bad and not args.keep:
        shutil.rmtree(root, ignore_errors=True)
    elif bad:
        print("job folders of the faults kept in " + root)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
