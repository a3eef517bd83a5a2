#!/usr/bin/env bash
# The stage window as a user handles it, on a virtual X display: the still stage demo is
# screenshotted, enlarged to twice its size, covered by another window and uncovered. The
# enlarged window must show the same picture at twice the scale, and the uncovered window
# the same picture again, pixel for pixel. Needs xvfb, xdotool and imagemagick.
#   tools/scenarios/stage-window.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$(cd "${1:-build}" && pwd)
scenario_start "${2:-$(mktemp -d)}" 1600x1200
out=$scenario_out

"$build/tools/stagedemo/stagedemo" --still --sprites 5 --seconds 60 &
scenario_track $!
window=$(find_window '^Kibo II stage$' 10)
[ -n "$window" ] || { echo "stage-window: the stage demo's window never came" >&2; exit 1; }
sleep 1.5
screenshot 1-plain "$window" >/dev/null

xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1280 960
sleep 1
screenshot 2-doubled "$window" >/dev/null
convert "$out/1-plain.png" -scale 200% "$out/1-plain-doubled.png"
scaled=$(differing "$out/1-plain-doubled.png" "$out/2-doubled.png")
check "the doubled window shows the plain one scaled by two ($scaled pixels differ)" \
    [ "$scaled" = 0 ]

# A second stage window opens over the first and goes again.
"$build/tools/stagedemo/stagedemo" --still --sprites 0 --seconds 60 &
cover=$!
scenario_track "$cover"
sleep 2
kill "$cover"
wait "$cover" 2>/dev/null || true
sleep 1
screenshot 3-uncovered "$window" >/dev/null
uncovered=$(differing "$out/2-doubled.png" "$out/3-uncovered.png")
check "the uncovered window shows the same again ($uncovered pixels differ)" [ "$uncovered" = 0 ]
scenario_end
