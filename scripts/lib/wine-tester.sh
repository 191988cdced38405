# Sourced by the run-*.sh scripts: one of the Windows programs under wine
# against tester-sim. Builds what is missing, starts the simulator on a
# pseudo-terminal, makes that a COM port of the wine prefix (a dosdevices
# link, listed in the registry's SERIALCOMM key), and takes it all away
# again when the script ends.
#
# Build folders: build/native and build/windows, or ORVANTIS_NATIVE_BUILD
# and ORVANTIS_WINDOWS_BUILD; the wine prefix: WINEPREFIX, else
# <windows build>/wineprefix.

native=${ORVANTIS_NATIVE_BUILD:-build/native}
windows=${ORVANTIS_WINDOWS_BUILD:-build/windows}
serialcomm='HKLM\HARDWARE\DEVICEMAP\SERIALCOMM'
sim=""
com_link=""
com_value=""
work=$(mktemp -d)

tester_cleanup() {
  if [ -n "$sim" ]; then kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; fi
  [ -n "$com_link" ] && rm -f "$com_link"
  if [ -n "$com_value" ]; then
    wine reg delete "$serialcomm" /v "$com_value" /f >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap tester_cleanup EXIT
# A stop signal ends the script through its exit, so the clean-up runs.
trap 'exit 130' INT
trap 'exit 143' TERM

# Prints the calling script's header comment, its usage.
usage() {
  sed -n '2,/^set /{/^#/p}' "$0" | sed 's/^# \{0,1\}//'
}

# usage: need_display SCRIPT
need_display() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "$1: no DISPLAY: run it on a desktop (or under xvfb-run)." >&2
    exit 2
  fi
}

# usage: check_com SCRIPT N
check_com() {
  case "$2" in
    ''|*[!0-9]*) echo "$1: --com takes a number" >&2; exit 2 ;;
  esac
}

# usage: build_programs WINDOWS_TARGET
# Installs what is missing, builds tester-sim and the Windows program, and
# readies the wine prefix.
build_programs() {
  scripts/install-deps.sh
  [ -f "$native/CMakeCache.txt" ] ||
    cmake --preset native -B "$native" >/dev/null
  cmake --build "$native" --target tester-sim
  [ -f "$windows/CMakeCache.txt" ] ||
    cmake --preset windows -B "$windows" >/dev/null
  cmake --build "$windows" --target "$1"
  export WINEPREFIX=${WINEPREFIX:-$(pwd)/$windows/wineprefix}
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
  [ -d "$WINEPREFIX/dosdevices" ] || wine wineboot -i >/dev/null 2>&1
}

# usage: start_tester COM_NUMBER REGISTRY_VALUE_NAME SIM_ARGS...
# Starts tester-sim and makes it COM<n> of the prefix.
start_tester() {
  local com=$1 value=$2
  shift 2
  "$(cd "$native" && pwd)/sim/tester-sim" --link "$work/tester" "$@" &
  sim=$!
  for _ in $(seq 100); do
    [ -L "$work/tester" ] && break
    kill -0 "$sim" 2>/dev/null || { echo "tester-sim did not start" >&2; exit 1; }
    sleep 0.05
  done
  [ -L "$work/tester" ] || { echo "tester-sim made no link" >&2; exit 1; }
  # The COM port is a link to the pseudo-terminal's slave.
  com_link="$WINEPREFIX/dosdevices/com$com"
  ln -sfn "$(readlink -f "$work/tester")" "$com_link"
  com_value=$value
  wine reg add "$serialcomm" /v "$com_value" /t REG_SZ /d "COM$com" /f \
    >/dev/null 2>&1
}
