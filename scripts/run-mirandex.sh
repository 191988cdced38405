#!/usr/bin/env bash
# Runs Mirandex.exe under wine against a simulated tester, in one command:
# installs what is missing, builds tester-sim (native) and Mirandex.exe
# (cross-built) when needed, starts tester-sim on a pseudo-terminal as the
# wine prefix's COM port (listed in the registry's SERIALCOMM key), and
# starts Mirandex.exe on this display. Pick that port in Mirandex's first
# list. When Mirandex.exe ends, the simulator is stopped and the COM port
# taken away again.
#
#   scripts/run-mirandex.sh [--com N] [--screen [FILE.bmp]] [--every S]
#                           [--download-sink FILE] [--sim-option OPT]...
#
#   --com N              the COM port number to use (default 6)
#   --screen [FILE.bmp]  the tester sends a picture of its screen every
#                        --every seconds (default 1) at 57600 baud: the
#                        built-in test pattern or a 320 x 240 one-bit
#                        bitmap. Choose "Screen Capture Mode". This is the
#                        default.
#   --download-sink FILE the tester takes downloads into FILE, holding the
#                        sender with XOFF, and answers with a line per KiB.
#                        Stay in "Software Update Mode", 57600 baud, and
#                        click the download button.
#   --sim-option OPT     passed on to tester-sim as it stands (repeatable),
#                        e.g. --sim-option=--sink-rate=2048
#
# Build folders and wine prefix: see scripts/lib/wine-tester.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine-tester.sh

com=6
mode=(--screen)
every=1
sim_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --com) com=$2; shift 2 ;;
    --screen)
      mode=(--screen)
      if [ $# -gt 1 ] && [ "${2#-}" = "$2" ]; then
        mode+=("$(realpath "$2")"); shift
      fi
      shift ;;
    --every) every=$2; shift 2 ;;
    --download-sink) mode=(--download-sink "$(realpath -m "$2")"); shift 2 ;;
    --sim-option=*) sim_args+=("${1#--sim-option=}"); shift ;;
    --sim-option) sim_args+=("$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "run-mirandex.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
[ "${mode[0]}" = --screen ] && mode+=(--every "$every")
check_com run-mirandex.sh "$com"
need_display run-mirandex.sh
build_programs Mirandex

echo "tester-sim on COM$com: ${mode[*]} ${sim_args[*]}"
echo "Starting Mirandex.exe; close it to stop the simulator."
sim_args=("${mode[@]}" "${sim_args[@]}")
serve_tester "$com" '\Device\MirandexSimulator' -- \
  wine "$windows/terminal/shell/Mirandex.exe"
