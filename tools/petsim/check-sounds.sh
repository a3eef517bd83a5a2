#!/usr/bin/env bash
# Records the headless pet world through SDL's disk driver, paced at 30 ms a frame: a dog
# barking, growling, yelping and panting, then a cat purring. sox turns each raw recording
# into a wave and soundcheck measures it against the sounds petsim printed: each within
# 100 ms of its frame and at its level, and no gap of more than 60 ms in the purr.
#
#   tools/petsim/check-sounds.sh [BUILD_FOLDER]
set -euo pipefail

build=${1:-build}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for scenario in dog-sounds cat-purr; do
    echo "== $scenario"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$scenario.raw" \
        "$build/tools/petsim/petsim" --scenario "$here/scenarios/$scenario.txt" --audio \
        >"$work/$scenario.txt"
    sox -t raw -r 22050 -e signed -b 16 -c 2 "$work/$scenario.raw" "$work/$scenario.wav"
    "$build/tools/petsim/soundcheck" "$work/$scenario.wav" "$work/$scenario.txt" || status=1
done
exit $status
