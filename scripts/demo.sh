#!/usr/bin/env bash
# The main job against the simulated tester: builds the native tools, starts
# tester-sim on a pseudo-terminal (a tester with the password "Secret" that
# listens at 19200 baud), and runs the whole configuration job with
# orvantis-cli: load the tester's configuration into a .cfg file, show the
# file, send it back to the tester, set the tester's clock. Then it stops
# the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/native
step() { printf '\n=== %s\n' "$*"; }

if [ "${1:-}" != --with-tester ]; then
  scripts/install-deps.sh
  cmake --preset native >/dev/null
  cmake --build --preset native --target tester-sim orvantis-cli
  # The tester runs while this script runs again with --with-tester, and
  # must end cleanly after it (testkit.serve).
  PYTHONPATH="$(pwd)/tests/lib${PYTHONPATH:+:$PYTHONPATH}" \
    python3 -m testkit.serve --sim "$bin/sim/tester-sim" \
    --sim-arg=--baud-index --sim-arg=1 --sim-arg=--password \
    --sim-arg=Secret --sim-arg=--interim-acks --sim-arg=2 \
    -- scripts/demo.sh --with-tester
  echo "Done. Each command above also runs against a real tester: give"
  echo "--port the tester's serial port (e.g. /dev/ttyUSB0); 'orvantis-cli ports'"
  echo "lists them."
  exit 0
fi

link=$TESTKIT_PORT
work=$(mktemp -d)
config="$work/tester.cfg"
trap 'rm -rf "$work"' EXIT

# Shows the command as a user would type it, then runs it.
cli() {
  echo "\$ orvantis-cli $*"
  "$bin/config-tool/cli/orvantis-cli" "$@"
}

step "A simulated tester runs on $link"
echo "(password Secret, 19200 baud; it answers its save with two Interim ACKs)"

step "1. Load the tester's whole configuration into a file"
cli load --port "$link" -o "$config" --password Secret

step "2. Show the file: its summary, then one line per record"
cli show "$config" >"$work/show.txt"
head -n 16 "$work/show.txt"
echo "... and $(($(wc -l <"$work/show.txt") - 16)) more records"

step "3. Send the configuration back to the tester, which stores it"
cli send --port "$link" "$config" --password Secret

step "4. Set the tester's clock from this PC's clock"
cli clock --port "$link" --password Secret

step "Stop the simulated tester"
