#!/usr/bin/env bash
# The dialogs around a pet's name and adoption as a user meets them, shown one by one by
# dialogshow on a virtual display: the two return confirmations and the run-away notice,
# each closed with Escape; renaming Rex to Mimi, another pet's name, is refused with its
# message and "Rexy" is taken; the care alert with ten pets on a tall screen and on a short
# one with large fonts; the pledge at both sizes; then the whole adoption sequence worked
# with the keyboard: Proceed, a typed "a/b" comes out "ab" (the slash is swallowed), the
# owner "Sam" is taken, and Adopt answers 1 with the name "ab".
# A screenshot of each. Needs xvfb, xdotool and imagemagick.
#   tools/scenarios/naming.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
kibo_scenario_start "$@"
show="$build/tools/dialogshow/dialogshow"

# Starts dialogshow with the arguments; its answer goes to $scenario_out/answer.txt.
start_dialog() {
    "$show" "$@" >"$scenario_out/answer.txt" &
    dialog=$!
    scenario_track "$dialog"
}

# Waits for the window named by the pattern, focuses it and takes its screenshot.
shoot() {
    local pattern=$1 name=$2
    window=$(wait_window "$pattern" 60)
    focus_window "$window"
    sleep 0.6
    shot=$(screenshot "$name" "$window")
}

# The screenshot shows more than a blank dialog: text and controls drawn in it.
drawn() {
    [ "$(colours_in "$1" "$(identify -format '%wx%h+0+0' "$1")")" -gt 4 ]
}

# Ends the dialog with a key and waits for dialogshow to finish.
finish_with() {
    type_keys "$1"
    wait "$dialog" || true
}

echo "-- the return and run-away dialogs"
for item in "return:^Return a Kibo$" "confirm:^Return a Kibo Confirmation$" \
    "runaway:^Runaway Kibo$"; do
    start_dialog "${item%%:*}"
    shoot "${item#*:}" "${item%%:*}"
    check "the ${item%%:*} dialog is drawn" drawn "$shot"
    finish_with Escape
done
check "Escape on the run-away notice answers 0" grep -q "^answer 0 " "$scenario_out/answer.txt"

echo "-- renaming Rex: another pet's name is refused, then Rexy is taken"
start_dialog rename
shoot '^Kibo II$' rename-1
type_keys ctrl+a
type_text "Mimi"
type_keys Return
shoot '^Please Choose Another Name$' rename-2-refused
check "the refusal is drawn" drawn "$shot"
type_keys Return
shoot '^Kibo II$' rename-3-again
type_keys ctrl+a
type_text "Rexy"
finish_with Return
check "Rexy was taken ($(cat "$scenario_out/answer.txt"))" \
    grep -q "^answer 1 name Rexy " "$scenario_out/answer.txt"

echo "-- the care alert with ten pets, tall screen and short screen with large fonts"
start_dialog care
shoot '^Kibo Care Alert!$' care-tall
read -r _ _ _ tall < <(window_geometry "$window")
finish_with Escape
start_dialog --large-fonts --work-area 700 care
shoot '^Kibo Care Alert!$' care-large-fonts
read -r _ _ _ short < <(window_geometry "$window")
finish_with Escape
check "with large fonts on 700 pixels the alert loses a row ($tall, then $short)" \
    [ $((tall - short)) -eq 110 ]

echo "-- the pledge at both sizes"
start_dialog pledge
shoot '^Adoption Pledge$' pledge
check "the pledge is drawn" drawn "$shot"
finish_with Escape
start_dialog --large-fonts --work-area 560 pledge-small
shoot '^Adoption Pledge$' pledge-smaller
finish_with Escape

echo "-- the adoption sequence with the keyboard"
start_dialog adopt
shoot '^Kibo Care Alert!$' adopt-1-care
type_keys Return
shoot '^Kibo II$' adopt-2-naming
type_keys ctrl+a
type_text "a/b"
type_keys Tab ctrl+a
type_text "Sam"
sleep 0.5
shot=$(screenshot adopt-3-named "$window")
type_keys Return
shoot '^Adoption Pledge$' adopt-4-pledge
finish_with Return
check "Adopt answered 1 with the name \"ab\" and the owner Sam ($(cat "$scenario_out/answer.txt"))" \
    grep -q "^answer 1 name ab owner Sam$" "$scenario_out/answer.txt"

scenario_end
