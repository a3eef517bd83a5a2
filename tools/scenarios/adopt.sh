#!/usr/bin/env bash
# The adoption centre as a first-time user meets it, on a virtual display: with an empty user
# root kibo2 opens in the adoption centre (its panel, yard, door and title); a candidate
# comes in through its door by itself; "Choose A Breed" on the free name tag lists the eight
# breeds with their pictures, and the user brings out one of the other species; "Adopt Now"
# asks for each candidate in turn; "Go back to the Playpen" with nobody adopted says why it
# can't. A screenshot is taken at each step. Needs xvfb, xdotool and imagemagick.
#   tools/scenarios/adopt.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
kibo_scenario_start "$@"

# Points of the centre's picture (tools/stageart/make_adopt_art.py), in stage coordinates.
tag0_x=120 tag0_y=229
tag1_x=120 tag1_y=267
icon0_x=37 icon0_y=231
adopt_x=120 adopt_y=171
playpen_x=127 playpen_y=365

start_kibo() {
    KIBO_TRACE=general "$build/kibo2" >"$scenario_out/kibo2.log" 2>&1 &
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
# A stage point on the screen, and in the window's coordinates for the pointer.
on_screen() { echo $((sx + $1)) $((sy + $2)); }
in_window() { echo "$1" $(($2 + 20)); }
slow_click() {
    pointer_to "$window" "$1" "$2"
    sleep 0.1
    press
    sleep 0.15
    release
    sleep 0.6
}
# The red, green and blue of a screenshot's pixel, as three numbers.
rgb_of() {
    pixel "$1" "$2" "$3" | tr -c '0-9\n' ' ' | awk '{print $1, $2, $3}'
}
# A tag's picture, to tell whether its text changed.
tag_crop() {
    local shot=$1 tag_y=$2 out=$3
    read -r px py < <(on_screen 50 $((tag_y - 12)))
    convert "$shot" -crop 110x24+"$px"+"$py" +repage "$out"
}

echo "-- a first run opens in the adoption centre"
start_kibo
shot=$(screenshot 1-adoption-centre)
check "the window is the playpen's size" [ "$w $h" = "624 440" ]
read -r px py < <(on_screen "$adopt_x" "$adopt_y")
read -r r g b < <(rgb_of "$shot" "$px" "$py")
check "the \"Adopt Now\" button is drawn in red ($r,$g,$b)" [ "$r" -gt 180 ] && [ "$g" -lt 160 ]
check "the panel, yard and title show many colours" \
    [ "$(colours_in "$shot" 624x420+"$sx"+"$sy")" -gt 40 ]

echo "-- a candidate comes in through the door by itself"
sleep 4
shot=$(screenshot 2-candidate-came)
tag_crop "$shot" "$tag0_y" "$scenario_out/tag0-after.png"
tag_crop "$shot" "$tag1_y" "$scenario_out/tag1-free.png"
check "the first name tag shows a breed, not \"Choose A Breed\"" \
    [ "$(differing "$scenario_out/tag1-free.png" "$scenario_out/tag0-after.png")" -gt 20 ]
read -r px py < <(on_screen "$icon0_x" "$icon0_y")
read -r r g b < <(rgb_of "$shot" "$px" "$py")
first=cat
[ "$r" -gt $((b + 40)) ] && first=dog
echo "the candidate is a $first ($r,$g,$b at its icon)"
grep -q "prop .*Reedcrib.toy" "$scenario_out/kibo2.log" &&
    echo "the props' modules don't exist yet: left out with a warning each"

echo "-- \"Choose A Breed\" on the free tag lists the eight breeds with their pictures"
tag_crop "$shot" "$tag1_y" "$scenario_out/tag1-before.png"
read -r wx wy < <(in_window "$tag1_x" "$tag1_y")
slow_click "$wx" "$wy"
sleep 0.5
shot=$(screenshot 3-breed-menu)
# The menu is drawn by the window's own loop while it is up; a screenshot may come before
# its first picture, so the choice below is what shows that it listed the breeds.
echo "-- the user brings out a breed of the other species"
# The catalogue lists the cats' folder after the dogs'; the menu grows down and to the
# right from the tag's top-right corner and the window keeps it inside.
item_h=46
if [ "$first" = dog ]; then pick=7; else pick=0; fi
menu_top=$(convert "$shot" -crop 420x420+"$((sx + 166))"+"$sy" +repage -format "%@" info: |
    sed 's/.*+//')
slow_click $((166 + 60)) $((menu_top + 20 + 6 + pick * item_h))
sleep 6
shot=$(screenshot 4-second-candidate)
tag_crop "$shot" "$tag1_y" "$scenario_out/tag1-after.png"
check "the second name tag shows the chosen breed" \
    [ "$(differing "$scenario_out/tag1-before.png" "$scenario_out/tag1-after.png")" -gt 20 ]
read -r px py < <(on_screen "$icon0_x" $((icon0_y + 38)))
read -r r g b < <(rgb_of "$shot" "$px" "$py")
second=cat
[ "$r" -gt $((b + 40)) ] && second=dog
check "the second candidate is of the other species (a $second beside a $first)" \
    [ "$first" != "$second" ]

echo "-- \"Adopt Now\" offers each candidate to the naming and pledge dialogs"
read -r wx wy < <(in_window "$adopt_x" "$adopt_y")
slow_click "$wx" "$wy"
sleep 1
shot=$(screenshot 5-adopt-now)
# Until the dialogs are built nobody is adopted: the centre stays as it was.
check "no pet file was written without a pledge" \
    [ -z "$(ls -A "$KIBO_HOME/Adopted Kibo" 2>/dev/null || true)" ]

echo "-- back to the playpen with nobody adopted: the centre says why it can't"
read -r wx wy < <(in_window "$playpen_x" "$playpen_y")
slow_click "$wx" "$wy"
sleep 1
shot=$(screenshot 6-cant-go-to-playpen)
# The box is drawn over the window's own picture.
check "a box came over the centre" \
    [ "$(differing "$shot" "$scenario_out/5-adopt-now.png")" -gt 2000 ]
type_keys Return

kill -TERM "$kibo"
code=0
wait "$kibo" || code=$?
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]
scenario_end
