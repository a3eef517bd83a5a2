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
# shellcheck source=lib.sh
. "$here/lib.sh"
scenario_start "$out" 1024x768

previous=
while read -r breed signature; do
    for growth in 100 0; do
        age=adult
        [ "$growth" = 0 ] && age=young
        "$build/tools/viewer/viewer" --breed "$breed" --growth "$growth" --play 11 \
            --seconds 30 >"$out/$breed-$age.log" 2>&1 &
        viewer=$!
        scenario_track "$viewer"
        window=$(wait_window "Kibo II viewer") || { cat "$out/$breed-$age.log" >&2; exit 1; }
        focus_window "$window"
        sleep 1.2
        walk=$(screenshot "$breed-$age-walk" "$window")
        type_text "$signature"
        type_keys Return
        sleep 2
        signature_shot=$(screenshot "$breed-$age-signature" "$window")
        check "$breed ($age) moves from its walk to its signature" \
            eval '! same_picture "$walk" "$signature_shot"'
        if [ -n "$previous" ]; then
            check "$breed ($age) looks unlike the one before" eval '! same_picture "$previous" "$walk"'
        fi
        previous=$walk
        kill "$viewer" 2>/dev/null || true
        wait "$viewer" 2>/dev/null || true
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
scenario_end
