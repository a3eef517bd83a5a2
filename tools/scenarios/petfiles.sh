#!/usr/bin/env bash
# Adopted pets' files as a user meets them, on a virtual display: a user root holds two
# pets made by `petfile make` and a damaged pet file. kibo2 reports the damaged file once,
# naming it, then runs; at the end of the run the two good files are written again and
# pass `petfile check`, and the damaged file is left exactly as it was. Needs xvfb, xdotool
# and imagemagick.
#   tools/scenarios/petfiles.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
kibo_scenario_start "$@"
pets="$KIBO_HOME/Adopted Kibo"
petfile=$build/tools/petfile/petfile
caption='^Error Loading Adopted Kibo$'

echo "-- two pets made by petfile make and a damaged file"
"$petfile" make '\Resource\Barko\Bulldog.dog' Biscuit
"$petfile" make '\Resource\Mewo\Persan.cat' Mitzi
head -c 20000 "$pets/Biscuit.pet" >"$pets/Torn.pet"
cp "$pets/Torn.pet" "$scenario_out/Torn.before"
touch -d '2001-02-03 04:05:06' "$pets/Biscuit.pet" "$pets/Mitzi.pet" "$pets/Torn.pet"
check "petfile check passes the two pets" "$petfile" check "$pets/Biscuit.pet" "$pets/Mitzi.pet"
check "petfile check refuses the damaged one with error 9" \
    grep -q 'Torn.pet: error 9' <(! "$petfile" check "$pets/Torn.pet")

echo "-- kibo2 reports the damaged file once, naming it"
"$build/kibo2" 2>"$scenario_out/kibo2.log" &
kibo=$!
scenario_track "$kibo"
box=$(find_window "$caption" 120)
check "a box reports the damaged file" [ -n "$box" ]
sleep 0.5
shot=$(screenshot 1-damaged-file-reported)
[ -n "$box" ] && { focus_window "$box"; xdotool key Return; }
window=$(find_window '^Kibo II$' 120)
[ -n "$window" ] || { cat "$scenario_out/kibo2.log" >&2; echo "petfiles: Kibo II never opened" >&2; exit 1; }
focus_window "$window"
sleep 2
check "no second box came (the damaged file is reported once)" [ -z "$(find_window "$caption" 1)" ]
shot=$(screenshot 2-running)
check "the playpen shows its stage" [ "$(colours_in "$shot" 624x420+328+312)" -gt 2 ]

echo "-- the run ends: the good files are written again, the damaged one is untouched"
code=0
kill -TERM "$kibo"
wait "$kibo" || code=$?
check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]
for pet in Biscuit Mitzi; do
    check "$pet.pet was written again" [ "$(stat -c %Y "$pets/$pet.pet")" -gt "$(date -d '2001-02-04' +%s)" ]
done
check "petfile check passes both written files" "$petfile" check "$pets/Biscuit.pet" "$pets/Mitzi.pet"
check "the damaged file is byte for byte as it was" cmp "$pets/Torn.pet" "$scenario_out/Torn.before"
check "the damaged file kept its time" [ "$(stat -c %Y "$pets/Torn.pet")" -lt "$(date -d '2001-02-04' +%s)" ]
check "no temporary file is left" [ "$(ls -A "$pets" | wc -l)" = 3 ]

scenario_end
