#!/usr/bin/env bash
# Runs one command-line tool against a fresh tester-sim and checks what it
# did. The sim is started on a link in a temporary folder; once the link
# exists the tool runs with @PORT@ in its arguments replaced by the port;
# then the sim is stopped by its pid and must have exited cleanly and
# removed its link.
#
#   run-probe.sh [--sim TESTER-SIM [--sim-arg ARG]...] [--wine-com N]
#                --expect-exit CODE [--expect-stdout FILE]
#                [--expect-stderr TEXT] [--expect-stderr-count TEXT N]
#                -- COMMAND ARGS...
#
# Without --sim no tester is started and @PORT@ names a port that does not
# exist. With --wine-com N the port is a COM port of the wine prefix in
# $WINEPREFIX, numbered from N, linked to the sim's pseudo-terminal. @PORT@ is replaced in
# TEXT too.
set -uo pipefail

sim=""
sim_args=()
wine_com=""
expect_exit=""
expect_stdout=""
expect_stderr=""
count_text=""
count_wanted=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sim) sim=$2; shift 2 ;;
    --sim-arg) sim_args+=("$2"); shift 2 ;;
    --wine-com) wine_com=$2; shift 2 ;;
    --expect-exit) expect_exit=$2; shift 2 ;;
    --expect-stdout) expect_stdout=$2; shift 2 ;;
    --expect-stderr) expect_stderr=$2; shift 2 ;;
    --expect-stderr-count) count_text=$2; count_wanted=$3; shift 3 ;;
    --) shift; break ;;
    *) echo "run-probe.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$expect_exit" ] || [ $# -eq 0 ]; then
  echo "run-probe.sh: --expect-exit and a command are required" >&2
  exit 2
fi

work=$(mktemp -d)
link="$work/tester"
sim_pid=""
com_link=""

cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; fi
  [ -n "$com_link" ] && rm -f "$com_link"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls (at most 5 s) until the sim has made its link; fails at once if the
# sim is gone.
wait_for_link() {
  for _ in $(seq 100); do
    [ -L "$link" ] && return 0
    kill -0 "$sim_pid" 2>/dev/null || fail "tester-sim exited before making $link"
    sleep 0.05
  done
  fail "no link $link after 5 s"
}

start_sim() {
  "$sim" --link "$link" --trace "$work/sim.trace" "${sim_args[@]}" &
  sim_pid=$!
  wait_for_link
}

# Stops the sim; it must end with 0 and take its link away.
stop_sim() {
  kill -TERM "$sim_pid"
  wait "$sim_pid"
  local status=$?
  sim_pid=""
  [ "$status" -eq 0 ] || fail "tester-sim exited with $status after SIGTERM"
  if [ -e "$link" ] || [ -L "$link" ]; then
    fail "tester-sim left its link behind"
  fi
}

# The port name the tool is given. Under wine: the first COM port from
# --wine-com on that nobody has linked yet, claimed by creating its link
# (ln fails on an existing one, so parallel tests never share a port).
choose_port() {
  port="$link"
  [ -n "$wine_com" ] || return 0
  local n=$wine_com
  local dosdevices="$WINEPREFIX/dosdevices"
  if [ -n "$sim" ]; then
    local slave
    slave=$(readlink -f "$link")
    until ln -s "$slave" "$dosdevices/com$n" 2>/dev/null; do
      n=$((n + 1))
      [ "$n" -le 255 ] || fail "no free COM port in $dosdevices"
    done
    com_link="$dosdevices/com$n"
  else
    while [ -e "$dosdevices/com$n" ] || [ -L "$dosdevices/com$n" ]; do
      n=$((n + 1))
    done
  fi
  port="COM$n"
}

[ -n "$sim" ] && start_sim
choose_port

command=()
for word in "$@"; do command+=("${word//@PORT@/$port}"); done
"${command[@]}" >"$work/stdout" 2>"$work/stderr" </dev/null
status=$?

[ -n "$sim" ] && stop_sim

show_run() {
  echo "--- stdout"; cat "$work/stdout"
  echo "--- stderr"; cat "$work/stderr"
  [ -f "$work/sim.trace" ] && { echo "--- tester-sim"; cat "$work/sim.trace"; }
}

if [ "$status" -ne "$expect_exit" ]; then
  show_run
  fail "exit status $status, expected $expect_exit"
fi
# A Windows program writes its text with "\r\n" line ends.
if [ -n "$wine_com" ]; then
  tr -d '\r' <"$work/stdout" >"$work/stdout.lf" && mv "$work/stdout.lf" "$work/stdout"
fi
if [ -n "$expect_stdout" ] && ! diff -u "$expect_stdout" "$work/stdout"; then
  show_run
  fail "standard output differs from $expect_stdout"
fi
wanted=${expect_stderr//@PORT@/$port}
if [ -n "$wanted" ] && ! grep -qF -- "$wanted" "$work/stderr"; then
  show_run
  fail "standard error lacks: $wanted"
fi
if [ -n "$count_text" ]; then
  count=$(grep -cF -- "$count_text" "$work/stderr")
  if [ "$count" -ne "$count_wanted" ]; then
    show_run
    fail "$count lines of standard error hold $count_text, expected $count_wanted"
  fi
fi
echo "ok: exit $status"
