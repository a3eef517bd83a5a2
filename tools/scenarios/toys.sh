#!/usr/bin/env bash
# The toys as a user meets them: toyview on the test toy modules, with a still dog, in a
# window on a virtual X display. A ball is dropped on a pillow, which bounces; the ball is
# grabbed, thrown, rolls and comes to rest; a brush is drawn over the dog. A screenshot is
# taken at each step, and the toys' frame groups (toyview --groups) show that each did
# what it should.
#   tools/scenarios/toys.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$(cd "${1:-build}" && pwd)
toys="$build/test-toys/Resource/Plunx"
scenario_start "${2:-$(mktemp -d)}" 800x600
out=$scenario_out
rm -f "$out"/*.png "$out/toyview.log"
"$build/tools/toyview/toyview" --module "$toys/Bouncer.toy" --module "$toys/Cushion.toy" \
    --module "$toys/Bristle.toy" --pet dog --groups --seconds 60 >"$out/toyview.log" 2>&1 &
scenario_track $!
window=$(find_window 'Kibo II toys' 10)
[ -n "$window" ] || { echo "toys: the toyview window never came" >&2; exit 1; }
sleep 1.5
# Where toyview laid the toys out on its 640 x 480 stage.
read -r ball_x ball_y < <(sed -n 's/.*Bouncer.toy at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/toyview.log")
read -r pillow_x pillow_y < <(sed -n 's/.*Cushion.toy at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/toyview.log")
read -r brush_x brush_y < <(sed -n 's/.*Bristle.toy at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/toyview.log")
dog_x=106
dog_y=240
screenshot 01-start "$window" >/dev/null

# A ball dropped gently on the lower part of the pillow makes it bounce.
drag "$window" "$ball_x" "$ball_y" "$pillow_x" $((pillow_y + 10)) 12
sleep 0.3
screenshot 02-ball-over-pillow "$window" >/dev/null
release
sleep 0.1
screenshot 03-pillow-bounces "$window" >/dev/null
sleep 1

# The ball grabbed from the pillow, swung and thrown with a flick; it rolls and comes to rest.
# A release the window takes a frame after the last move is a drop where the pointer stopped,
# as it would be for a user; the flick is tried again from there.
from_x=$pillow_x
from_y=$((pillow_y + 10))
for attempt in 1 2 3; do
    drag "$window" "$from_x" "$from_y" 420 200 8
    sleep 0.3
    screenshot 04-ball-held "$window" >/dev/null
    xdotool mousemove --window "$window" 490 160 sleep 0.02 \
        mousemove --window "$window" 560 120 mouseup 1
    sleep 0.25
    screenshot 05-ball-thrown "$window" >/dev/null
    grep -q " Bouncer Ball Used[A-H]$" "$out/toyview.log" && break
    echo "the flick was taken as a drop (attempt $attempt)"
    from_x=560
    from_y=120
done
sleep 0.5
screenshot 06-ball-rolling "$window" >/dev/null
sleep 5
screenshot 07-ball-at-rest "$window" >/dev/null
sleep 1
screenshot 07b-ball-still-at-rest "$window" >/dev/null

# The brush drawn over the still dog brushes it.
drag "$window" "$brush_x" "$brush_y" "$dog_x" "$dog_y" 20
sleep 0.4
screenshot 08-brush-over-dog "$window" >/dev/null
sleep 0.6
release
sleep 0.3
screenshot 09-brush-dropped "$window" >/dev/null

# A word of toyview's log of frame groups.
logged() {
    grep -q "$1" "$out/toyview.log"
}
check "the pillow bounced under the ball" logged " Cushion UsedA$"
check "the ball rolled" logged " Bouncer Ball Used[A-H]$"
check "the brush brushed the dog" logged " Bristle Brush UsedA$"
still=$(differing "$out/07-ball-at-rest.png" "$out/07b-ball-still-at-rest.png")
check "the ball came to rest ($still pixels changed after)" [ "$still" = 0 ]
echo "the toys' frame groups: $out/toyview.log"
scenario_end
