#!/usr/bin/env bash
# Every test of both sides: the native build, the native build under the
# address and undefined-behaviour sanitizers, the terminal's thread tests
# under ThreadSanitizer, a short run of each fuzz target, and the Windows
# cross build run under wine (its integration tests use the native
# simulator, so the native side is built first).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --workflow --preset native
cmake --workflow --preset asan
cmake --workflow --preset tsan
scripts/fuzz "${FUZZ_SECONDS:-15}"
cmake --workflow --preset windows
