#!/usr/bin/env bash
# run_on_x_server.sh none|openbox command...
# Runs a command on Qt's xcb platform against a private Xvfb server, bare or under openbox (a
# reparenting window manager), and answers with the command's exit code.
set -euo pipefail
wm=$1
shift
work=$(mktemp -d)
pids=()
stop_server() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}
trap 'stop_server; rm -rf "$work"' EXIT

# The server and the window manager; fails when either does not come up.
start_server() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  [[ -s $work/display ]] || return 1
  export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb
  [[ $wm == openbox ]] || return 0
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  pids+=($!)
  # A running window manager names its check window on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  return 1
}

# Servers started by others at the same moment may race for a display number: try again.
for attempt in 1 2 3; do
  start_server && break
  cat "$work"/*.log >&2 || true
  stop_server
  [[ $attempt == 3 ]] && { echo "no X server with window manager '$wm' came up" >&2; exit 1; }
done

"$@"
