#!/usr/bin/env bash
# Runs the stage demo on a virtual X display, grabs the ball toy with the mouse, drags it,
# throws it with a quick flick and lets it bounce to rest, taking screenshots of the whole
# display before the grab, while it is held and after it has come to rest.
# Needs xvfb, xdotool and imagemagick.
#   tools/stagedemo/throw-demo.sh OUT_FOLDER [BUILD_FOLDER]
set -euo pipefail
out=${1:?usage: throw-demo.sh OUT_FOLDER [BUILD_FOLDER]}
build=${2:-build}
mkdir -p "$out"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display
"$build/tools/stagedemo/stagedemo" --seconds 12 --sprites 0 &
demo=$!
window=
for _ in $(seq 50); do
    window=$(xdotool search --name "Kibo II stage" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "throw-demo: the demo window did not appear" >&2; exit 1; }
sleep 1.5
import -window root "$out/before.png"

# The ball rests in the middle of the 640 x 480 stage.
xdotool mousemove --window "$window" 320 240
sleep 0.3
xdotool mousedown 1
sleep 0.3
for x in 300 280 260 240; do
    xdotool mousemove --window "$window" "$x" 260
    sleep 0.06
done
import -window root "$out/held.png"
# The flick: one long move and the release before the next frame sees the button.
xdotool mousemove --window "$window" 420 200 mouseup 1
sleep 0.25
import -window root "$out/thrown.png"
sleep 4
import -window root "$out/after.png"
wait "$demo" || true
echo "screenshots in $out: before.png held.png thrown.png after.png"
