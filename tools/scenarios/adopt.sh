#!/usr/bin/env bash
# The adoption centre as a first-time user meets it, on a virtual display: with an empty user
# root kibo2 opens in the adoption centre (its panel, yard, door, title and props); a
# candidate comes in through its door by itself; "Choose A Breed" on the free name tag lists
# the eight breeds with their pictures, and the user brings out one of the other species (a
# second candidate that came by itself first is put out through the door); "Adopt Now" asks
# for each candidate's name in turn: for the dog a typed "a/b" comes out "ab", a pasted "a/b"
# is refused with its message, and "Rex" is taken with an owner's name and pledged; the cat
# becomes "Mimi"; back in the playpen both arrive in the delivery basket and both files pass
# `petfile check`; the shelf's Exit ends the run; at the next start both come out by
# themselves, and Rex, dragged onto the pet door, goes out. Last, a first run on a program
# root without the Reedcrib and Glimmerhop modules warns of each once and goes on. A
# screenshot is taken at each step. Needs xvfb, xdotool, xclip and imagemagick.
#   tools/scenarios/adopt.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
kibo_scenario_start "$@"
petfile=$build/tools/petfile/petfile
pets="$KIBO_HOME/Adopted Kibo"
log=$scenario_out/kibo2.log
: >"$log"

# Points of the centre's picture (tools/stageart/make_adopt_art.py), in stage coordinates.
tag_x=120
tag_ys=(229 267)
icon_x=37
adopt_x=120 adopt_y=171
# The shelf's exit button and the middle of its pet door, its picture at the stage's (20, 20).
exit_x=376 exit_y=30
shelf_door_x=74 shelf_door_y=244
# The breed menu's and the pop-up menus' face.
menu_grey="#C0C0C0"

start_kibo() {
    KIBO_TRACE=general,behaviour "$build/kibo2" >>"$log" 2>&1 &
    kibo=$!
    scenario_track "$kibo"
    window=$(wait_window '^Kibo II$')
    focus_window "$window"
    measure_window
}
# The window's place and size; the stage lies under its 20-pixel menu bar.
measure_window() {
    read -r x y w h < <(window_geometry "$window")
    sx=$x
    sy=$((y + 20))
}
# A stage point on the screen, and in the window's coordinates for the pointer.
on_screen() { echo $((sx + $1)) $((sy + $2)); }
in_window() { echo "$1" $(($2 + 20)); }
# A click held for a few frames, so that the frame driver sees the press and the release.
slow_click() {
    pointer_to "$window" "$1" "$2"
    sleep 0.1
    press
    sleep 0.15
    release
    sleep 0.6
}
# The window's picture now, cut from a screenshot; the stage's alone.
window_shot() {
    local shot
    shot=$(screenshot "$1")
    convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$scenario_out/$1.png"
    echo "$scenario_out/$1.png"
}
stage_shot() {
    local shot
    shot=$(screenshot "$1")
    convert "$shot" -crop "${w}x$((h - 20))+${sx}+${sy}" +repage "$scenario_out/$1.png"
    echo "$scenario_out/$1.png"
}
# Waits until the window's picture differs much from the one given (a dialog came or went).
changed_from() {
    [ "$(differing "$1" "$(window_shot probe)")" -gt 3000 ]
}
# The red, green and blue of a screenshot's pixel, as three numbers.
rgb_of() {
    pixel "$1" "$2" "$3" | tr -c '0-9\n' ' ' | awk '{print $1, $2, $3}'
}
# A name tag's picture (tag 0 or 1), to tell a free tag from one in use.
tag_crop() {
    local shot=$1 tag=$2 out=$3
    read -r px py < <(on_screen 50 $((tag_ys[tag] - 12)))
    convert "$shot" -crop 110x24+"$px"+"$py" +repage "$out"
}
tag_free_in() {
    tag_crop "$1" "$2" "$scenario_out/tag-probe.png"
    [ "$(differing "$scenario_out/tag-free.png" "$scenario_out/tag-probe.png")" -le 20 ]
}
# The species shown by a name tag's icon: a dog's is brown, a cat's grey.
species_in() {
    local r g b
    read -r px py < <(on_screen "$icon_x" $((tag_ys[$2] + 2)))
    read -r r g b < <(rgb_of "$1" "$px" "$py")
    if [ "$r" -gt $((b + 40)) ]; then echo dog; else echo cat; fi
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

# The state a pet is in as the behaviour trace last named it.
# Two pictures of a text field show one text: the moving centre shows faintly through the
# dialog, which a glyph's dark pixels outweigh.
same_text() { [ "$(compare -metric AE -fuzz 20% "$1" "$2" null: 2>&1 || true)" = "0" ]; }
pet_state() { sed -n "s/.* pet $1 state .* -> \([A-Za-z]*\)\$/\1/p" "$log" | tail -1; }
# The pets that went into a state since the log had the lines given, as their ids.
pets_that_went() { tail -n +"$(($1 + 1))" "$log" | sed -n "s/.* pet \([0-9]*\) state .* -> $2\$/\1/p"; }
log_lines() { wc -l <"$log"; }

# Puts one of the candidates out through the centre's door: one that walks in the yard, taken
# up and dropped at the door.
put_out_a_candidate() {
    local id until=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$until" ]; do
        if report_places; then
            for id in "${reported_pets[@]}"; do
                case "$(pet_state "$id")" in
                "" | PreExitPetDoor | ExitPetDoor | EnterPetDoor | WaitBehindPetDoor) continue ;;
                esac
                drag_pet_to_door "$id" 1 && return 0
            done
        fi
        sleep 1
    done
    return 1
}

echo "-- a first run opens in the adoption centre, with its props"
start_kibo
sleep 1.5
shot=$(screenshot 1-adoption-centre-with-its-five-props)
convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage "$scenario_out/1-adoption-centre-window.png"
check "the window is the playpen's size" [ "$w $h" = "624 440" ]
read -r px py < <(on_screen "$adopt_x" "$adopt_y")
read -r r g b < <(rgb_of "$shot" "$px" "$py")
check "the \"Adopt Now\" button is drawn in red ($r,$g,$b)" [ "$r" -gt 180 -a "$g" -lt 160 ]
check "the panel, yard and title show many colours" \
    [ "$(colours_in "$shot" 624x420+"$sx"+"$sy")" -gt 40 ]
# The five props: each is made, and a missing one is warned of once, by the trace.
props() { # ROOT LOG
    local prop made warned
    for prop in Reedcrib Glimmerhop Bone Woolwhorl Creamvial; do
        made=$(grep -c "prop .*\\\\$prop.toy is made" "$2" || true)
        warned=$(grep -c "prop .*\\\\$prop.toy can't be made" "$2" || true)
        if [ -f "$1/Resource/Plunx/$prop.toy" ]; then
            check "the prop $prop is made ($made), with no warning ($warned)" \
                [ "$made" = 1 -a "$warned" = 0 ]
        else
            check "the prop $prop, whose module is missing, is warned of once ($warned)" \
                [ "$made" = 0 -a "$warned" = 1 ]
        fi
    done
}
props "$build/root" "$log"
tag_crop "$shot" 1 "$scenario_out/tag-free.png"

echo "-- a candidate comes in through the door by itself"
# A free tag shows "Choose A Breed", as the second showed at first.
came_in() { ! tag_free_in "$(screenshot tag-shot)" 0; }
check "the first name tag came to show a breed, not \"Choose A Breed\"" wait_until 60 came_in
check "the candidate walked in through the door" \
    wait_until 30 eval '[ -n "$(pets_that_went 0 ExitPetDoor)" ]'
shot=$(screenshot 2-candidate-came)

echo "-- \"Choose A Breed\" on the free tag lists the eight breeds with their pictures"
# Another candidate may come by itself before the click and take the free tag: then the tag
# says "Name Tag In Use", and a candidate is put out through the door until a tag is free.
menu_open=no
for attempt in 1 2 3 4; do
    shot=$(screenshot "3-tags-$attempt")
    free=
    tag_free_in "$shot" 1 && free=1
    [ -z "$free" ] && tag_free_in "$shot" 0 && free=0
    if [ -n "$free" ]; then
        kept=$((1 - free))
        kept_species=$(species_in "$shot" "$kept")
        before=$(window_shot "3-before-click-$attempt")
        read -r wx wy < <(in_window "$tag_x" "${tag_ys[free]}")
        slow_click "$wx" "$wy"
        # The menu grows from the tag's top-right corner (stage x 166); its items' pictures
        # lie at its left, so a column through them (x 200) crosses eight of them.
        if wait_until 10 menu_up 172; then
            menu_open=yes
            break
        fi
        # Not the menu: the warning that the tag is in use came, or nothing yet.
        if changed_from "$before"; then
            window_shot "3-name-tag-in-use-$attempt" >/dev/null
            type_keys Return
            sleep 1
        fi
        continue
    fi
    echo "both tags are in use: a candidate is put out through the door"
    check "a candidate went out through the centre's door" put_out_a_candidate
    tag_freed() {
        local s
        s=$(screenshot tag-shot)
        tag_free_in "$s" 0 || tag_free_in "$s" 1
    }
    wait_until 60 tag_freed || true
    screenshot "3-put-out-$attempt" >/dev/null
done
check "the breed menu opened on the free tag" [ "$menu_open" = yes ]
shot=$(screenshot 3-breed-menu)
read -r top bottom < <(menu_rows 172)
pictures=$(convert "$shot" -crop 1x$((bottom - top))+$((sx + 200))+$((y + top)) +repage txt:- |
    awk -v grey="$menu_grey" '{ face = index($0, grey) > 0 } !face && last { n++ } { last = face } END { print n + 0 }')
check "the menu lists eight breeds with a picture each ($pictures)" [ "$pictures" = 8 ]

echo "-- the user brings out a breed of the other species (beside a $kept_species)"
# The catalogue lists the dogs' folder before the cats': the first is a dog, the last a cat.
if [ "$kept_species" = dog ]; then pick=7; else pick=0; fi
slow_click 250 $((top + (bottom - top) * (2 * pick + 1) / 16))
filled() { ! tag_free_in "$(screenshot tag-shot)" "$free"; }
check "the free name tag came to show the chosen breed" wait_until 30 filled
sleep 1
shot=$(screenshot 4-second-candidate)
species=()
species[kept]=$kept_species
species[free]=$(species_in "$shot" "$free")
check "the chosen candidate is of the other species (a ${species[free]} beside a $kept_species)" \
    [ "${species[free]}" != "$kept_species" ]

# The dialog's fields, in the window's coordinates.
name_x=360 name_y=222 owner_x=360 owner_y=255
# Ctrl+A is the program's "Go to Adoption": a field is cleared key by key. Keys are held over
# a few frames, so that the window sees every one.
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
    check "the pledge came for $name" wait_until 30 changed_from "$named"
    sleep 0.5
    named=$(window_shot "$((step + 1))-pledge-$name")
    type_keys Return
    wait_until 30 changed_from "$named" || true
}

echo "-- \"Adopt Now\" asks for each candidate's name in turn"
before=$(window_shot 4-second-candidate-window)
read -r wx wy < <(in_window "$adopt_x" "$adopt_y")
slow_click "$wx" "$wy"
check "the naming dialog came" wait_until 30 changed_from "$before"
sleep 0.5
# The delivery comes as soon as the centre closes: the trace is read from here on.
back_from=$(log_lines)
for slot in 0 1; do
    step=$((5 + slot * 5))
    window_shot "$step-naming-${species[slot]}" >/dev/null
    if [ "${species[slot]}" = dog ]; then
        echo "-- for the dog: a typed \"a/b\" comes out \"ab\", a pasted one is refused"
        # The name field's picture, taken with the owner's field focused so that no caret shows.
        fill "$name_x" "$name_y" "a/b"
        slow_click "$owner_x" "$owner_y"
        convert "$(window_shot "$step-typed-a-slash-b")" -crop 200x24+$((name_x - 150))+$((name_y - 12)) \
            +repage "$scenario_out/typed-1.png"
        fill "$name_x" "$name_y" "ab"
        slow_click "$owner_x" "$owner_y"
        convert "$(window_shot "$step-typed-ab")" -crop 200x24+$((name_x - 150))+$((name_y - 12)) \
            +repage "$scenario_out/typed-2.png"
        check "the typed slash was swallowed: \"a/b\" shows as \"ab\"" \
            same_text "$scenario_out/typed-1.png" "$scenario_out/typed-2.png"
        # "a/b" pasted from the desktop's clipboard: pasted text reaches the dialog's check.
        printf 'a/b' >"$scenario_out/clipboard.txt"
        xclip -quiet -loops 2 -selection clipboard "$scenario_out/clipboard.txt" >/dev/null 2>&1 &
        scenario_track $!
        sleep 0.3
        fill "$name_x" "$name_y" ""
        xdotool key --delay 90 ctrl+v
        sleep 0.5
        named=$(window_shot "$((step + 1))-pasted-a-slash-b")
        type_keys Return
        check "the pasted \"a/b\" was refused with its message" wait_until 30 changed_from "$named"
        sleep 0.5
        refused=$(window_shot "$((step + 2))-pasted-refused")
        type_keys Return
        wait_until 30 changed_from "$refused" || true
        sleep 0.5
        adopt_as Rex Sam "$((step + 3))"
    else
        adopt_as Mimi Sam "$((step + 1))"
    fi
    sleep 0.5
done

echo "-- back in the playpen both arrive in the delivery basket"
# The shelf stands at the stage's (20, 20): its back wall between its planks (index 96)
# fills much of its spots, whatever pets walk before them.
in_playpen() {
    local wall
    wall=$(convert "$(stage_shot pen-probe)" -crop 200x150+160+40 +repage -fill white \
        -opaque "srgb(76,39,10)" -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)
    [ "$wall" -gt 2000 ]
}
check "the playpen came back with its shelf" wait_until 60 in_playpen
check "Rex's file was written" [ -f "$pets/Rex.pet" ]
check "Mimi's file was written" [ -f "$pets/Mimi.pet" ]
check "petfile check passes both" "$petfile" check "$pets/Rex.pet" "$pets/Mimi.pet"
rex=$("$petfile" dump "$pets/Rex.pet" | sed -n 's/^  unique id: //p' | head -1)
mimi=$("$petfile" dump "$pets/Mimi.pet" | sed -n 's/^  unique id: //p' | head -1)
# Delivered pets are put into the basket with the goal to stay in it at 100 (the candidates
# in the centre's basket prop want to stay there at 98).
in_basket() { tail -n +"$((back_from + 1))" "$log" | grep -q -E " pet $1 goal inBasket added at 100"; }
check "Rex arrived in the basket" wait_until 60 in_basket "$rex"
check "Mimi arrived in the basket" wait_until 10 in_basket "$mimi"
# The shot waits for a head over the rim: a pet sits low in the basket before it peeks out.
delivered_at=$(grep -n -E " goal inBasket added at 100" "$log" | tail -1 | cut -d: -f1)
peeking() { tail -n +"${delivered_at:-1}" "$log" | grep -q -E " state .* -> PeekFromBasket$"; }
wait_until 20 peeking || true
window_shot 15-rex-and-mimi-arriving-in-the-reedcrib-basket >/dev/null
check "the delivery basket came with no warning" \
    bash -c "! grep -q 'Reedcrib.*can.t be made\|basket.*missing' '$log'"
sleep 4

echo "-- the shelf's Exit ends the run"
# The first and last window row, under the exit button, where the window's column through
# the button differs from the picture given: the exit menu, when one is up.
exit_menu_rows() {
    local now
    now=$(window_shot exit-probe)
    convert "$1" "$now" -compose difference -composite -crop 1x160+"$exit_x"+$((exit_y + 30)) \
        +repage -colorspace gray -threshold 8% txt:- |
        awk -v top=$((exit_y + 30)) '/#FFFFFF|gray\(255\)/ { split($1, p, "[,:]"); r = top + p[2]; if (first == "") first = r; last = r }
            END { if (first != "" && last - first > 20) print first, last }'
}
exit_menu_up() { [ -n "$(exit_menu_rows "$1")" ]; }
before=$(window_shot 16-before-exit)
read -r wx wy < <(in_window "$exit_x" "$exit_y")
# The exit menu stands centred under the button: "Cleanup Playpen", a line, "Exit Kibo". A pet
# passing in front of the button takes the click itself, so a click that opened nothing is
# made again.
open_exit_menu() {
    local _
    for _ in 1 2 3; do
        slow_click "$wx" "$wy"
        wait_until 8 exit_menu_up "$before" && return 0
    done
    return 1
}
check "the exit menu opened" open_exit_menu
read -r top bottom < <(exit_menu_rows "$before")
window_shot 17-exit-menu >/dev/null
slow_click "$exit_x" $((bottom - 12))
code=0
for _ in $(seq 150); do
    kill -0 "$kibo" 2>/dev/null || break
    sleep 0.2
done
wait "$kibo" || code=$?
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]

echo "-- at the next start Rex ($rex) and Mimi ($mimi) come out by themselves"
mv "$log" "$scenario_out/kibo2-first.log"
: >"$log"
start_kibo
stage_shot 18-next-start >/dev/null
# A pet that waits behind the shut door comes through when the user opens it.
out_in_pen() {
    local state
    state=$(pet_state "$1")
    case "$state" in
    PreExitPetDoor | ExitPetDoor | "") return 1 ;;
    WaitBehindPetDoor)
        read -r wx wy < <(in_window $((shelf_door_x + 16)) $((shelf_door_y + 4)))
        slow_click "$wx" "$wy"
        sleep 1.5
        return 1
        ;;
    *) return 0 ;;
    esac
}
check "Rex came out" wait_until 90 out_in_pen "$rex"
check "Mimi came out" wait_until 90 out_in_pen "$mimi"
sleep 2
shot=$(window_shot 19-both-out)
check "the playpen opened, not the adoption centre" \
    [ "$(differing "$shot" "$scenario_out/1-adoption-centre-window.png")" -gt 20000 ]

echo "-- Rex, dragged onto the door, goes out"
check "Rex was carried onto the pet door and set off through it" drag_pet_to_door "$rex" 20
sleep 1
window_shot 20-rex-at-the-door >/dev/null
# Through the door the pet is gone from the playpen: the trace names it no more.
gone() {
    local lines
    lines=$(log_lines)
    sleep 3
    ! tail -n +"$((lines + 1))" "$log" | grep -q "pet $rex "
}
gone_soon() {
    local _
    for _ in $(seq 10); do gone && return 0; done
    return 1
}
check "Rex went out of the playpen" gone_soon
window_shot 21-rex-gone >/dev/null
# Mimi may walk out through the door by herself; the hand must not have taken her up.
check "the hand took up Rex, not Mimi" [ -z "$(pets_that_went 0 Held | grep -x "$mimi" || true)" ]

kill -TERM "$kibo"
code=0
wait "$kibo" || code=$?
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]

echo "-- on a program root without Reedcrib and Glimmerhop each is warned of once, the rest goes on"
# The build's root as links, but for the two modules; a first run of a user root of its own.
root=$scenario_out/root-without-two-props
rm -rf "$root" "$scenario_out/home-without"
cp -rs "$build/root" "$root"
rm "$root/Resource/Plunx/Reedcrib.toy" "$root/Resource/Plunx/Glimmerhop.toy"
mv "$log" "$scenario_out/kibo2-again.log"
: >"$log"
KIBO_ROOT=$root KIBO_HOME=$scenario_out/home-without/user KIBO_CONFIG=$scenario_out/home-without/config \
    start_kibo
check "a candidate came in through the door" \
    wait_until 90 eval '[ -n "$(pets_that_went 0 ExitPetDoor)" ]'
sleep 1
window_shot 22-centre-without-reedcrib-and-glimmerhop >/dev/null
props "$root" "$log"
kill -TERM "$kibo"
code=0
wait "$kibo" || code=$?
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]
mv "$log" "$scenario_out/kibo2-without-two-props.log"
rm -rf "$root"
scenario_end
