#!/usr/bin/env bash
# The toys as a user meets them: toyview on the test toy modules, with a still dog, in a
# window on a virtual X display. A ball is dropped on a pillow, which bounces; the ball is
# grabbed, thrown, rolls and comes to rest; a brush is drawn over the dog. A screenshot is
# taken at each step, and the toys' frame groups (toyview --groups) show that each did
# what it should.
#   tools/scenarios/toys.sh OUT_FOLDER [BUILD_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tools/scenarios/scenario.sh
source "$here/scenario.sh"
out=${1:?usage: toys.sh OUT_FOLDER [BUILD_FOLDER]}
build=${2:-build}
toys="$build/test-toys/Resource/Plunx"
mkdir -p "$out"
rm -f "$out"/*.png "$out/toyview.log"

scenario_start_display 800x600x24
"$build/tools/toyview/toyview" --module "$toys/Bouncer.toy" --module "$toys/Cushion.toy" \
    --module "$toys/Bristle.toy" --pet dog --groups --seconds 60 >"$out/toyview.log" 2>&1 &
scenario_find_window "Kibo II toys"
sleep 1.5
# Where toyview laid the toys out on its 640 x 480 stage.
read -r ball_x ball_y < <(sed -n 's/.*Bouncer.toy at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/toyview.log")
read -r pillow_x pillow_y < <(sed -n 's/.*Cushion.toy at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/toyview.log")
read -r brush_x brush_y < <(sed -n 's/.*Bristle.toy at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/toyview.log")
dog_x=106
dog_y=240
scenario_shot "$out/01-start.png"

# A ball dropped gently on the lower part of the pillow makes it bounce.
scenario_drag "$ball_x" "$ball_y" "$pillow_x" $((pillow_y + 10)) 12
sleep 0.3
scenario_shot "$out/02-ball-over-pillow.png"
scenario_release
sleep 0.1
scenario_shot "$out/03-pillow-bounces.png"
sleep 1

# The ball grabbed from the pillow, swung and thrown with a flick; it rolls and comes to rest.
# A release the window takes a frame after the last move is a drop where the pointer stopped,
# as it would be for a user; the flick is tried again from there.
from_x=$pillow_x
from_y=$((pillow_y + 10))
for attempt in 1 2 3; do
    scenario_drag "$from_x" "$from_y" 420 200 8
    sleep 0.3
    scenario_shot "$out/04-ball-held.png"
    xdotool mousemove --window "$SCENARIO_WINDOW" 490 160 sleep 0.02 \
        mousemove --window "$SCENARIO_WINDOW" 560 120 mouseup 1
    sleep 0.25
    scenario_shot "$out/05-ball-thrown.png"
    grep -q " Bouncer Ball Used[A-H]$" "$out/toyview.log" && break
    echo "the flick was taken as a drop (attempt $attempt)"
    from_x=560
    from_y=120
done
sleep 0.5
scenario_shot "$out/06-ball-rolling.png"
sleep 5
scenario_shot "$out/07-ball-at-rest.png"
sleep 1
scenario_shot "$out/07b-ball-still-at-rest.png"

# The brush drawn over the still dog brushes it.
scenario_drag "$brush_x" "$brush_y" "$dog_x" "$dog_y" 20
sleep 0.4
scenario_shot "$out/08-brush-over-dog.png"
sleep 0.6
scenario_release
sleep 0.3
scenario_shot "$out/09-brush-dropped.png"

fail=0
check() {
    if grep -q "$2" "$out/toyview.log"; then
        echo "ok: $1"
    else
        echo "FAILED: $1 (no \"$2\" in $out/toyview.log)" >&2
        fail=1
    fi
}
check "the pillow bounced under the ball" " Cushion UsedA$"
check "the ball rolled" " Bouncer Ball Used[A-H]$"
check "the brush brushed the dog" " Bristle Brush UsedA$"
if scenario_same "$out/07-ball-at-rest.png" "$out/07b-ball-still-at-rest.png"; then
    echo "ok: the ball came to rest"
else
    echo "FAILED: the stage still changed after the ball should have come to rest" >&2
    fail=1
fi
echo "screenshots and the toys' frame groups in $out"
exit "$fail"
