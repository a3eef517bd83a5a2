#!/usr/bin/env bash
# The stage window as a user handles it, on a virtual X display: the still stage demo is
# screenshotted, enlarged to twice its size, covered by another window and uncovered. The
# enlarged window must show the same picture at twice the scale, and the uncovered window
# the same picture again, pixel for pixel. Needs xvfb, xdotool and imagemagick.
#   tools/scenarios/stage-window.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
build=${1:-build}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
displayfile=$(mktemp)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -f "$displayfile"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.05
done
export DISPLAY=:$(head -1 "$displayfile")

find_window() {
    local window=
    for _ in $(seq 50); do
        window=$(xdotool search --name "Kibo II stage" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.2
    done
    echo "$window"
}
differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

"$build/tools/stagedemo/stagedemo" --still --sprites 5 --seconds 60 &
pids=("$!" "${pids[@]}")
window=$(find_window)
[ -n "$window" ] || { echo "stage-window: the stage demo's window never came" >&2; exit 1; }
sleep 1.5
import -window "$window" "$out/1-plain.png"

xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1280 960
sleep 1
import -window "$window" "$out/2-doubled.png"
convert "$out/1-plain.png" -scale 200% "$out/1-plain-doubled.png"
scaled=$(differing "$out/1-plain-doubled.png" "$out/2-doubled.png")
echo "pixels that differ between the doubled window and the plain one scaled: $scaled"

# A second stage window opens over the first and goes again.
"$build/tools/stagedemo/stagedemo" --still --sprites 0 --seconds 60 &
cover=$!
pids=("$cover" "${pids[@]}")
sleep 2
kill "$cover"
wait "$cover" 2>/dev/null || true
sleep 1
import -window "$window" "$out/3-uncovered.png"
uncovered=$(differing "$out/2-doubled.png" "$out/3-uncovered.png")
echo "pixels that differ after the window was covered and uncovered: $uncovered"
echo "screenshots: $out"
[ "$scaled" = "0" ] && [ "$uncovered" = "0" ]
