#!/usr/bin/env bash
# scaled_on_x_server.sh test-program
# Runs the scaled-display test on the X server in DISPLAY (run_on_x_server.sh gives one) once for
# every way the environment scales Qt programs: QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS. The
# clicks are xdotool's. Fails when any run fails.
set -uo pipefail
program=$1
command -v xdotool >/dev/null || { echo "xdotool is not installed (scripts/setup installs it)" >&2; exit 1; }
failed=0
run() {
  echo "=== $*" >&2
  env "$@" "$program" || failed=1
}
for scale in 1 1.25 1.5 1.75 2 3; do
  run QT_SCALE_FACTOR=$scale
done
run QT_SCREEN_SCALE_FACTORS=1.5
run QT_SCREEN_SCALE_FACTORS=2
exit $failed
