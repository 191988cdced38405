#!/usr/bin/env bash
# Saves PNGs of Mirandex's windows, run under wine on an X server of its
# own: the terminal in Software Update Mode, in Screen Capture Mode, and the
# about box.
#
# usage: scripts/screenshots.sh [OUT_DIR] [WINDOWS_BUILD_DIR]
# (defaults: screenshots/ and build/windows, which must hold Mirandex.exe
# and gui_driver.exe)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/screenshots}")
build=$(realpath "${2:-$root/build/windows}")
mkdir -p "$out"
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
state=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  "$root/tests/gui/xvfb.sh" stop "$state"
  rm -rf "$state"
}
trap cleanup EXIT
"$root/tests/gui/xvfb.sh" start "$state"
export DISPLAY=":$(cat "$state/display")"
export GUI_DESKTOP="screenshots-$$"
driver() { wine "$build/tests/gui/gui_driver.exe" "$@"; }
shot() { sleep 0.5; import -display "$DISPLAY" -window root "$out/$1"; }

wine explorer "/desktop=$GUI_DESKTOP,800x500" \
  "$build/terminal/shell/Mirandex.exe" >/dev/null 2>&1 &
app_pid=$!
driver visible 1141 >/dev/null
shot mirandex-software-update.png
driver select 1142 1
shot mirandex-screen-capture.png
driver syscommand 0x2000
driver absent "Win32 Terminal interface for VOSK software" 0 >/dev/null
shot mirandex-about.png
driver cancel "Win32 Terminal interface for VOSK software"
driver close
wait "$app_pid" || true
app_pid=
echo "screenshots in $out"
