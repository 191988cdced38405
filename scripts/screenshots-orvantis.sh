#!/usr/bin/env bash
# Saves PNGs of Orvantis's windows, run under wine on an X server of its
# own against tester-sim (a tester with the password "Secret"): the main
# window empty, the password dialog (the tester refuses the load's session
# until it is given), the main window after the load, the selection dialog
# and the About box. The port list, Orvantis's settings and the COM port
# link it needs in the prefix are given back as they were (testkit.serve).
#
# usage: scripts/screenshots-orvantis.sh OUT_DIR WINDOWS_BUILD_DIR NATIVE_BUILD_DIR
# (the windows build holds Orvantis.exe and gui_driver.exe, the native
# build tester-sim); scripts/screenshots.sh runs it with its defaults.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
settings='HKCU\Software\TALVERN\Orvantis\Settings'
if [ "${1:-}" != --with-tester ]; then
  out=$(realpath -m "$1")
  build=$(realpath "$2")
  native=$(realpath "$3")
  mkdir -p "$out"
  export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export PYTHONPATH="$root/tests/lib${PYTHONPATH:+:$PYTHONPATH}"
  # COM299: the number the pictures show.
  exec python3 -m testkit.serve --wine --sim "$native/sim/tester-sim" \
    --sim-arg=--password --sim-arg=Secret --com 299 \
    --port-name '\Device\Screenshots' --only-port \
    --keep "$settings" --set "$settings" CommPort REG_SZ @PORT@ \
    -- "$0" --with-tester "$out" "$build"
fi
out=$2
build=$3
export GUI_TITLE=Orvantis GUI_MARKER=1001 GUI_DESKTOP="orvantis-shots-$$"
password_title="Enter Configuration Password"
select_title="Select the items to update on the tester..."
state=$(mktemp -d)
app_pid=

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  "$root/tests/gui/xvfb.sh" stop "$state/xvfb"
  rm -rf "$state"
}
trap cleanup EXIT

driver() { wine "$build/tests/gui/gui_driver.exe" "$@"; }
# shot FILE [TITLE]: the main window, or the dialog TITLE, alone.
shot() {
  local where
  sleep 0.5
  if [ $# -gt 1 ]; then where=$(driver in "$2" rect); else where=$(driver rect); fi
  import -display "$DISPLAY" -window root -crop "${where%$'\r'}" +repage \
    "$out/$1"
}

"$root/tests/gui/xvfb.sh" start "$state/xvfb"
export DISPLAY=":$(cat "$state/xvfb/display")"

wine explorer "/desktop=$GUI_DESKTOP,800x600" \
  "$build/config-tool/shell/Orvantis.exe" >/dev/null 2>&1 &
app_pid=$!
driver visible 1001 >/dev/null
shot orvantis-empty.png
driver click 1007
driver answer 1  # the tester is in REMOTE MODE
driver wait "$password_title"
shot orvantis-password.png "$password_title"
driver in "$password_title" type 1003 Secret
driver in "$password_title" click 1
driver box >/dev/null
driver answer 1  # loaded
shot orvantis-loaded.png
driver click 1010
driver in "$select_title" check 12021 1
driver in "$select_title" check 12031 1
shot orvantis-select-items.png "$select_title"
driver cancel "$select_title"
driver menu 57664
shot orvantis-about.png "About Orvantis"
driver in "About Orvantis" click 1
driver menu 57665
driver answer 7  # not saved
wait "$app_pid" || true
app_pid=
echo "Orvantis screenshots in $out"
