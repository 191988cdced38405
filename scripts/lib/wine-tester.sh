# Sourced by the run-*.sh scripts: one of the Windows programs under wine
# against tester-sim. Builds what is missing; serve_tester then starts the
# simulator on a pseudo-terminal, makes that a COM port of the wine prefix
# (a dosdevices link, listed in the registry's SERIALCOMM key) while the
# program runs, and takes it all away again (testkit.serve).
#
# Build folders: build/native and build/windows, or ORVANTIS_NATIVE_BUILD
# and ORVANTIS_WINDOWS_BUILD; the wine prefix: WINEPREFIX, else
# <windows build>/wineprefix.

native=${ORVANTIS_NATIVE_BUILD:-build/native}
windows=${ORVANTIS_WINDOWS_BUILD:-build/windows}
export PYTHONPATH="$(pwd)/tests/lib${PYTHONPATH:+:$PYTHONPATH}"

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
}

# usage: serve_tester COM_NUMBER REGISTRY_VALUE_NAME [OPTION...] -- COMMAND...
# Runs COMMAND while tester-sim, started with the options in the array
# sim_args, is COM<n> of the prefix, listed in SERIALCOMM under the value
# name; OPTIONs are those of testkit.serve (registry values to set).
serve_tester() {
  local com=$1 value=$2 arg options=()
  shift 2
  for arg in "${sim_args[@]}"; do options+=("--sim-arg=$arg"); done
  python3 -m testkit.serve --wine --sim "$(cd "$native" && pwd)/sim/tester-sim" \
    "${options[@]}" --com "$com" --port-name "$value" "$@"
}
