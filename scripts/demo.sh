#!/usr/bin/env bash
# The main job against the simulated tester: builds the native tools, starts
# tester-sim on a pseudo-terminal (a tester with the password "Secret" that
# listens at 19200 baud), and runs the whole configuration job with
# orvantis-cli: load the tester's configuration into a .cfg file, show the
# file, send it back to the tester, set the tester's clock. Then it stops
# the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target tester-sim orvantis-cli

bin=build/native
work=$(mktemp -d)
link="$work/tester"
config="$work/tester.cfg"
sim=""
cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

step() { printf '\n=== %s\n' "$*"; }
# Shows the command as a user would type it, then runs it.
cli() {
  echo "\$ orvantis-cli $*"
  "$bin/config-tool/cli/orvantis-cli" "$@"
}

step "Start a simulated tester on $link"
echo "(password Secret, 19200 baud; it answers its save with two Interim ACKs)"
"$bin/sim/tester-sim" --link "$link" --baud-index 1 --password Secret \
  --interim-acks 2 &
sim=$!
for _ in $(seq 100); do
  [ -L "$link" ] && break
  kill -0 "$sim" 2>/dev/null || { echo "tester-sim did not start" >&2; exit 1; }
  sleep 0.05
done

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
kill -TERM "$sim"
wait "$sim"
sim=""
echo "Done. Each command above also runs against a real tester: give"
echo "--port the tester's serial port (e.g. /dev/ttyUSB0); 'orvantis-cli ports'"
echo "lists them."
