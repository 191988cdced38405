#!/usr/bin/env bash
# The configuration jobs of orvantis-cli end to end: load, show, send and
# clock against fresh tester-sims, and the command's answers to damaged
# files and bad command lines. Each scenario below is one test.
#
#   run-config-job.sh --sim TESTER-SIM [--wine-com N] [--on-terminal CMD]
#                     SCENARIO -- ORVANTIS-CLI...
#
# ORVANTIS-CLI is the command that runs orvantis-cli (under wine: the
# wine-run.sh wrapper and the .exe). With --wine-com N each simulator is
# reached through the first free COM port of $WINEPREFIX from N on.
# --on-terminal names a command that runs a program with its stderr on a
# terminal (the progress scenario needs it).
#
# Simulators are started on a link in a temporary folder, used once the
# link exists, and stopped by their pid; each must exit cleanly.
set -uo pipefail

sim=""
wine_com=""
on_terminal=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sim) sim=$2; shift 2 ;;
    --wine-com) wine_com=$2; shift 2 ;;
    --on-terminal) on_terminal=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "run-config-job.sh: unknown argument $1" >&2; exit 2 ;;
    *) scenario=$1; shift ;;
  esac
done
cli=("$@")
if [ -z "${scenario:-}" ] || [ ${#cli[@]} -eq 0 ]; then
  echo "run-config-job.sh: a scenario and the orvantis-cli command are required" >&2
  exit 2
fi

work=$(mktemp -d)
sim_pid=""
sim_link=""
com_link=""
port=""

cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; fi
  [ -n "$com_link" ] && rm -f "$com_link"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario): $*" >&2
  for f in stdout stderr; do
    [ -f "$work/$f" ] && { echo "--- last $f"; cat "$work/$f"; } >&2
  done
  [ -f "$work/sim.trace" ] && { echo "--- tester-sim"; tail -40 "$work/sim.trace"; } >&2
  exit 1
}

# --- the simulator ---------------------------------------------------------

# Starts a tester-sim with the given options and sets $port to reach it.
start_sim() {
  sim_link="$work/tester"
  "$sim" --link "$sim_link" --trace "$work/sim.trace" "$@" &
  sim_pid=$!
  for _ in $(seq 100); do
    [ -L "$sim_link" ] && break
    kill -0 "$sim_pid" 2>/dev/null || fail "tester-sim exited before making its link"
    sleep 0.05
  done
  [ -L "$sim_link" ] || fail "no link $sim_link after 5 s"
  port="$sim_link"
  [ -n "$wine_com" ] && claim_com_port
  return 0
}

# Under wine: links the first COM port from --wine-com on that nobody has
# linked yet (ln fails on an existing link, so parallel tests never share).
claim_com_port() {
  local n=$wine_com slave
  slave=$(readlink -f "$sim_link")
  until ln -s "$slave" "$WINEPREFIX/dosdevices/com$n" 2>/dev/null; do
    n=$((n + 1))
    [ "$n" -le 255 ] || fail "no free COM port in $WINEPREFIX/dosdevices"
  done
  com_link="$WINEPREFIX/dosdevices/com$n"
  port="COM$n"
}

# Stops the simulator (which then writes its --state-out); it must end
# with 0 and take its link away.
stop_sim() {
  kill -TERM "$sim_pid"
  wait "$sim_pid"
  local status=$?
  sim_pid=""
  [ -n "$com_link" ] && rm -f "$com_link"
  com_link=""
  [ "$status" -eq 0 ] || fail "tester-sim exited with $status after SIGTERM"
  [ -e "$sim_link" ] || [ -L "$sim_link" ] && fail "tester-sim left its link behind"
  return 0
}

# --- orvantis-cli ----------------------------------------------------------

# Runs orvantis-cli with stdout and stderr kept (without the carriage
# returns of a Windows program) and checks its exit status.
run() {
  local want=$1
  shift
  "${cli[@]}" "$@" >"$work/stdout" 2>"$work/stderr" </dev/null
  local status=$?
  sed -i 's/\r$//' "$work/stdout" "$work/stderr"
  [ "$status" -eq "$want" ] || fail "orvantis-cli $*: exit $status, expected $want"
}

has() { grep -qF -- "$2" "$work/$1" || fail "$1 lacks: $2"; }
lacks() { ! grep -qF -- "$2" "$work/$1" || fail "$1 holds: $2"; }
# Windows programs take the file names of the native side through wine's
# drive Z:, which maps the root folder.
file_arg() { echo "$work/$1"; }

# A copy of a .cfg file with one text replaced by another of the same length.
edit_cfg() {
  LC_ALL=C sed "s/$3/$4/" "$work/$1" >"$work/$2"
  cmp -s "$work/$1" "$work/$2" && fail "no '$3' to replace in $1"
  return 0
}

# --- scenarios -------------------------------------------------------------

# Load from one tester, change two names, send two groups of it to another
# tester with a password and Interim ACKs on its save, set its clock: the
# second tester then holds what was sent, and only that.
scenario_job() {
  start_sim --password Secret
  run 0 load --port "$port" -o "$(file_arg site.cfg)" --password Secret
  head -1 "$work/stdout" | grep -q '^Configuration date: [0-9][0-9]:[0-9][0-9]:20[0-9][0-9]  [0-9][0-9]:[0-9][0-9]$' ||
    fail "no configuration date first"
  has stdout "Tester OEM codes: HW=7 SW=12 OEM=3"
  has stdout "Tester serial number: KT20318475"
  lacks stderr "Loading:"  # no progress off a terminal
  stop_sim

  run 0 show "$(file_arg site.cfg)"
  has stdout "Tester software version: V4.12.03"
  has stdout 'user name                           21.1    21  "J SMITH"'
  has stdout 'download settings                   42.1     6  00 08 00 0A 00 00'
  lacks stdout "transfer printer type"  # item 69 is unknown to this tester
  lacks stdout "bareboard"
  edit_cfg site.cfg edited.cfg "J SMITH" "K JONES"    # group 1
  edit_cfg edited.cfg changed.cfg "CANTEEN" "KITCHEN" # group 3, not sent

  start_sim --password Secret --interim-acks 3 --state-out "$work/state.cfg"
  run 0 send --port "$port" "$(file_arg changed.cfg)" --groups 2,1 --password Secret
  has stdout "  Set user names (5 items)"
  has stdout "  Set currently selected site (1 item)"
  lacks stdout "Set location names"
  has stdout "Success... the tester's configuration has been updated."
  run 0 clock --port "$port" --password Secret
  has stdout "Tester's date and time successfully updated."
  local today
  today=$(date +%d:%m:%Y)
  stop_sim

  run 0 show "$(file_arg state.cfg)"
  has stdout "Configuration date: $today"
  has stdout 'user name                           21.1    21  "K JONES"'
  has stdout 'location name                       33.5    21  "CANTEEN"'
}

# A read that gets no answer ends the load: nothing is written, and a file
# that was there stays as it was.
scenario_load_fails() {
  echo "an older file" >"$work/kept.cfg"
  start_sim --silent-on 31.0
  run 1 load --port "$port" -o "$(file_arg kept.cfg)"
  has stderr "No valid response received for the 'get site name (instance 31.0)' command."
  has stderr "Retries have been exhausted."
  stop_sim
  [ "$(cat "$work/kept.cfg")" = "an older file" ] || fail "kept.cfg was changed"
  run 1 load --port "$port" -o "$(file_arg new.cfg)"
  has stderr "$port"
  [ -e "$work/new.cfg" ] && fail "new.cfg was written"
  return 0
}

# Writes the tester does not answer are counted; once the save is
# acknowledged the send ends with the warning and exit status 3.
scenario_partial_send() {
  start_sim
  run 0 load --port "$port" -o "$(file_arg site.cfg)"
  stop_sim
  start_sim --silent-on 21.1 --silent-on 33.2
  run 3 send --port "$port" "$(file_arg site.cfg)" --groups 1
  has stderr "Warning: failed to update 1 item."
  has stderr "The attached tester may be of a different type or running a different software version."
  run 3 send --port "$port" "$(file_arg site.cfg)" --groups 1,3
  has stderr "Warning: failed to update 2 items."
  stop_sim
}

# A tester with a password of its own: the built-in one is refused, and
# without --password (and no terminal to ask at) so is the session.
scenario_password() {
  start_sim --password Secret
  run 0 load --port "$port" -o "$(file_arg site.cfg)" --password Secret
  for job in "send $(file_arg site.cfg)" "clock"; do
    # shellcheck disable=SC2086
    run 1 $job --port "$port"
    has stderr "The PAT tester rejected the 'session start' request."
    has stderr "Cannot start session - password is incorrect"
  done
  run 0 send --port "$port" "$(file_arg site.cfg)" --groups 7 --password sECRET
  stop_sim
}

# Item 13 takes part only with --bare-board: in the load and in the send.
scenario_bare_board() {
  start_sim --bare-board
  run 0 load --port "$port" -o "$(file_arg plain.cfg)"
  run 0 load --port "$port" -o "$(file_arg board.cfg)" --bare-board
  run 0 show "$(file_arg plain.cfg)"
  lacks stdout "bareboard testing calibration"
  run 0 show "$(file_arg board.cfg)"
  has stdout "bareboard testing calibration       13.0"
  run 1 send --port "$port" "$(file_arg board.cfg)" --groups 8
  has stderr "Nothing to send:"
  has stderr "(group 8 is sent only with --bare-board)"
  run 0 send --port "$port" "$(file_arg board.cfg)" --groups 8 --bare-board
  has stdout "  Set bareboard testing calibration ("
  stop_sim
}

# Files that are not configurations: a clear reason, exit 1, no crash, and
# no attempt to reach a tester.
scenario_damaged() {
  printf 'NOT A CFG FILE AT ALL' >"$work/text.cfg"
  : >"$work/empty.cfg"
  # The header of one record, then two of its five data bytes.
  printf '\x0b\x41\x92\xc3\x01\x00\x00\x00\xe8\x03\x01\x00\x00\x00\x00\x14\x00\x05\x00\x01\x02' >"$work/cut.cfg"
  printf '\x0b\x41\x92\xc3\x02\x00\x00\x00\xe8\x03\x00\x00\x00\x00' >"$work/v2.cfg"
  run 1 show "$(file_arg text.cfg)"
  has stderr "has an unexpected format: the magic number at byte 0 is 0x20544F4E, not 0xC392410B"
  run 1 show "$(file_arg empty.cfg)"
  has stderr "ends unexpectedly: it ends at byte 0, inside the magic number"
  run 1 show "$(file_arg cut.cfg)"
  has stderr "it ends at byte 21, inside the data of record 1 (at byte 14)"
  run 1 show "$(file_arg v2.cfg)"
  has stderr "the format version at byte 4 is 2; only 0 and 1 are read"
  run 1 show "$(file_arg missing.cfg)"
  has stderr "Cannot open the file"
  run 1 send --port "$work/no-tester" "$(file_arg cut.cfg)"
  has stderr "inside the data of record 1"
  lacks stderr "Cannot open $work/no-tester"
}

# Bad command lines: exit 2 with the reason; --help everywhere.
scenario_usage() {
  run 2 send --port "$work/no-tester" "$(file_arg x.cfg)" --groups 9
  has stderr "'9' is not a group"
  run 2 send --port "$work/no-tester" "$(file_arg x.cfg)" --groups 1,
  run 2 load --port "$work/no-tester"
  has stderr "--output is required"
  run 2 clock --port "$work/no-tester" --password ElevenChars
  has stderr "at most 10 characters"
  run 2 frobnicate
  run 2
  for command in probe load send clock show ports; do
    run 0 "$command" --help
    has stdout "Usage:"
  done
}

# On a terminal a load shows which request it is at and how many records
# it holds.
scenario_progress() {
  [ -n "$on_terminal" ] || fail "--on-terminal is needed"
  start_sim
  $on_terminal "$work/terminal" "${cli[@]}" load --port "$port" -o "$(file_arg site.cfg)" \
    >"$work/stdout" 2>"$work/stderr" || fail "load on a terminal failed"
  stop_sim
  grep -qF "Loading: get site name (instance 31.2), 31 records so far" "$work/terminal" ||
    { cat "$work/terminal" >&2; fail "no progress on the terminal"; }
}

# The ports of this machine, one a line.
scenario_ports() {
  run 0 ports
  if [ -s "$work/stdout" ]; then
    grep -vqE '^(/dev/tty(S|USB|ACM)[0-9]+|COM[0-9]+)$' "$work/stdout" &&
      fail "not a port name in the list"
  else
    has stderr "No serial ports found."
  fi
  return 0
}

declare -F "scenario_$scenario" >/dev/null || { echo "no scenario $scenario" >&2; exit 2; }
"scenario_$scenario"
echo "ok: $scenario"
