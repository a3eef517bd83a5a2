#!/usr/bin/env bash
# The adoption centre as a first-time user meets it, on a virtual display: with an empty user
# root kibo2 opens in the adoption centre (its panel, yard, door and title); a candidate
# comes in through its door by itself; "Choose A Breed" on the free name tag lists the eight
# breeds with their pictures, and the user brings out one of the other species; "Adopt Now"
# asks for each candidate's name in turn: for the dog a typed "a/b" comes out "ab", a pasted
# "a/b" is refused with its message, and "Rex" is taken with an owner's name and pledged; the
# cat becomes "Mimi"; back in the playpen both arrive and both files pass `petfile check`;
# the shelf's Exit ends the run; at the next start both come out by themselves. A screenshot
# is taken at each step. Needs xvfb, xdotool, xclip and imagemagick.
#   tools/scenarios/adopt.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
kibo_scenario_start "$@"
petfile=$build/tools/petfile/petfile
pets="$KIBO_HOME/Adopted Kibo"

# Points of the centre's picture (tools/stageart/make_adopt_art.py), in stage coordinates.
tag0_x=120 tag0_y=229
tag1_x=120 tag1_y=267
icon0_x=37 icon0_y=231
adopt_x=120 adopt_y=171
# The shelf's exit button, its picture at the stage's (20, 20).
exit_x=376 exit_y=30
# The breed menu's and the pop-up menus' face.
menu_grey="#C0C0C0"

start_kibo() {
    KIBO_TRACE=general "$build/kibo2" >>"$scenario_out/kibo2.log" 2>&1 &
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
# The first and last window row where a column of the window (its x) shows the menus' face,
# or nothing when no menu is up there.
menu_rows() {
    local shot
    shot=$(screenshot menu-probe)
    convert "$shot" -crop 1x"$h"+$((sx + $1))+"$y" +repage txt:- |
        awk -v grey="$menu_grey" 'index($0, grey) { split($1, p, "[,:]"); if (first == "") first = p[2]; last = p[2] }
            END { if (first != "" && last - first > 20) print first, last }'
}
menu_up() { [ -n "$(menu_rows "$1")" ]; }
# The species shown by a name tag's icon: a dog's is brown, a cat's grey.
species_at() {
    local r g b
    read -r px py < <(on_screen "$icon0_x" "$2")
    read -r r g b < <(rgb_of "$1" "$px" "$py")
    if [ "$r" -gt $((b + 40)) ]; then echo dog; else echo cat; fi
}
tag_changed() {
    tag_crop "$(screenshot tag-probe)" "$1" "$scenario_out/tag-probe.png"
    [ "$(differing "$2" "$scenario_out/tag-probe.png")" -gt 20 ]
}
echo "-- a first run opens in the adoption centre"
start_kibo
shot=$(screenshot 1-adoption-centre)
convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$scenario_out/1-adoption-centre-window.png"
check "the window is the playpen's size" [ "$w $h" = "624 440" ]
read -r px py < <(on_screen "$adopt_x" "$adopt_y")
read -r r g b < <(rgb_of "$shot" "$px" "$py")
check "the \"Adopt Now\" button is drawn in red ($r,$g,$b)" [ "$r" -gt 180 ] && [ "$g" -lt 160 ]
check "the panel, yard and title show many colours" \
    [ "$(colours_in "$shot" 624x420+"$sx"+"$sy")" -gt 40 ]
tag_crop "$shot" "$tag1_y" "$scenario_out/tag1-free.png"

echo "-- a candidate comes in through the door by itself"
# The free second tag shows what the first showed before it: "Choose A Breed".
check "the first name tag came to show a breed, not \"Choose A Breed\"" \
    wait_until 30 tag_changed "$tag0_y" "$scenario_out/tag1-free.png"
sleep 1
shot=$(screenshot 2-candidate-came)
first=$(species_at "$shot" "$icon0_y")
echo "the candidate is a $first"
grep -q "prop .*can't be made" "$scenario_out/kibo2.log" &&
    echo "the props' modules don't exist yet: left out with a warning each"

echo "-- \"Choose A Breed\" on the free tag lists the eight breeds with their pictures"
read -r wx wy < <(in_window "$tag1_x" "$tag1_y")
slow_click "$wx" "$wy"
# The menu grows from the tag's top-right corner (stage x 166); its items' pictures lie at
# its left, so a column through them (x 200) crosses eight of them.
check "the breed menu opened" wait_until 10 menu_up 172
shot=$(screenshot 3-breed-menu)
read -r top bottom < <(menu_rows 172)
pictures=$(convert "$shot" -crop 1x$((bottom - top))+$((sx + 200))+$((y + top)) +repage txt:- |
    awk -v grey="$menu_grey" '{ face = index($0, grey) > 0 } !face && last { n++ } { last = face } END { print n + 0 }')
check "the menu lists eight breeds with a picture each ($pictures)" [ "$pictures" = 8 ]
echo "-- the user brings out a breed of the other species"
# The catalogue lists the dogs' folder before the cats': four of each.
if [ "$first" = dog ]; then pick=7; else pick=0; fi
slow_click 250 $((top + (bottom - top) * (2 * pick + 1) / 16))
check "the second name tag came to show the chosen breed" \
    wait_until 30 tag_changed "$tag1_y" "$scenario_out/tag1-free.png"
sleep 1
shot=$(screenshot 4-second-candidate)
second=$(species_at "$shot" $((icon0_y + 38)))
check "the second candidate is of the other species (a $second beside a $first)" \
    [ "$first" != "$second" ]

# The dialogs are drawn in the main window. The window's picture now, cut from a screenshot.
window_shot() {
    shot=$(screenshot "$1")
    convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$scenario_out/$1.png"
    echo "$scenario_out/$1.png"
}
# Waits until the window's picture differs much from the one given (a dialog came or went).
changed_from() {
    [ "$(differing "$1" "$(window_shot probe)")" -gt 3000 ]
}
# The dialog's fields and its OK button, in the window's coordinates.
name_x=360 name_y=222 owner_x=360 owner_y=255
# Ctrl+A is the program's "Go to Adoption": a field's text is selected with Shift+Home.
# Keys are held over a few frames, so that the window sees every one.
fill() {
    slow_click "$1" "$2"
    xdotool key --delay 90 End $(printf 'BackSpace %.0s' $(seq 24))
    [ -z "$3" ] || xdotool type --delay 90 "$3"
}
adopt_as() {
    local name=$1 owner=$2 step=$3 named
    fill "$name_x" "$name_y" "$name"
    fill "$owner_x" "$owner_y" "$owner"
    sleep 0.4
    named=$(window_shot "$step-named-$name")
    type_keys Return
    check "the pledge came for $name" wait_until 20 changed_from "$named"
    sleep 0.5
    named=$(window_shot "$((step + 1))-pledge-$name")
    type_keys Return
    wait_until 20 changed_from "$named" || true
    sleep 0.5
}

echo "-- \"Adopt Now\" asks for each candidate's name in turn"
before=$(window_shot 4-second-candidate-window)
read -r wx wy < <(in_window "$adopt_x" "$adopt_y")
slow_click "$wx" "$wy"
check "the naming dialog came" wait_until 20 changed_from "$before"
for slot in 0 1; do
    if [ "$slot" = 0 ]; then species=$first; else species=$second; fi
    step=$((5 + slot * 5))
    window_shot "$step-naming-$species" >/dev/null
    if [ "$species" = dog ]; then
        echo "-- for the dog: a typed \"a/b\" comes out \"ab\", a pasted one is refused"
        # The name field's picture, taken with the owner's field focused so that no caret shows.
        fill "$name_x" "$name_y" "a/b"
        slow_click "$owner_x" "$owner_y"
        convert "$(window_shot "$step-typed-a-slash-b")" -crop 200x24+$((name_x - 20))+$((name_y - 12)) \
            +repage "$scenario_out/typed-1.png"
        fill "$name_x" "$name_y" "ab"
        slow_click "$owner_x" "$owner_y"
        convert "$(window_shot "$step-typed-ab")" -crop 200x24+$((name_x - 20))+$((name_y - 12)) \
            +repage "$scenario_out/typed-2.png"
        check "the typed slash was swallowed: \"a/b\" shows as \"ab\"" \
            same_picture "$scenario_out/typed-1.png" "$scenario_out/typed-2.png"
        # "a/b" pasted from the desktop's clipboard: pasted text reaches the dialog's check.
        printf 'a/b' >"$scenario_out/clipboard.txt"
        xclip -quiet -loops 2 -selection clipboard "$scenario_out/clipboard.txt" >/dev/null 2>&1 &
        scenario_track $!
        sleep 0.3
        fill "$name_x" "$name_y" ""
        xdotool key --delay 90 ctrl+v
        sleep 0.3
        named=$(window_shot "$((step + 1))-pasted-a-slash-b")
        type_keys Return
        check "the pasted \"a/b\" was refused with its message" wait_until 20 changed_from "$named"
        sleep 0.5
        window_shot "$((step + 2))-pasted-refused" >/dev/null
        type_keys Return
        sleep 1
        adopt_as Rex Sam "$((step + 3))"
    else
        adopt_as Mimi Sam "$((step + 1))"
    fi
done

echo "-- back in the playpen both arrive; both files pass petfile check"
sleep 6
shot=$(screenshot 13-in-the-playpen)
# The delivery basket's toy module is not built yet: its warning is closed.
type_keys Return
sleep 0.5
check "Rex's file was written" [ -f "$pets/Rex.pet" ]
check "Mimi's file was written" [ -f "$pets/Mimi.pet" ]
check "petfile check passes both" "$petfile" check "$pets/Rex.pet" "$pets/Mimi.pet"

echo "-- the shelf's Exit ends the run"
before=$(window_shot 14-before-exit)
read -r wx wy < <(in_window "$exit_x" "$exit_y")
slow_click "$wx" "$wy"
# The exit menu stands centred under the button: "Cleanup Playpen", a line, "Exit Kibo".
check "the exit menu opened" wait_until 10 menu_up "$exit_x"
shot=$(screenshot 15-exit-menu)
read -r top bottom < <(menu_rows "$exit_x")
slow_click "$exit_x" $((bottom - 12))
code=0
for _ in $(seq 50); do
    kill -0 "$kibo" 2>/dev/null || break
    sleep 0.2
done
wait "$kibo" || code=$?
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]

echo "-- at the next start both come out by themselves"
start_kibo
window_shot 16-next-start >/dev/null
sleep 12
shot=$(window_shot 17-both-out)
check "the playpen opened, not the adoption centre" \
    [ "$(differing "$shot" "$scenario_out/1-adoption-centre-window.png")" -gt 20000 ]

kill -TERM "$kibo"
code=0
wait "$kibo" || code=$?
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]
scenario_end
