#!/usr/bin/env bash
# The toys as a user meets them: toyview on the test toy modules, with a still dog, in a
# window on a virtual X display. A ball is dropped on a pillow, which bounces; the ball is
# grabbed, thrown, rolls and comes to rest; a brush is drawn over the dog. Then the wand is
# dragged with its pom-pom swinging and the pom-pom pulled until the wand follows; a bone
# and a stick are thrown, tumble and come to rest; the tug toy is held near the dog and
# points at its mouth. A screenshot is taken at each step, and the toys' frame groups and
# moves (toyview --groups) show that each did what it should.
#   tools/scenarios/toys.sh OUT_FOLDER [BUILD_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tools/scenarios/scenario.sh
source "$here/scenario.sh"
out=${1:?usage: toys.sh OUT_FOLDER [BUILD_FOLDER]}
build=${2:-build}
toys="$build/test-toys/Resource/Plunx"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/toyview*.log

scenario_start_display 800x600x24
"$build/tools/toyview/toyview" --module "$toys/Bouncer.toy" --module "$toys/Cushion.toy" \
    --module "$toys/Bristle.toy" --pet dog --groups --seconds 60 >"$out/toyview.log" 2>&1 &
viewer=$!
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
    local log=${3:-$out/toyview.log}
    if grep -q "$2" "$log"; then
        echo "ok: $1"
    else
        echo "FAILED: $1 (no \"$2\" in $log)" >&2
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
kill "$viewer" 2>/dev/null || true
wait "$viewer" 2>/dev/null || true

# The wand and the toys drawn as sphere models.
models="$out/toyview-models.log"
"$build/tools/toyview/toyview" --module "$toys/Swishy.toy" --module "$toys/Knuckle.toy" \
    --module "$toys/Twig.toy" --module "$toys/Ropey.toy" --pet dog --groups --seconds 90 \
    >"$models" 2>&1 &
viewer=$!
scenario_find_window "Kibo II toys"
sleep 2
place() { sed -n "s/.*$1 at \([0-9]*\) \([0-9]*\)\$/\1 \2/p" "$models"; }
# Where a toy last came to rest.
rest() { grep " $1 rests at " "$models" | tail -1 | sed 's/.* rests at //'; }
read -r wand_x wand_y < <(place Swishy.toy)
read -r bone_x bone_y < <(place Knuckle.toy)
read -r stick_x stick_y < <(place Twig.toy)
read -r tug_x tug_y < <(place Ropey.toy)
scenario_shot "$out/10-model-toys.png"

# The wand dragged by its handle: the pom-pom swings after it.
scenario_drag "$wand_x" "$wand_y" $((wand_x + 40)) $((wand_y - 60)) 6
sleep 0.15
scenario_shot "$out/11-wand-dragged-pom-pom-swinging.png"
scenario_release
sleep 3
read -r wand_x wand_y < <(rest "Swishy Wand")
read -r pom_x pom_y < <(rest "Pom-Pom")
scenario_shot "$out/12-wand-at-rest.png"

# The pom-pom pulled down and away, beyond its string: the wand follows.
moves_before=$(grep -c " Swishy Wand moves$" "$models" || true)
scenario_drag "$pom_x" "$pom_y" $((pom_x + 150)) $((pom_y + 120)) 15
sleep 0.3
scenario_shot "$out/13-pom-pom-pulls-the-wand.png"
scenario_release
sleep 3
scenario_shot "$out/14-wand-followed.png"
moves_after=$(grep -c " Swishy Wand moves$" "$models" || true)
read -r wand_x2 wand_y2 < <(rest "Swishy Wand")

# A bone and a stick thrown with a flick: they tumble, then lie flat.
throw() {
    local x=$1 y=$2 shot=$3
    scenario_drag "$x" "$y" 420 200 8
    sleep 0.2
    xdotool mousemove --window "$SCENARIO_WINDOW" 480 170 sleep 0.02 \
        mousemove --window "$SCENARIO_WINDOW" 560 130 mouseup 1
    sleep 0.15
    scenario_shot "$out/$shot-thrown.png"
    sleep 4
    scenario_shot "$out/$shot-at-rest.png"
}
throw "$bone_x" "$bone_y" 15-bone
throw "$stick_x" "$stick_y" 16-stick

# The tug toy held near the dog points at its mouth.
scenario_drag "$tug_x" "$tug_y" 230 200 12
sleep 1
scenario_shot "$out/17-tug-toy-points-at-the-dog.png"
scenario_release
sleep 1
scenario_shot "$out/18-tug-toy-dropped.png"

check "the wand swayed its pom-pom" " Pom-Pom moves$" "$models"
if [ "${moves_after:-0}" -gt "${moves_before:-0}" ] && [ "$wand_x2 $wand_y2" != "$wand_x $wand_y" ]; then
    echo "ok: the pom-pom pulled the wand along"
else
    echo "FAILED: the wand stayed at $wand_x $wand_y when its pom-pom was pulled away" >&2
    fail=1
fi
check "the bone was thrown and came to rest" " Knuckle Bone rests at " "$models"
check "the stick was thrown and came to rest" " Twig rests at " "$models"
if [ "$(rest "Knuckle Bone")" != "$bone_x $bone_y" ]; then
    echo "ok: the bone lies where it was thrown"
else
    echo "FAILED: the bone did not move" >&2
    fail=1
fi
echo "screenshots and the toys' frame groups in $out"
exit "$fail"
