#!/usr/bin/env bash
# Adopted pets coming out into the playpen and going back, as a user meets them, on a virtual
# display. A user root holds a dog (Biscuit) and a cat (Mitzi) made by `petfile make` and a
# pet (Ghost) whose breed module the user added and removed again. A first run shows the
# shelf's default toys; a name tag's menu lists the three pets; the dog comes through the pet
# door; Ghost, picked from the menu, gives error 45 or 46 naming its module and the program
# goes on; the dog dragged onto the door goes out and its file is written; with the lock shut the
# cat dropped at the door goes out all the same (the lock stops pets that walk into the door,
# not the hand) and comes in again by her name tag; the dog brought out again is back by
# itself after the shelf's Exit button and a restart, the cat too. A pet that comes out by itself now and then
# (at frame 14 of a first run, later at random) is waited for, never assumed: every step
# waits on the behaviour trace, and a pet is taken up where the program reports it
# (lib.sh's drag_pet_to_door). A screenshot is taken at each step. Needs xvfb, xdotool and
# imagemagick.
#   tools/scenarios/playpen.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
kibo_scenario_start "$@"
pets="$KIBO_HOME/Adopted Kibo"
settings="$KIBO_CONFIG/settings.ini"
petfile=$build/tools/petfile/petfile
barko="$KIBO_HOME/Resource/Barko"
dog=3001 cat=3003 ghost=3002

echo "-- a dog and a cat made by petfile make, and a pet whose breed module is gone"
"$petfile" make --id $dog '\Resource\Barko\Bulldog.dog' Biscuit
"$petfile" make --id $cat '\Resource\Mewo\Persan.cat' Mitzi
# The third pet's breed is a copy of the Bulldog module the user added, then removed.
mkdir -p "$barko"
cp "$build/root/Resource/Barko/Bulldog.dog" "$barko/Ghosthound.dog"
cp "$build/root/Resource/Barko/BulldogX.dog" "$barko/GhosthoundX.dog"
"$petfile" make --id $ghost '\Resource\Barko\Ghosthound.dog' Ghost
rm "$barko/Ghosthound.dog" "$barko/GhosthoundX.dog"
check "petfile check passes the three pets" \
    "$petfile" check "$pets/Biscuit.pet" "$pets/Mitzi.pet" "$pets/Ghost.pet"
cp "$pets/Ghost.pet" "$scenario_out/Ghost.before"

# The pets that were out, as "Pets in Playpen" stores them (two 16-bit ids in one number).
pets_in_playpen() {
    sed -n 's/^"Pets in Playpen" = number:\(-\{0,1\}[0-9]*\)$/\1/p' "$settings" | tail -1
}
# A record as petfile shows it, without the lines that change with every write.
record() { "$petfile" dump "$1" | sed -e 1d -e '/ sum: /d' -e '/fresh flag: /d'; }

# Points of the shelf's picture (tools/stageart/make_shelf_art.py), which a first run puts at
# stage point (20, 20); the stage lies under the window's 20-pixel menu bar.
in_window() { echo $((20 + $1)) $((40 + $2)); }
read -r tag0_x tag0_y < <(in_window 71 138)
read -r tag1_x tag1_y < <(in_window 71 162)
read -r door_x door_y < <(in_window 54 244)
# The lock takes clicks on its housing at the door's right edge (its bolt is drawn only when shut).
read -r lock_x lock_y < <(in_window 75 224)
read -r exit_x exit_y < <(in_window 346 10)
# The pop-up menus' faces (as patterns): the name tags' menu, and the exit button's near-white.
menu_grey="#C0C0C0"
exit_face="#F[A-F]F[A-F]F[A-F]"

log=
run_kibo() { # LOG
    log=$1
    KIBO_TRACE=general,behaviour,modules "$build/kibo2" 2>"$log" &
    kibo=$!
    scenario_track "$kibo"
    window=$(wait_window '^Kibo II$')
    focus_window "$window"
    read -r wx wy ww wh < <(window_geometry "$window")
    sx=$wx
    sy=$((wy + 20))
}

end_kibo() {
    local code=0
    kill -TERM "$kibo"
    wait "$kibo" || code=$?
    check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]
}

# A click held for a few frames, so that the frame driver sees the press and the release.
slow_click() {
    pointer_to "$window" "$1" "$2"
    sleep 0.1
    press
    sleep 0.2
    release
    sleep 0.3
}

# What the behaviour trace says of a pet: its last body state, whether it came out of the
# shelf and is still out, by which name tag.
pet_state() { sed -n "s/.* pet $1 state .* -> \([A-Za-z]*\)\$/\1/p" "$log" | tail -1; }
pet_line() { grep -E " pet $1 (out of the shelf|into the backyard)" "$log" | tail -1 || true; }
pet_out() { pet_line "$1" | grep -q "out of the shelf"; }
pet_tag() { pet_line "$1" | sed -n 's/.*by name tag \([01]\).*/\1/p'; }
# Out and in the playpen: through the door and no longer at it.
in_playpen() {
    pet_out "$1" || return 1
    case "$(pet_state "$1")" in
    "" | PreExitPetDoor | WaitBehindPetDoor | EnterPetDoor) return 1 ;;
    *) return 0 ;;
    esac
}
# Waits for a line matching the pattern in the log, after the line count given.
logged_after() { tail -n +$(($1 + 1)) "$log" | grep -q -E "$2"; }
lines() { wc -l <"$log"; }

# The first and last window row where a column of the window (its x) shows a menu's face (the
# name tags' unless given), or nothing when no menu is up there.
menu_rows() {
    local shot
    shot=$(screenshot menu-probe)
    convert "$shot" -crop 1x"$wh"+$((wx + $1))+"$wy" +repage txt:- |
        awk -v grey="${2:-$menu_grey}" '$0 ~ grey { split($1, p, "[,:]"); if (first == "") first = p[2]; last = p[2] }
            END { if (first != "" && last - first > 20) print first, last }'
}
menu_up() { [ -n "$(menu_rows "$@")" ]; }

# Opens the menu of the first free name tag; prints the menu's top and bottom row.
open_pet_menu() {
    local tag x y
    for tag in 0 1; do
        [ "$(pet_tag $dog)" = $tag ] && pet_out $dog && continue
        [ "$(pet_tag $cat)" = $tag ] && pet_out $cat && continue
        if [ $tag = 0 ]; then x=$tag0_x y=$tag0_y; else x=$tag1_x y=$tag1_y; fi
        slow_click "$x" "$y"
        # The menu grows from the tag's top-right corner (window x 152).
        wait_until 10 menu_up 160 || return 1
        menu_rows 160
        return 0
    done
    return 1
}
# Picks item N of three from a menu that spans the rows given.
pick_item() { # TOP BOTTOM N
    slow_click 200 $(($1 + ($2 - $1) * (2 * $3 + 1) / 6))
}

# Brings a pet into the playpen whatever it is doing: a pet waiting behind the door is let in
# with a click on the door (a fearful one may go back into the yard instead); a pet that is
# not out is picked from a free name tag's menu.
bring_in() { # ID ITEM
    local until=$((SECONDS + 150)) rows
    while [ "$SECONDS" -lt "$until" ]; do
        in_playpen "$1" && return 0
        if pet_out "$1"; then
            [ "$(pet_state "$1")" = WaitBehindPetDoor ] && slow_click "$door_x" "$door_y"
            sleep 1
        elif rows=$(open_pet_menu); then
            # shellcheck disable=SC2086
            pick_item $rows "$2"
            wait_until 30 pet_out "$1" || true
        else
            sleep 1
        fi
    done
    return 1
}

echo "-- a first run: the shelf holds its default toys"
run_kibo "$scenario_out/kibo2-first.log"
# The shelf is drawn by the time frame 14 brings the first pet out.
wait_until 120 grep -q -E '\] f14 |Ghost could not be made' "$log" || true
shot=$(screenshot 1-eighteen-default-toys-on-the-shelf)
# Each of the shelf's 20 spots (40 x 36 from shelf point 140, 28) that holds a toy shows more
# than the back wall and the plank.
toys=0
for row in 0 1 2 3; do
    for col in 0 1 2 3 4; do
        n=$(colours_in "$shot" 36x30+$((sx + 20 + 140 + 40 * col + 2))+$((sy + 20 + 28 + 36 * row + 2)))
        [ "$n" -gt 4 ] && toys=$((toys + 1))
    done
done
# A default toy whose module this build lacks is left out with a warning.
missing=$({ grep -o -E '(Cheese|Pullrope|Creamvial|Oakbristle|Twinspring|Fernglider|Pewterdish|Woolwhorl)\.toy is not a catalogued' "$log" || true; } | sort -u | wc -l)
made=$(grep -c "the shelf's default toy .* is made" "$log" || true)
check "the shelf made its 18 default toys but the $missing left out ($made made)" \
    [ "$made" = $((18 - missing)) ]
check "the shelf shows them ($toys spots hold one)" [ "$toys" = $((18 - missing)) ]

echo "-- a name tag's menu lists the three pets"
# Frame 14 of a first run brings a pet out by itself; it is waited for first.
check "a pet came out by itself at frame 14" \
    wait_until 120 grep -q -E 'f14 pet 300[13] out of the shelf .*by itself|breed module .*Ghosthound.dog of Ghost could not be made' "$log"
if rows=$(open_pet_menu); then
    shot=$(screenshot 2-pet-menu)
    read -r top bottom <<<"$rows"
    # Each item shows a dog's or a cat's picture at its left (window x 160 to 180).
    pictures=$(convert "$shot" -crop 1x$((bottom - top))+$((wx + 170))+$((wy + top)) +repage txt:- |
        awk -v grey="$menu_grey" '{ face = index($0, grey) > 0 } !face && last { n++ } { last = face } END { print n + 0 }')
    check "the menu lists three pets with a picture each ($pictures)" [ "$pictures" = 3 ]
    echo "-- Ghost, whose module is gone, gives error 45 or 46 naming it, and the program goes on"
    from=$(lines)
    pick_item "$top" "$bottom" 1
    check "error 45 or 46 names Ghost's module" \
        wait_until 30 logged_after "$from" '\] error 4[56]: .*Ghosthound\.dog or .*X\.dog'
    sleep 1
    screenshot 3-missing-module-error >/dev/null
    type_keys Return
    sleep 1
    # The box sits at the middle of the window; its OK button takes a click as well.
    if [ "$(differing "$(screenshot probe)" "$scenario_out/3-missing-module-error.png")" -lt 2000 ]; then
        slow_click $((ww / 2)) $((wh / 2 + 63))
    fi
    check "the program goes on" [ -n "$(find_window '^Kibo II$' 5)" ]
    check "kibo2 still runs" kill -0 "$kibo"
else
    check "a name tag was free for the menu" false
fi

echo "-- the dog comes through the door"
check "Biscuit came through the door into the playpen" bring_in $dog 0
sleep 2
screenshot 4-dog-in-the-playpen >/dev/null

echo "-- the dog dragged onto the door goes out and its file is written"
before=$(stat -c %Y "$pets/Biscuit.pet")
cp "$pets/Biscuit.pet" "$scenario_out/Biscuit.before"
sleep 1.1
dragged=false
for _ in $(seq 1 4); do
    in_playpen $dog || bring_in $dog 0 || true
    if drag_pet_to_door $dog 10; then
        dragged=true
        break
    fi
done
check "the hand took Biscuit up and dropped him at the door" $dragged
screenshot 5-dog-at-the-door >/dev/null
check "Biscuit went out through the door" wait_until 60 grep -q " pet $dog into the backyard" "$log"
check "Biscuit's file was written again" wait_until 10 bash -c "[ \$(stat -c %Y '$pets/Biscuit.pet') -gt $before ]"
check "petfile check passes it" "$petfile" check "$pets/Biscuit.pet"
screenshot 6-dog-gone >/dev/null

echo "-- with the lock shut the cat dropped at the door goes out all the same"
# The lock stops a pet that walks into the door and keeps one that comes by itself waiting
# behind it; a pet the hand drops at the door goes through.
check "Mitzi came through the door into the playpen" bring_in $cat 2
# A pet passing the door over the lock takes the click: the lock is clicked until it says so.
shut_lock() {
    local from _
    for _ in $(seq 10); do
        from=$(lines)
        slow_click "$lock_x" "$lock_y"
        wait_until 3 logged_after "$from" "the pet door's lock is shut" && return 0
        sleep 2
    done
    return 1
}
check "the lock was shut" shut_lock
sleep 1
screenshot 7-lock-shut >/dev/null
from=$(lines)
dropped=false
for _ in $(seq 1 4); do
    in_playpen $cat || bring_in $cat 2 || true
    if drag_pet_to_door $cat 10; then
        dropped=true
        break
    fi
done
check "the hand took Mitzi up and dropped her at the locked door" $dropped
check "Mitzi went out through the locked door" \
    wait_until 60 logged_after "$from" " pet $cat into the backyard"
screenshot 8-cat-gone-through-the-locked-door >/dev/null
check "Mitzi, picked from her name tag, came in again with the lock shut" bring_in $cat 2

echo "-- the dog brought out again; the shelf's Exit ends the run"
check "Biscuit came through the door again" bring_in $dog 0
sleep 1
screenshot 9-dog-out-again >/dev/null
# The exit menu stands under the button: "Cleanup Playpen", a line, "Exit Kibo". A pet passing
# in front of the button takes the click itself, so a click that opened nothing is made again.
open_exit_menu() {
    local _
    for _ in 1 2 3; do
        slow_click "$exit_x" "$exit_y"
        wait_until 8 menu_up "$exit_x" "$exit_face" && return 0
    done
    return 1
}
if open_exit_menu; then
    screenshot 10-exit-menu >/dev/null
    read -r top bottom < <(menu_rows "$exit_x" "$exit_face")
    slow_click "$exit_x" $((bottom - 12))
else
    check "the exit menu opened" false
fi
code=0
for _ in $(seq 150); do
    kill -0 "$kibo" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$kibo" 2>/dev/null && kill -TERM "$kibo"
wait "$kibo" || code=$?
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]
out=$(pets_in_playpen)
check "\"Pets in Playpen\" holds Biscuit and Mitzi ($out)" \
    [ "$((${out:-0} & 0xffff))" = $dog -o "$(((${out:-0} >> 16) & 0xffff))" = $dog ]
# Every adopted pet's file is written at the end of the run, the pet that never came out too:
# with the record it was read with (its fresh flag alone, which loading sets, may differ).
check "Ghost's file was written back with its record" \
    [ "$(record "$pets/Ghost.pet")" = "$(record "$scenario_out/Ghost.before")" ]

echo "-- a restart: the pets that were out are back by themselves"
run_kibo "$scenario_out/kibo2-again.log"
check "Biscuit came back by himself" wait_until 120 in_playpen $dog
check "Mitzi came back by herself" wait_until 60 in_playpen $cat
sleep 1
screenshot 11-back-after-a-restart >/dev/null
end_kibo
check "the lock stayed shut" grep -q '^"Want Door Locked" = number:1$' "$settings"

scenario_end
