#!/usr/bin/env bash
# Saves PNGs of both programs' windows, run under wine on an X server of
# its own: Mirandex's terminal in Software Update Mode, in Screen Capture
# Mode, and its about box; then Orvantis's five (screenshots-orvantis.sh).
#
# usage: scripts/screenshots.sh [OUT_DIR] [WINDOWS_BUILD_DIR] [NATIVE_BUILD_DIR]
# (defaults: screenshots/, build/windows, which must hold Mirandex.exe,
# Orvantis.exe and gui_driver.exe, and build/native with tester-sim)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/screenshots}")
build=$(realpath "${2:-$root/build/windows}")
native=$(realpath "${3:-$root/build/native}")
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
# The wine server and the prefix's services start here, away from the X
# server and from the terminal: they outlive this script's X server, and
# would report its end on the terminal.
wine reg query 'HKCU\Software' >/dev/null 2>&1 </dev/null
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
echo "Mirandex screenshots in $out"
"$root/scripts/screenshots-orvantis.sh" "$out" "$build" "$native"
