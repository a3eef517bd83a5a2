#!/usr/bin/env bash
# The toys as a user meets them: toyview on the test toy modules in a window on a virtual X
# display. With a still dog: a ball is dropped on a pillow, which bounces; the ball is grabbed,
# thrown, rolls and comes to rest; a brush is drawn over the dog. Then, with a treat box, a
# basket and a food dish: a treat is lifted from its box (which offers the next at once) and
# given back (swallowed); three toys are dropped into the basket and the basket is dragged
# with them; the dish is bitten through its stages (the E key). Then, with the dog again, the
# wand is dragged with its pom-pom swinging and the pom-pom pulled until the wand follows; a
# bone and a stick are thrown, tumble and come to rest; the tug toy is held near the dog and
# points at its mouth. Last, with the dog: the paint pot's swatches opened with a right click
# and a colour chosen, the dog's ear painted with the brush, the spray bottle dropped beside
# the dog, and a disc thrown out of the window that comes back from that side and lands. A
# screenshot is taken at each step, and what toyview --groups prints
# (frame groups, moves, what the hand and the containers hold, the bites) shows that each did
# what it should.
#   tools/scenarios/toys.sh OUT_FOLDER [BUILD_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
out=${1:?usage: toys.sh OUT_FOLDER [BUILD_FOLDER]}
build=${2:-build}
toys="$build/test-toys/Resource/Plunx"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/toyview*.log

scenario_start "$out" 800x600
# A screenshot of the toys' window into the scenario's folder.
shot() { import -window "$win" "$out/$1"; }
"$build/tools/toyview/toyview" --module "$toys/Bouncer.toy" --module "$toys/Cushion.toy" \
    --module "$toys/Bristle.toy" --pet dog --groups --seconds 300 >"$out/toyview.log" 2>&1 &
first_session=$!
scenario_track "$first_session"
win=$(wait_window "Kibo II toys")
sleep 1.5
# Where toyview laid the toys out on its 640 x 480 stage.
read -r ball_x ball_y < <(sed -n 's/.*Bouncer.toy at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/toyview.log")
read -r pillow_x pillow_y < <(sed -n 's/.*Cushion.toy at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/toyview.log")
read -r brush_x brush_y < <(sed -n 's/.*Bristle.toy at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/toyview.log")
dog_x=106
dog_y=240
shot "01-start.png"

# A ball dropped gently on the lower part of the pillow makes it bounce.
drag "$win" "$ball_x" "$ball_y" "$pillow_x" $((pillow_y + 10)) 12
sleep 0.3
shot "02-ball-over-pillow.png"
release
sleep 0.1
shot "03-pillow-bounces.png"
sleep 1

# The ball grabbed from the pillow, swung and thrown with a flick; it rolls and comes to rest.
# A release the window takes a frame after the last move is a drop where the pointer stopped,
# as it would be for a user; the flick is tried again from there.
from_x=$pillow_x
from_y=$((pillow_y + 10))
for attempt in 1 2 3; do
    drag "$win" "$from_x" "$from_y" 420 200 8
    sleep 0.3
    shot "04-ball-held.png"
    xdotool mousemove --window "$win" 490 160 sleep 0.02 \
        mousemove --window "$win" 560 120 mouseup 1
    sleep 0.25
    shot "05-ball-thrown.png"
    grep -q " Bouncer Ball Used[A-H]$" "$out/toyview.log" && break
    echo "the flick was taken as a drop (attempt $attempt)"
    from_x=560
    from_y=120
done
sleep 0.5
shot "06-ball-rolling.png"
sleep 5
shot "07-ball-at-rest.png"
sleep 1
shot "07b-ball-still-at-rest.png"

# The brush drawn over the still dog brushes it.
drag "$win" "$brush_x" "$brush_y" "$dog_x" "$dog_y" 20
sleep 0.4
shot "08-brush-over-dog.png"
sleep 0.6
release
sleep 0.3
shot "09-brush-dropped.png"

kill "$first_session" 2>/dev/null || true
wait "$first_session" 2>/dev/null || true

# The containers and the dish, in a second session.
log2="$out/toyview2.log"
"$build/tools/toyview/toyview" --module "$toys/Wickerby.toy" --module "$toys/Biscuitbin.toy" \
    --module "$toys/Kibbledish.toy" --module "$toys/Bouncer.toy" --module "$toys/Gnawbit.toy" \
    --module "$toys/Cheesy.toy" --groups --seconds 300 >"$log2" 2>&1 &
containers=$!
scenario_track "$containers"
win=$(wait_window "Kibo II toys")
sleep 1.5
at() { sed -n "s/.*$1 at \([0-9]*\) \([0-9]*\)\$/\1 \2/p" "$log2"; }
read -r basket_x basket_y < <(at Wickerby.toy)
read -r box_x box_y < <(at Biscuitbin.toy)
read -r dish_x dish_y < <(at Kibbledish.toy)
read -r ball2_x ball2_y < <(at Bouncer.toy)
read -r chew_x chew_y < <(at Gnawbit.toy)
read -r cheese_x cheese_y < <(at Cheesy.toy)
shot "10-containers.png"

# The treat on top of the box (its opening is the box's upper 25 pixels, the box 56 high),
# lifted out and given back.
drag "$win" "$box_x" $((box_y - 16)) $((box_x + 60)) $((box_y - 90)) 8
sleep 0.3
shot "11-treat-lifted.png"
# Carried back over the box and let go there.
pointer_to "$win" "$box_x" "$box_y"
sleep 0.4
release
sleep 0.3
shot "12-treat-given-back.png"

# Three toys dropped into the basket (its inside lies 55 to 95 pixels below its top; the
# basket is 112 high), then the basket dragged by its rim with them.
inside_y=$((basket_y + 19))
n=13
for toy in "$ball2_x $ball2_y $((basket_x - 25))" "$chew_x $chew_y $basket_x" \
    "$cheese_x $cheese_y $((basket_x + 25))"; do
    read -r x y to_x <<<"$toy"
    drag "$win" "$x" "$y" "$to_x" "$inside_y" 10
    sleep 0.3
    release
    sleep 0.4
    shot "$n-into-basket.png"
    n=$((n + 1))
done
drag "$win" "$basket_x" $((basket_y - 40)) $((basket_x + 200)) $((basket_y - 150)) 15
sleep 0.4
shot "16-basket-dragged.png"
release
sleep 0.5
shot "17-basket-put-down.png"

# The dish bitten through its stages: 3 % a bite, a stage every fifth of the way.
xdotool mousemove --window "$win" "$dish_x" "$dish_y"
xdotool windowfocus "$win" 2>/dev/null || true
sleep 0.3
bites=0
for stage_bites in 7 14 21 27 34; do
    while [ "$bites" -lt "$stage_bites" ]; do
        xdotool keydown e
        sleep 0.08
        xdotool keyup e
        sleep 0.08
        bites=$((bites + 1))
    done
    sleep 0.3
    shot "$((n + 4))-dish-after-$bites-bites.png"
    n=$((n + 1))
done

fail=0
log="$out/toyview.log"
# A line the program printed: seen "what" PATTERN [LOG].
seen() {
    local file=${3:-$log}
    if grep -q "$2" "$file"; then
        echo "ok: $1"
    else
        echo "FAILED: $1 (no \"$2\" in $file)" >&2
        fail=1
    fi
}
seen "the pillow bounced under the ball" " Cushion UsedA$"
seen "the ball rolled" " Bouncer Ball Used[A-H]$"
seen "the brush brushed the dog" " Bristle Brush UsedA$"
log="$log2"
seen "the treat was lifted out of its box" " holding Biscuit$"
seen "the treat box still offers one" " Biscuit Bin holds 1$"
if grep -q " Biscuit Bin holds 0$" "$log2"; then
    echo "FAILED: the treat box was seen empty" >&2
    fail=1
else
    echo "ok: the treat box was never seen empty"
fi
seen "three toys went into the basket" " Wickerby Basket holds 3$"
seen "the basket was dragged" " holding Wickerby Basket$"
if grep -q " Wickerby Basket holds 2$" <(sed -n '/holds 3$/,$p' "$log2"); then
    echo "FAILED: a toy fell out of the basket while it was dragged" >&2
    fail=1
fi
seen "the dish went through its stages" " Kibble Dish Used[B-E]$"
seen "the dish was eaten empty" " Kibble Dish bitten: size 0 stage 5 empty$"
seen "the empty dish shows its last stage" " Kibble Dish UsedF$"
if same_picture "$out/07-ball-at-rest.png" "$out/07b-ball-still-at-rest.png"; then
    echo "ok: the ball came to rest"
else
    echo "FAILED: the stage still changed after the ball should have come to rest" >&2
    fail=1
fi
kill "$containers" 2>/dev/null || true
wait "$containers" 2>/dev/null || true

# The wand and the toys drawn as sphere models.
models="$out/toyview-models.log"
"$build/tools/toyview/toyview" --module "$toys/Swishy.toy" --module "$toys/Knuckle.toy" \
    --module "$toys/Twig.toy" --module "$toys/Ropey.toy" --pet dog --groups --seconds 300 \
    >"$models" 2>&1 &
viewer=$!
scenario_track "$viewer"
win=$(wait_window "Kibo II toys")
sleep 2
place() { sed -n "s/.*$1 at \([0-9]*\) \([0-9]*\)\$/\1 \2/p" "$models"; }
# Where a toy last came to rest.
rest() { grep " $1 rests at " "$models" | tail -1 | sed 's/.* rests at //'; }
read -r wand_x wand_y < <(place Swishy.toy)
read -r bone_x bone_y < <(place Knuckle.toy)
read -r stick_x stick_y < <(place Twig.toy)
read -r tug_x tug_y < <(place Ropey.toy)
shot "30-model-toys.png"

# The wand dragged by its handle: the pom-pom swings after it.
drag "$win" "$wand_x" "$wand_y" $((wand_x + 40)) $((wand_y - 60)) 6
sleep 0.15
shot "31-wand-dragged-pom-pom-swinging.png"
release
sleep 3
read -r wand_x wand_y < <(rest "Swishy Wand")
read -r pom_x pom_y < <(rest "Pom-Pom")
shot "32-wand-at-rest.png"

# The pom-pom pulled down and away, beyond its string: the wand follows.
moves_before=$(grep -c " Swishy Wand moves$" "$models" || true)
drag "$win" "$pom_x" "$pom_y" $((pom_x + 150)) $((pom_y + 120)) 15
sleep 0.3
shot "33-pom-pom-pulls-the-wand.png"
release
sleep 3
shot "34-wand-followed.png"
moves_after=$(grep -c " Swishy Wand moves$" "$models" || true)
read -r wand_x2 wand_y2 < <(rest "Swishy Wand")

# A bone and a stick thrown with a flick: they tumble, then lie flat.
throw() {
    local x=$1 y=$2 shot=$3
    drag "$win" "$x" "$y" 420 200 8
    sleep 0.2
    xdotool mousemove --window "$win" 480 170 sleep 0.02 \
        mousemove --window "$win" 560 130 mouseup 1
    sleep 0.15
    shot "$shot-thrown.png"
    sleep 4
    shot "$shot-at-rest.png"
}
throw "$bone_x" "$bone_y" 35-bone
throw "$stick_x" "$stick_y" 36-stick

# The tug toy held near the dog points at its mouth.
drag "$win" "$tug_x" "$tug_y" 230 200 12
sleep 1
shot "37-tug-toy-points-at-the-dog.png"
release
sleep 1
shot "38-tug-toy-dropped.png"

seen "the wand swayed its pom-pom" " Pom-Pom moves$" "$models"
if [ "${moves_after:-0}" -gt "${moves_before:-0}" ] && [ "$wand_x2 $wand_y2" != "$wand_x $wand_y" ]; then
    echo "ok: the pom-pom pulled the wand along"
else
    echo "FAILED: the wand stayed at $wand_x $wand_y when its pom-pom was pulled away" >&2
    fail=1
fi
seen "the bone was thrown and came to rest" " Knuckle Bone rests at " "$models"
seen "the stick was thrown and came to rest" " Twig rests at " "$models"
if [ "$(rest "Knuckle Bone")" != "$bone_x $bone_y" ]; then
    echo "ok: the bone lies where it was thrown"
else
    echo "FAILED: the bone did not move" >&2
    fail=1
fi
# Paint, spray and the flying disc, with the dog, in a session of their own.
kill "$viewer" 2>/dev/null || true
wait "$viewer" 2>/dev/null || true
paint="$out/toyview-paint.log"
"$build/tools/toyview/toyview" --module "$toys/Tinted.toy" --module "$toys/Spritzer.toy" \
    --module "$toys/Skimmer.toy" --pet dog --groups --seconds 300 >"$paint" 2>&1 &
painter=$!
scenario_track "$painter"
win=$(wait_window "Kibo II toys")
sleep 2
spot() { sed -n "s/.*$1 at \([0-9]*\) \([0-9]*\)\$/\1 \2/p" "$paint"; }
read -r pot_x pot_y < <(spot Tinted.toy)
read -r bottle_x bottle_y < <(spot Spritzer.toy)
read -r disc_x disc_y < <(spot Skimmer.toy)
shot "40-paint-spray-disc.png"

# The pot's swatches opened with a right click beside it; the fourth (colour 3) chosen. The
# menu's corner is at the pot's right edge less 3; it is moved up to end at the 480-pixel
# stage's bottom (its top at 209), and its swatches lie 18 pixels apart, the first centred 16
# below its top. The button held over a few frames, so that a frame sees it down.
xdotool mousemove --window "$win" "$pot_x" $((pot_y + 14)) mousedown 3
sleep 0.15
xdotool mouseup 3
sleep 0.5
shot "41-swatch-menu.png"
click "$win" $((pot_x + 19 + 8 + 37)) $((480 - 271 + 16 + 3 * 18))
sleep 0.4
shot "42-colour-chosen.png"

# The brush lifted from the pot and its tip drawn over the dog's ear (the right one as the
# still dog faces the user).
ear_x=$((dog_x + 5))
ear_y=$((dog_y - 15))
drag "$win" "$pot_x" $((pot_y - 14)) $((ear_x + 18)) $((ear_y + 10)) 20
sleep 0.3
for dx in 0 3 6 3 0; do
    pointer_to "$win" $((ear_x + 18 + dx)) $((ear_y + 10))
    sleep 0.15
done
shot "43-ear-painted.png"
release
sleep 0.5
shot "44-brush-dropped.png"

# The spray bottle dropped beside the dog: its mist puffs over the dog.
drag "$win" "$bottle_x" "$bottle_y" $((dog_x + 90)) "$dog_y" 15
sleep 0.3
release
# The mist puffs for a few frames from the drop on.
sleep 0.05
shot "45-bottle-sprays.png"
sleep 0.1
shot "45b-bottle-sprays.png"
sleep 1
shot "46-mist-gone.png"

# The disc flung out of the right side of the window: it comes back from that side and lands.
# As with the ball, a flick the window takes as a drop is tried again from where the disc lies.
from_x=$disc_x
from_y=$disc_y
for attempt in 1 2 3; do
    drag "$win" "$from_x" "$from_y" 520 300 8
    sleep 0.2
    xdotool mousemove --window "$win" 580 290 sleep 0.02 \
        mousemove --window "$win" 635 280 mouseup 1
    sleep 0.3
    shot "47-disc-flying.png"
    grep -q " Skimmer Disc Used[AB]$" "$paint" && break
    echo "the flick was taken as a drop (attempt $attempt)"
    sleep 0.5
    read -r from_x from_y < <(sed -n 's/.* Skimmer Disc rests at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$paint" | tail -1)
done
for n in 1 2 3 4 5 6; do
    sleep 0.5
    shot "48-disc-$n.png"
done
sleep 4
shot "49-disc-landed.png"

seen "the pot's colour was chosen from its swatches" "Tinted Paint Pot colour 3$" "$paint"
seen "the brush painted the dog" " Paint Brush UsedA$" "$paint"
seen "the bottle was dropped" " Spritzer Bottle DroppedA$" "$paint"
seen "the bottle's mist puffed where it fell" " Mist UsedA$" "$paint"
seen "the mist went away after its puff" " Mist rests at -1000 -1000$" "$paint"
seen "the disc flew" " Skimmer Disc Used[AB]$" "$paint"
# After the flick: out past the right edge of the 640-pixel stage, back, and down.
sed -n '/ Skimmer Disc Used[AB]$/,$p' "$paint" >"$out/disc-flight.log"
seen "the disc went out of the window's right side" " Skimmer Disc rests at \(6[4-9][0-9]\|[7-9][0-9][0-9]\) " "$out/disc-flight.log"
seen "the disc came back and landed" " Skimmer Disc DroppedA$" "$out/disc-flight.log"
kill "$painter" 2>/dev/null || true
wait "$painter" 2>/dev/null || true
echo "screenshots and the toys' frame groups in $out"
exit "$fail"
