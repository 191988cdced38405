#!/bin/sh
# start: runs an X server of its own on a free display for the window tests
# and writes its display number to STATE/display; stop: ends that server by
# its process id.
set -e
action=$1
state=$2
mkdir -p "$state"
case "$action" in
  start)
    rm -f "$state/display" "$state/pid"
    # Xvfb writes the display it took to file descriptor 3 once it listens.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
      3>"$state/display" >"$state/xvfb.log" 2>&1 </dev/null &
    echo $! >"$state/pid"
    tries=0
    until [ -s "$state/display" ]; do
      tries=$((tries + 1))
      [ $tries -le 500 ] || { echo "Xvfb did not start" >&2; exit 1; }
      sleep 0.02
    done
    ;;
  stop)
    [ -f "$state/pid" ] && kill "$(cat "$state/pid")" 2>/dev/null || true
    rm -f "$state/pid" "$state/display"
    ;;
  *)
    echo "usage: xvfb.sh start|stop STATE" >&2
    exit 2
    ;;
esac
