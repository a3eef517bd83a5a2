#!/usr/bin/env bash
# The supply shelf as a user meets it, on a virtual display: a first run opens the playpen
# with the full shelf (yard window, buttons, name tags, toy spots, pet door, mouse hole);
# its decrease button makes it small, Ctrl with the increase button full again; the exit
# button shows its menu; the shelf dragged by its top strip keeps its place and size after
# a restart. A screenshot is taken at each step. Needs xvfb, xdotool and imagemagick.
#   tools/scenarios/shelf.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$(cd "${1:-build}" && pwd)
scenario_start "${2:-$(mktemp -d)}" 1280x1024

rm -rf "$scenario_out/home"
export KIBO_HOME=$scenario_out/home/user KIBO_CONFIG=$scenario_out/home/config
# With no pet adopted the program would open in the adoption centre; the pet that comes by
# itself waits behind the shut door.
"$build/tools/petfile/petfile" make '\Resource\Barko\Bulldog.dog' Biscuit >/dev/null
# The shelf's back wall between its planks (palette index 96).
back_wall="srgb(76,39,10)"
# A point of the first row of spots, above its plank, by column.
spot_x() { echo $((160 + 40 * $1)); }
spot_y=45

start_kibo() {
    "$build/kibo2" &
    kibo=$!
    scenario_track "$kibo"
    window=$(wait_window '^Kibo II$')
    focus_window "$window"
    sleep 1.5
    read -r x y w h < <(window_geometry "$window")
    # The stage lies under the 20-pixel menu bar.
    sx=$x
    sy=$((y + 20))
}

# A click held for a few frames, so that the frame driver sees the press and the release.
slow_click() {
    pointer_to "$window" "$1" "$2"
    sleep 0.1
    press
    sleep 0.15
    release
    sleep 0.5
}

# A point of the shelf's picture (its top-left at stage point left, top) on the screen.
at() {
    echo $((sx + left + $1)) $((sy + top + $2))
}
# The same point in the window's coordinates, for the pointer.
in_window() {
    echo $((left + $1)) $((top + 20 + $2))
}

echo "-- a first run: the full shelf at the top left"
start_kibo
left=20 top=20
shot=$(screenshot 1-full-shelf)
read -r px py < <(at "$(spot_x 4)" "$spot_y")
check "the fifth column of spots shows the back wall" [ "$(pixel "$shot" "$px" "$py")" = "$back_wall" ]
# The pet door (48 x 64, many shades of wood and flap) stands in its doorway at the shelf's foot.
read -r px py < <(at 30 192)
check "the pet door stands in its doorway" [ "$(colours_in "$shot" 48x64+$px+$py)" -gt 8 ]
check "the buttons and name tags are drawn" [ "$(colours_in "$shot" 130x80+$((sx + left + 8))+$((sy + top + 96)))" -gt 6 ]

echo "-- the decrease button makes it small"
read -r wx wy < <(in_window 356 70)
slow_click "$wx" "$wy"
shot=$(screenshot 2-small-shelf)
read -r px py < <(at "$(spot_x 4)" "$spot_y")
check "the fifth column is gone" [ "$(pixel "$shot" "$px" "$py")" != "$back_wall" ]
read -r px py < <(at "$(spot_x 2)" "$spot_y")
check "the third column stays" [ "$(pixel "$shot" "$px" "$py")" = "$back_wall" ]

echo "-- Ctrl with the increase button opens it full again"
read -r wx wy < <(in_window 276 40)
xdotool keydown ctrl
slow_click "$wx" "$wy"
xdotool keyup ctrl
shot=$(screenshot 3-full-again)
read -r px py < <(at "$(spot_x 4)" "$spot_y")
check "the fifth column is back" [ "$(pixel "$shot" "$px" "$py")" = "$back_wall" ]

echo "-- the exit button shows its menu"
read -r wx wy < <(in_window 356 10)
slow_click "$wx" "$wy"
shot=$(screenshot 4-exit-menu)
before="$scenario_out/3-full-again.png"
check "something opened over the stage" [ "$(differing "$shot" "$before")" -gt 500 ]
# A click on the empty playpen closes it.
slow_click 600 400

echo "-- dragged by its top strip it moves; after a restart it is where it was left"
read -r wx wy < <(in_window 100 8)
drag "$window" "$wx" "$wy" $((wx + 150)) $((wy + 100)) 30
sleep 0.8
release
sleep 0.8
shot=$(screenshot 5-moved)
# The stage alone (the window's picture under its menu bar), to compare across the restart.
stage() { convert "$1" -crop "624x420+$sx+$sy" +repage "$scenario_out/$2.png"; }
stage "$shot" 5-moved-stage
stage "$scenario_out/3-full-again.png" 3-full-again-stage
check "the shelf moved with the pointer" \
    [ "$(differing "$scenario_out/5-moved-stage.png" "$scenario_out/3-full-again-stage.png")" -gt 5000 ]
kill -TERM "$kibo"
wait "$kibo" || true
start_kibo
shot=$(screenshot 6-after-restart)
stage "$shot" 6-after-restart-stage
# Its frame, window picture and buttons come back pixel for pixel; the toys are made anew and
# may sit a pixel apart in their spots. The name tags and the doorway are left out: the pet
# that comes by itself (it waits behind the door only most of the time) may be out on one
# run and not yet on the other, or passing through the door.
panel() { convert "$scenario_out/$1.png" -crop 130x115+178+128 +repage "$scenario_out/$1-panel.png"; }
panel 5-moved-stage
panel 6-after-restart-stage
check "the shelf came back at the place it was left" \
    [ "$(differing "$scenario_out/6-after-restart-stage-panel.png" "$scenario_out/5-moved-stage-panel.png")" -lt 200 ]
# Full: the fifth column of spots shows the back wall where the drag left it (a whole-stage
# comparison also counted the pet that comes in by itself, when it stood in the doorway).
left=$((left + 150)) top=$((top + 100))
read -r px py < <(at "$(spot_x 4)" "$spot_y")
check "the shelf came back full" [ "$(pixel "$shot" "$px" "$py")" = "$back_wall" ]
kill -TERM "$kibo"
wait "$kibo" || true
scenario_end
