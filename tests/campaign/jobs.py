"""The four jobs of the fault campaign, each against a tester-sim of its
own in a folder of its own, and how each ended:

  exact     completed (exit 0) with exactly the tester's data
  message   ended with one of the system's own messages (exit 1; for a
            send also 3, the warning that some writes failed)
  crashed   ended by a signal, or with a status the program never gives
  hung      still running at the job's time bound
  damaged   wrote a file that is not exactly what it should be, left a
            half-written file, or changed a file the user already had
  unknown   exit 1 without a known message, or a claimed success whose
            data could not be checked
  sim       tester-sim itself did not start or stop cleanly

The last five must stay at 0.
"""
import os
import random
import re
import time

from testkit import cfg_file
from testkit.commands import run
from testkit.sim import Sim, SimFailed

# Bytes of a file the user already had at the output's name.
USERS_BYTES = b"a file the user already had; a failed job must not touch it\n"

FAULT_OPTIONS = ("--drop-rate", "--corrupt-rate", "--duplicate-rate",
                 "--stray-rate", "--late-rate", "--foreign-seq-rate")

# The system's own texts, as the programs print them when a job fails.
LINK_MESSAGES = [
    r"No valid response received for the '.+' command\.\r?\n",
    r"The tester is not responding\.",
    r"The PAT tester rejected the '.+' request\.",
    r"Error sending the '.+' request\.",
    r"Error receiving the response to the '.+' request\.",
    r"Cannot open .+\.",
]
SEND_WARNING = r"Warning: failed to update \d+ items?\."
CAPTURE_MESSAGES = [
    r"mirandex-cli: reading \S+ failed: ",
    r"mirandex-cli: no complete screen image arrived on ",
    r"mirandex-cli: Can't open ",
]
DOWNLOAD_MESSAGES = [
    r"mirandex-cli: writing to \S+ failed",
    r"mirandex-cli: Can't open ",
]

# Files a job may leave in its folder; anything else is a half-written one.
EXPECTED_FILES = {"tester", "sim.trace", "sim.log", "state.cfg", "out.cfg",
                  "send.cfg", "shown.bmp", "shot.bmp", "data.bin", "got.bin"}


class Job:
    """One job: its kind, fault rate, variant and seed; result and detail
    are filled in by running it."""

    def __init__(self, kind, rate, variant, seed):
        self.kind = kind
        self.rate = rate
        self.variant = variant  # "faults", "silent" or "hangup"
        self.seed = seed
        self.random = random.Random(seed)
        # Every other job finds a file of the user's at its output's name.
        self.users_file = seed % 2 == 1
        self.result = None
        self.detail = ""
        self.seconds = 0.0

    def name(self):
        return "%s rate=%s %s seed=%d" % (self.kind, rate_text(self.rate),
                                          self.variant, self.seed)

    def end(self, result, detail=""):
        self.result = result
        self.detail = detail


def rate_text(rate):
    """None: a job the line's fault rates do not apply to."""
    return "-" if rate is None else "%g" % rate


def fault_args(job):
    args = ["--seed", str(job.seed)]
    if job.rate:
        for option in FAULT_OPTIONS:
            args += [option, "%g" % job.rate]
    return args


def known_message(text, patterns):
    return any(re.search(pattern, text) for pattern in patterns)


def leftovers(work):
    return sorted(set(os.listdir(work)) - EXPECTED_FILES)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def prepare_output(job, path):
    if job.users_file:
        with open(path, "wb") as f:
            f.write(USERS_BYTES)


def output_untouched(job, path):
    """After a failed job: the user's file as it was, or no file at all."""
    if job.users_file:
        return os.path.exists(path) and read_bytes(path) == USERS_BYTES
    return not os.path.lexists(path)


def judge_ending(job, ran, work, output, messages, extra_ok=()):
    """The common part of every verdict: hung, crashed, leftovers, and a
    failure's message and untouched output. Returns True when the job
    claims success and its data is still to be checked."""
    if ran.hung:
        job.end("hung", "still running at the bound")
        return False
    if ran.crashed or ran.status not in (0, 1) + tuple(extra_ok):
        job.end("crashed", "exit status %s\n%s" % (ran.status, ran.stderr))
        return False
    left = leftovers(work)
    if left:
        job.end("damaged", "left behind: %s" % ", ".join(left))
        return False
    if ran.status == 0:
        return True
    if output is not None and not output_untouched(job, output):
        job.end("damaged", "a failed job changed or left %s" %
                os.path.basename(output))
        return False
    if not known_message(ran.stderr, messages):
        job.end("unknown", "exit %d with: %r" % (ran.status, ran.stderr))
        return False
    job.end("message", ran.stderr.strip().splitlines()[0])
    return False


def stop_sim(job, sim):
    """Stops the simulator; False (and the job's verdict) when it fails."""
    try:
        sim.stop()
        return True
    except SimFailed as failure:
        job.end("sim", str(failure))
        return False


def pick_hangup(job, frames):
    """--hangup-after somewhere inside the job's traffic."""
    return ["--hangup-after", str(job.random.randint(1, frames - 1))]


# --- load -----------------------------------------------------------------

def run_load(ctx, job, work):
    args = fault_args(job)
    if job.variant == "silent":
        item, instance, _ = job.random.choice(ctx.reference[1:])
        args += ["--silent-on", "%d.%d" % (item, instance)]
    elif job.variant == "hangup":
        args += pick_hangup(job, ctx.load_frames)
    sim = Sim(ctx.sim, work, trace=True, args=args)
    output = os.path.join(work, "out.cfg")
    prepare_output(job, output)
    ran = run([ctx.orvantis, "load", "--port", sim.link, "-o", output], work,
              ctx.bound_s)
    job.seconds = ran.seconds
    if not stop_sim(job, sim):
        return
    if not judge_ending(job, ran, work, output, LINK_MESSAGES):
        return
    try:
        got = cfg_file.read(output)
    except (OSError, cfg_file.NotAConfig) as error:
        job.end("damaged", "out.cfg: %s" % error)
        return
    # The first record is the PC's time at the session's start.
    if got[1:] != ctx.reference[1:] or got[0][:2] != (11, 0):
        job.end("damaged", "out.cfg differs from what the tester holds")
        return
    job.end("exact")


# --- send -----------------------------------------------------------------

def run_send(ctx, job, work):
    args = fault_args(job) + ["--state-out", "state.cfg"]
    if job.seed % 3 == 0:
        # The save answered with Interim ACKs first: the host then waits
        # for its Final ACK in wait mode, which the faults reach too.
        args += ["--interim-acks", "2", "--save-step", "50"]
    if job.variant == "silent":
        item, instance = job.random.choice(sorted(ctx.sent_addresses))
        args += ["--silent-on", "%d.%d" % (item, instance)]
    elif job.variant == "hangup":
        args += pick_hangup(job, ctx.send_frames)
    sim = Sim(ctx.sim, work, trace=True, args=args)
    source = os.path.join(work, "send.cfg")
    with open(source, "wb") as f:
        f.write(ctx.send_bytes)
    ran = run([ctx.orvantis, "send", "--port", sim.link, source], work,
              ctx.bound_s)
    job.seconds = ran.seconds
    if not stop_sim(job, sim):
        return
    if read_bytes(source) != ctx.send_bytes:
        job.end("damaged", "send changed the file it sent")
        return
    # Exit 3: stored by the tester, with the warning that writes failed.
    messages = [SEND_WARNING] if ran.status == 3 else LINK_MESSAGES
    claims_success = judge_ending(job, ran, work, None, messages, (3,))
    if job.result not in (None, "message"):
        return
    check_tester_state(ctx, job, work, claims_success)


def check_tester_state(ctx, job, work, claims_success):
    """After a successful send the tester holds every record sent; after
    any send each value is the old one or the one sent, never a third."""
    try:
        state = cfg_file.by_address(
            cfg_file.read(os.path.join(work, "state.cfg")))
    except (OSError, cfg_file.NotAConfig) as error:
        job.end("sim", "state.cfg: %s" % error)
        return
    if set(state) != set(ctx.initial_state):
        job.end("damaged", "the tester's items changed in number")
        return
    for address, value in state.items():
        before = ctx.initial_state[address]
        sent = ctx.expected_state[address]
        if value not in (before, sent):
            job.end("damaged", "item %d.%d holds neither value" % address)
            return
        if claims_success and value != sent:
            job.end("damaged", "success, but item %d.%d was not set" % address)
            return
    if claims_success:
        job.end("exact")


# --- capture --------------------------------------------------------------

def run_capture(ctx, job, work):
    sim = Sim(ctx.sim, work, trace=True,
              args=["--screen", "--every", "%g" % ctx.every_s,
                    "--screen-out", "shown.bmp", "--pace"] + fault_args(job))
    output = os.path.join(work, "shot.bmp")
    prepare_output(job, output)
    during = None
    if job.variant == "hangup":
        # From the host's opening to the end of the first picture.
        after = job.random.uniform(0.02, ctx.every_s + ctx.picture_s)
        during = lambda: (time.sleep(after), sim.unplug())  # noqa: E731
    ran = run([ctx.mirandex, "capture", "--port", sim.link, "-o", output,
               "--timeout", "%g" % ctx.capture_timeout_s], work, ctx.bound_s,
              during)
    job.seconds = ran.seconds
    if job.variant != "hangup" and not stop_sim(job, sim):
        return
    sim.kill()
    if not judge_ending(job, ran, work, output, CAPTURE_MESSAGES):
        return
    if read_bytes(output) != read_bytes(os.path.join(work, "shown.bmp")):
        job.end("damaged", "shot.bmp is not the picture shown")
        return
    job.end("exact")


# --- download -------------------------------------------------------------

def run_download(ctx, job, work):
    if job.variant == "hangup":  # long enough to be cut in the middle
        size = job.random.randint(32 * 1024, ctx.download_max)
    elif job.seed % 5 == 0:  # the chunk's edges
        size = job.random.choice([1, 255, 256, 257, 4096])
    else:
        size = job.random.randint(1, ctx.download_max)
    data = job.random.randbytes(size)
    source = os.path.join(work, "data.bin")
    with open(source, "wb") as f:
        f.write(data)
    sink = os.path.join(work, "got.bin")
    # A slow flash holds the sender with XOFF most of the time.
    rate = job.random.choice([8192, 65536, 1 << 20])
    sim = Sim(ctx.sim, work, trace=True,
              args=["--download-sink", "got.bin", "--sink-rate", str(rate),
                    "--sink-quiet", "200"])
    during = None
    if job.variant == "hangup":
        share = job.random.uniform(0.05, 0.5)
        during = lambda: unplug_when(sim, sink, int(share * len(data)),  # noqa
                                     ctx.bound_s / 2)
    ran = run([ctx.mirandex, "download", "--port", sim.link, "--listen",
               "0.5", source], work, ctx.bound_s, during)
    job.seconds = ran.seconds
    if job.variant != "hangup":
        # The command ends once the line has been quiet; the tester may
        # still hold the file's end in its buffer, for its flash to take.
        wait_for_size(sink, len(data), len(data) / rate + 5)
        if not stop_sim(job, sim):
            return
    sim.kill()
    if read_bytes(source) != data:
        job.end("damaged", "download changed the file it sent")
        return
    if not judge_ending(job, ran, work, None, DOWNLOAD_MESSAGES):
        return
    if job.variant == "hangup":
        # The line was cut: the tester holds a beginning of the file, and
        # the program may only claim success if every byte had left.
        got = read_bytes(sink)
        if got != data[:len(got)]:
            job.end("damaged", "the tester got other bytes than sent")
        else:
            job.end("exact" if got == data else "unknown",
                    "" if got == data else "exit 0 after the line was cut")
        return
    if read_bytes(sink) != data:
        job.end("damaged", "the tester got %d of %d bytes, or others" %
                (len(read_bytes(sink)), len(data)))
        return
    job.end("exact")


def wait_for_size(path, size, bound_s):
    """Until the file has size bytes, at most bound_s."""
    deadline = time.monotonic() + bound_s
    while time.monotonic() < deadline:
        if os.path.exists(path) and os.path.getsize(path) >= size:
            return
        time.sleep(0.005)


def unplug_when(sim, sink, bytes_taken, bound_s):
    """Pulls the plug once the tester has taken bytes_taken bytes."""
    wait_for_size(sink, bytes_taken, bound_s)
    sim.unplug()


RUNNERS = {"load": run_load, "send": run_send, "capture": run_capture,
           "download": run_download}


def run_job(ctx, job, work):
    try:
        RUNNERS[job.kind](ctx, job, work)
    except SimFailed as failure:
        job.end("sim", str(failure))
    return job
