#!/usr/bin/env bash
# Shows each template-only breed in the viewer on a virtual display, loaded through its
# module (viewer --breed): it walks (action 11) and plays its signature (cat 1410, dog 1359,
# typed as a user would), adult and young; a screenshot of each, checked to differ from the
# one before, so that every breed appears and moves.
# Usage: tools/scenarios/breeds.sh OUT_FOLDER [BUILD]. Needs xvfb, xdotool and imagemagick.
set -euo pipefail
out=${1:?usage: breeds.sh OUT_FOLDER [BUILD]}
build=${2:-build}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scenario.sh
source "$here/scenario.sh"
mkdir -p "$out"
scenario_start_display

viewer=
stop_viewer() {
    [ -n "$viewer" ] && kill "$viewer" 2>/dev/null && wait "$viewer" 2>/dev/null || true
    viewer=
}
trap 'stop_viewer; scenario_stop' EXIT

failed=0
previous=
while read -r breed signature; do
    for growth in 100 0; do
        age=adult
        [ "$growth" = 0 ] && age=young
        "$build/tools/viewer/viewer" --breed "$breed" --growth "$growth" --play 11 \
            --seconds 30 >"$out/$breed-$age.log" 2>&1 &
        viewer=$!
        if ! scenario_find_window "Kibo II viewer"; then
            cat "$out/$breed-$age.log" >&2
            exit 1
        fi
        xdotool windowfocus "$SCENARIO_WINDOW" 2>/dev/null || true
        sleep 1.2
        scenario_shot "$out/$breed-$age-walk.png"
        xdotool type --delay 40 "$signature"
        xdotool key Return
        sleep 2
        scenario_shot "$out/$breed-$age-signature.png"
        echo "screenshots: $out/$breed-$age-walk.png $out/$breed-$age-signature.png"
        if scenario_same "$out/$breed-$age-walk.png" "$out/$breed-$age-signature.png"; then
            echo "breeds.sh: $breed ($age) did not move from its walk to its signature" >&2
            failed=1
        fi
        if [ -n "$previous" ] && scenario_same "$previous" "$out/$breed-$age-walk.png"; then
            echo "breeds.sh: $breed ($age) looks like the one before" >&2
            failed=1
        fi
        previous="$out/$breed-$age-walk.png"
        stop_viewer
    done
done <<'BREEDS'
Tuxling 1410
Cuivrette 1410
Persan 1410
Calicot 1410
Siamois 1410
Corniaud 1359
Bulldog 1359
Talloway 1359
BREEDS
exit $failed
