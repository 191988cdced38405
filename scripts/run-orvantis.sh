#!/usr/bin/env bash
# Runs Orvantis.exe under wine against a simulated tester, in one command:
# installs what is missing, builds tester-sim (native) and Orvantis.exe
# (cross-built) when needed, starts tester-sim on a pseudo-terminal, makes
# it the wine prefix's COM port (listed in the registry's SERIALCOMM key and
# stored as Orvantis's "CommPort"), and starts Orvantis.exe on this
# display. When Orvantis.exe ends, the simulator is stopped, the COM port
# taken away and the registry values given back.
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

settings='HKCU\Software\TALVERN\Orvantis\Settings'
registry=(--set "$settings" CommPort REG_SZ @PORT@)
if [ "$bare_board" -eq 1 ]; then
  registry+=(--set "$settings" BARE_BOARD_TEST REG_DWORD 5170392)
else
  registry+=(--unset "$settings" BARE_BOARD_TEST)
fi
program=(wine "$windows/config-tool/shell/Orvantis.exe")
if [ ${#open_file[@]} -gt 0 ]; then
  program+=("$(winepath -w "${open_file[0]}")")
fi

echo "tester-sim answers on COM$com (${sim_args[*]:-no password, 9600 baud})."
echo "Starting Orvantis.exe; close it to stop the simulator."
serve_tester "$com" '\Device\OrvantisSimulator' "${registry[@]}" -- \
  "${program[@]}"
