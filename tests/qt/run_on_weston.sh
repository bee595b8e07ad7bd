#!/usr/bin/env bash
# run_on_weston.sh scale command...
# Runs a command on Qt's wayland platform against a private Weston whose one output, 800 x 600
# logical pixels at the given scale, is a window of a private Xvfb server: xdotool's pointer and
# keys (DISPLAY names the server) reach the command through the compositor, and
# weston-screenshooter shows what the output shows. Weston's output window is the server's only
# window, at its top left, so a pixel of the X screen is the same pixel of the output. Answers
# with the command's exit code.
set -euo pipefail
scale=$1
shift
for tool in Xvfb xdotool weston weston-screenshooter; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
chmod 700 "$work"
pids=()
stop_servers() {
  # The compositor first, gone before the X server goes: it is a client of the X server, and one
  # that loses its server while it ends may spin instead of ending.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || continue
    for _ in $(seq 100); do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.05; done
    kill -9 "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  pids=()
}
trap 'stop_servers; rm -rf "$work"' EXIT

start_servers() {
  rm -f "$work/display" "$work/runtime/gridwick-weston"
  mkdir -p -m 700 "$work/runtime"
  Xvfb -displayfd 3 -screen 0 $((800 * scale))x$((600 * scale))x24 -noreset -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  [[ -s $work/display ]] || return 1
  export DISPLAY=:$(cat "$work/display")
  export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=gridwick-weston QT_QPA_PLATFORM=wayland
  # --debug lets weston-screenshooter and weston-debug in.
  weston --backend=x11-backend.so --width=800 --height=600 --scale="$scale" \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config --debug >"$work/weston.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && return 0; sleep 0.05; done
  return 1
}

# Servers started by others at the same moment may race for a display number: try again.
for attempt in 1 2 3; do
  start_servers && break
  cat "$work"/*.log >&2 || true
  stop_servers
  [[ $attempt == 3 ]] && { echo "no Weston at scale $scale came up" >&2; exit 1; }
done

# As in the other Wayland tests: libwayland's objects outlive Qt's plugin.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
"$@"
