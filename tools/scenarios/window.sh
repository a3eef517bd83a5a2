#!/usr/bin/env bash
# The playpen window as a user meets it, on a virtual display: with one adopted pet (made by
# `petfile make`, so that the program opens in the playpen) kibo2 opens "Kibo II" centred,
# its stage below the menu bar; another window covers it and a second kibo2 ends at once with
# exit code 0, bringing the first to the front; the window is moved; SIGTERM ends the run
# with exit code 0; the next start opens the window where it was left. A screenshot is taken
# at each step. Needs xvfb, xdotool and imagemagick.
#   tools/scenarios/window.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
kibo_scenario_start "$@"
# With no pet adopted the program would open in the adoption centre.
"$build/tools/petfile/petfile" make '\Resource\Barko\Bulldog.dog' Biscuit >/dev/null
red="srgb(192,48,48)"

start_kibo() {
    "$build/kibo2" &
    kibo=$!
    scenario_track "$kibo"
    window=$(find_window '^Kibo II$' 120)
    [ -n "$window" ] || { echo "window: Kibo II never opened" >&2; exit 1; }
    # What a window manager does for a window that maps.
    focus_window "$window"
    sleep 1
}

# Ends the run with SIGTERM; its exit code goes in $code.
end_kibo() {
    code=0
    kill -TERM "$kibo"
    wait "$kibo" || code=$?
}

echo "-- a user root with one adopted pet: Kibo II opens centred"
start_kibo
read -r x y w h < <(window_geometry "$window")
check "the window is 624 x 440 (420 of stage under a 20-pixel bar)" [ "$w $h" = "624 440" ]
check "the window is centred on the 1280 x 1024 screen at 328, 292 (it is at $x, $y)" \
    [ "$x $y" = "328 292" ]
shot=$(screenshot 1-opened)
check "the bar above the stage shows the menus" [ "$(colours_in "$shot" 624x20+328+292)" -gt 2 ]
check "the stage shows the wallpaper" [ "$(colours_in "$shot" 624x420+328+312)" -gt 2 ]

echo "-- a window covers it; a second kibo2 brings the first to the front and ends"
convert -size 400x300 "xc:$red" "$scenario_out/cover.png"
display -geometry +300+280 -title cover "$scenario_out/cover.png" &
scenario_track $!
check "the cover window opened" [ -n "$(find_window '^cover$' 10)" ]
sleep 0.5
shot=$(screenshot 2-covered)
check "the cover lies over the playpen" [ "$(pixel "$shot" 500 400)" = "$red" ]
second=0
started=$(date +%s)
"$build/kibo2" || second=$?
check "the second kibo2 ended with exit code 0 (it gave $second)" [ "$second" = 0 ]
check "the second kibo2 ended within 10 seconds" [ $(($(date +%s) - started)) -le 10 ]
sleep 0.5
shot=$(screenshot 3-to-the-front)
check "the playpen came to the front, over the cover" [ "$(pixel "$shot" 500 400)" != "$red" ]
check "the cover is still there beside it" [ "$(pixel "$shot" 310 290)" = "$red" ]

echo "-- the window is moved"
xdotool windowmove "$window" 100 120
sleep 1
read -r x y w h < <(window_geometry "$window")
check "the window moved to 100, 120 (it is at $x, $y)" [ "$x $y" = "100 120" ]
shot=$(screenshot 4-moved)
check "the stage shows the wallpaper at the new place" \
    [ "$(colours_in "$shot" 624x420+100+140)" -gt 2 ]

echo "-- SIGTERM ends the run with exit code 0"
end_kibo
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]
shot=$(screenshot 5-ended)
check "the window is gone" [ -z "$(xdotool search --onlyvisible --name '^Kibo II$' || true)" ]
check "the playpen's place was saved" grep -q '"Playpen Rect"' "$KIBO_CONFIG/settings.ini"

echo "-- the next start opens the window where it was left"
start_kibo
read -r x y w h < <(window_geometry "$window")
check "the window opened at 100, 120 (it is at $x, $y), 624 x 440" [ "$x $y $w $h" = "100 120 624 440" ]
shot=$(screenshot 6-reopened)
check "the stage shows the wallpaper" [ "$(colours_in "$shot" 624x420+100+140)" -gt 2 ]
end_kibo
check "kibo2 ended with exit code 0 again (it gave $code)" [ "$code" = 0 ]

scenario_end
