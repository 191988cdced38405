"""What the scripts do before they run anything: install what is missing
and build the native programs they need."""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))))


def install_deps(packages=None):
    """The project's packages (scripts/install-deps.sh), then those of
    packages ({name: a file it installs}) that are missing: apt-get, with
    sudo when not root."""
    subprocess.run([os.path.join(ROOT, "scripts", "install-deps.sh")],
                   check=True)
    missing = [p for p, f in (packages or {}).items()
               if not os.path.exists(f)]
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y",
                           "--no-install-recommends"] + missing, check=True,
                   env=env)


def build_native(targets, packages=None):
    """Builds targets in build/native; returns that folder."""
    install_deps(packages)
    subprocess.run(["cmake", "--preset", "native"], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "native", "--target"] +
                   list(targets), cwd=ROOT, check=True)
    return os.path.join(ROOT, "build", "native")


def with_build(argv, targets, packages=None):
    """argv with --build build/native (built first) when it names no build
    folder and asks for no help."""
    if any(a == "--build" or a.startswith("--build=") for a in argv):
        return argv
    if "-h" in argv or "--help" in argv:
        return argv
    return argv + ["--build", build_native(targets, packages)]
