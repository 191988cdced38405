#!/bin/sh
# Runs a Windows program under wine in the build tree's own prefix.
# WINEPREFIX comes from the test's environment (set by tests/CMakeLists.txt);
# outside ctest it defaults to the prefix of the windows build.
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/windows/wineprefix}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
