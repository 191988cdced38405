#!/usr/bin/env bash
# The main job against the simulated tester: builds the native tools, starts
# tester-sim on a pseudo-terminal with a tester that listens at 19200 baud
# and has a password, and reads the tester's identity with orvantis-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target tester-sim orvantis-cli

bin=build/native
work=$(mktemp -d)
link="$work/tester"
"$bin/sim/tester-sim" --link "$link" --baud-index 1 --password Secret &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -e "$link" ] && break; sleep 0.05; done

echo "\$ orvantis-cli probe --port $link --password Secret"
"$bin/cli/orvantis-cli" probe --port "$link" --password Secret
