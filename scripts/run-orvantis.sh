#!/usr/bin/env bash
# Runs Orvantis.exe under wine against a simulated tester, in one command:
# installs what is missing, builds tester-sim (native) and Orvantis.exe
# (cross-built) when needed, starts tester-sim on a pseudo-terminal, makes
# it the wine prefix's COM port (listed in the registry's SERIALCOMM key and
# stored as Orvantis's "CommPort"), and starts Orvantis.exe on this
# display. When Orvantis.exe ends, the simulator is stopped and the COM
# port taken away again.
#
#   scripts/run-orvantis.sh [--com N] [--password PW] [--baud-index N]
#                           [--bare-board] [--sim-option OPT]... [FILE.cfg]
#
#   --com N          the COM port number to use (default 5)
#   --password PW    the simulated tester's password (default: none)
#   --baud-index N   the rate it listens at: 0 9600 (default), 1 19200,
#                    2 28800
#   --bare-board     a bare-board tester, and "BARE_BOARD_TEST" = 5170392 so
#                    that Orvantis reads and offers item 13
#   --sim-option OPT passed on to tester-sim as it stands (repeatable), e.g.
#                    --sim-option=--interim-acks=2
#   FILE.cfg         opened by Orvantis at start-up
#
# Build folders and wine prefix: see scripts/lib/wine-tester.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine-tester.sh

com=5
bare_board=0
sim_args=()
open_file=()
while [ $# -gt 0 ]; do
  case "$1" in
    --com) com=$2; shift 2 ;;
    --password) sim_args+=(--password "$2"); shift 2 ;;
    --baud-index) sim_args+=(--baud-index "$2"); shift 2 ;;
    --bare-board) bare_board=1; sim_args+=(--bare-board); shift ;;
    --sim-option=*) sim_args+=("${1#--sim-option=}"); shift ;;
    --sim-option) sim_args+=("$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "run-orvantis.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) open_file=("$1"); shift ;;
  esac
done
check_com run-orvantis.sh "$com"
need_display run-orvantis.sh
build_programs Orvantis
start_tester "$com" '\Device\OrvantisSimulator' "${sim_args[@]}"

settings='HKCU\Software\TALVERN\Orvantis\Settings'
wine reg add "$settings" /v CommPort /t REG_SZ /d "COM$com" /f >/dev/null 2>&1
if [ "$bare_board" -eq 1 ]; then
  wine reg add "$settings" /v BARE_BOARD_TEST /t REG_DWORD /d 5170392 /f \
    >/dev/null 2>&1
else
  wine reg delete "$settings" /v BARE_BOARD_TEST /f >/dev/null 2>&1 || true
fi

echo "tester-sim answers on COM$com (${sim_args[*]:-no password, 9600 baud})."
echo "Starting Orvantis.exe; close it to stop the simulator."
if [ ${#open_file[@]} -gt 0 ]; then
  wine "$windows/config-tool/shell/Orvantis.exe" "$(winepath -w "${open_file[0]}")"
else
  wine "$windows/config-tool/shell/Orvantis.exe"
fi
