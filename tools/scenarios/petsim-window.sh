#!/usr/bin/env bash
# petsim's window as a user watches it, on a virtual X display: the walk-to-toy scenario runs
# in the window, a frame every 30 ms; midway a screenshot must show the stage with the dog
# and the ball drawn on it, not a blank window, and the run must end by itself with its
# frames. Needs xvfb, xdotool and imagemagick.
#   tools/scenarios/petsim-window.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$(cd "${1:-build}" && pwd)
scenario_start "${2:-$(mktemp -d)}" 1280x1024
out=$scenario_out

"$build/tools/petsim/petsim" --scenario "$here/../petsim/scenarios/walk-to-toy.txt" \
    --toys "$build/test-toys" --window >"$out/trace.txt" &
sim=$!
scenario_track "$sim"
window=$(wait_window '^Kibo II petsim$')
sleep 2.5
shot=$(screenshot 1-walking "$window")
read -r _ _ width height < <(window_geometry "$window")
check "the window shows the whole stage (${width}x${height})" \
    test "$width" -ge 1024 -a "$height" -ge 768
# The empty floor shows three colours; the shaded dog, on its way from x 200 to the ball at
# x 780, brings many more to the part of the stage left of the ball.
dog=$(colours_in "$shot" 740x768+0+0)
check "the dog is drawn on the stage ($dog colours left of the ball)" [ "$dog" -ge 10 ]
ball=$(colours_in "$shot" 40x40+760+420)
check "the ball is drawn where it lies ($ball colours)" [ "$ball" -ge 5 ]
# 240 frames at 30 ms at the least: the run ends by itself and closes its window (a loaded
# machine or a sanitized build takes longer over each frame).
ended=no
for _ in $(seq 2000); do
    if ! kill -0 "$sim" 2>/dev/null; then
        ended=yes
        break
    fi
    sleep 0.1
done
check "petsim ends with its frames" [ "$ended" = yes ]
if [ "$ended" = yes ]; then
    status=0
    wait "$sim" || status=$?
    check "petsim succeeds (status $status)" [ "$status" = 0 ]
fi
check "the trace shows the walk reach the ball" grep -q "step status 3" "$out/trace.txt"
scenario_end
