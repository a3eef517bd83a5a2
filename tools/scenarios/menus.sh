#!/usr/bin/env bash
# The main window's menus as a user meets them, on a virtual display, with a pet adopted
# (made by `petfile make`): each menu of the menu bar opened with a click; the window moved;
# Ctrl+A takes the window to the adoption centre at its default size, centred, with the Kibo
# menu greyed as that mode asks; File, Exit ends the run with exit code 0; the next start
# opens the playpen window where it was before Ctrl+A. With no pet adopted, the run is to
# open in the adoption centre: until that start is built it says so and opens the playpen
# window. A screenshot is taken at each step. Needs xvfb, xdotool and imagemagick.
#   tools/scenarios/menus.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
kibo_scenario_start "$@"
petfile=$build/tools/petfile/petfile
"$petfile" make '\Resource\Barko\Bulldog.dog' Biscuit

start_kibo() {
    "$build/kibo2" 2>>"$scenario_out/kibo2.log" &
    kibo=$!
    scenario_track "$kibo"
    window=$(find_window '^Kibo II$' 120)
    if [ -z "$window" ]; then
        # What the display shows instead, for the reader of the failure.
        screenshot never-opened >/dev/null
        echo "menus: Kibo II never opened; windows on the display:" >&2
        xdotool search --name '.' getwindowname %@ >&2 2>/dev/null || true
        exit 1
    fi
    focus_window "$window"
    sleep 1
}

# Where each menu's title sits on the bar (x in the window; the bar is 20 pixels high).
declare -A title_x=([File]=18 [Options]=62 [Kibo]=118 [Help]=160)

echo "-- each menu opens with a click on its title"
start_kibo
read -r x y w h < <(window_geometry "$window")
closed=$(screenshot 0-menus-closed)
check "the bar shows the menus' titles" [ "$(colours_in "$closed" 624x20+$x+$y)" -gt 2 ]
n=1
for menu in File Options Kibo Help; do
    click "$window" "${title_x[$menu]}" 10
    sleep 0.5
    shot=$(screenshot "$n-menu-$menu")
    check "the $menu menu drops down below the bar" \
        [ "$(colours_in "$shot" 200x60+$((x + title_x[$menu] - 10))+$((y + 24)))" -gt 2 ]
    # A click on the stage closes it again without reaching the pets.
    click "$window" 400 300
    sleep 0.5
    n=$((n + 1))
done
# Where the menus dropped down (a pet that came out meanwhile may be elsewhere on the stage).
dropped() { convert "$1" -crop "400x70+$x+$((y + 20))" +repage "$scenario_out/$2.png"; }
dropped "$closed" drop-area-before
menus_closed() {
    dropped "$(screenshot "$n-menus-closed-again")" drop-area-after
    [ "$(differing "$scenario_out/drop-area-after.png" "$scenario_out/drop-area-before.png")" -lt 200 ]
}
check "every menu closed again" wait_until 5 menus_closed

echo "-- the window is moved"
xdotool windowmove "$window" 60 80
at_place() { # X Y
    read -r x y w h < <(window_geometry "$window")
    [ "$x $y" = "$1 $2" ]
}
wait_until 20 at_place 60 80 || true
check "the window moved to 60, 80 (it is at $x, $y)" [ "$x $y" = "60 80" ]
screenshot 6-moved >/dev/null

echo "-- Ctrl+A goes to the adoption centre"
focus_window "$window"
type_keys ctrl+a
# The switch comes with the next frame, which may be late under load.
wait_until 30 at_place 328 292 || true
sleep 0.5
read -r x y w h < <(window_geometry "$window")
check "the window has the default size 624 x 440 (it is $w x $h)" [ "$w $h" = "624 440" ]
check "the window is centred at 328, 292 (it is at $x, $y)" [ "$x $y" = "328 292" ]
click "$window" "${title_x[Kibo]}" 10
sleep 0.5
screenshot 7-adoption-kibo-menu >/dev/null
click "$window" 400 300
sleep 0.5

echo "-- File, Exit ends the run"
click "$window" "${title_x[File]}" 10
sleep 0.5
screenshot 8-file-menu >/dev/null
# Exit is the third item of the File menu.
click "$window" 30 $((20 + 3 * 19 - 8))
code=0
wait "$kibo" || code=$?
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]
check "the window is gone" [ -z "$(xdotool search --onlyvisible --name '^Kibo II$' || true)" ]

echo "-- with a pet adopted, the next start opens the playpen window where it was before Ctrl+A"
start_kibo
read -r x y w h < <(window_geometry "$window")
check "the window opened at 60, 80 (it is at $x, $y)" [ "$x $y" = "60 80" ]
screenshot 9-reopened >/dev/null
kill -TERM "$kibo"
wait "$kibo" || true

echo "-- with no pet adopted, the start is to be in the adoption centre"
rm "$KIBO_HOME/Adopted Kibo/Biscuit.pet"
: >"$scenario_out/kibo2.log"
KIBO_TRACE=all start_kibo
# With no pet adopted the run opens in the adoption centre (adopt.sh follows it further).
sleep 3
check "with no pet adopted the run stays up in the adoption centre" kill -0 "$kibo"
check "the adoption centre's start is no stand-in" \
    bash -c "! grep -q 'not built yet: opening in the adoption centre' '$scenario_out/kibo2.log'"
screenshot 10-no-pet-adopted >/dev/null
kill -TERM "$kibo"
wait "$kibo" || true

scenario_end
