#!/usr/bin/env bash
# Adopted pets coming out into the playpen as a user meets them, on a virtual display: a
# user root holds a dog and a cat made by `petfile make` and a pet whose breed module has
# gone. On a first run a pet comes out of the shelf by itself (at frame 14) and, when it
# waits behind the pet door, a click on the door lets it in; the pet whose module is missing
# never stops the program. At the end of the run "Pets in Playpen" holds the pets that were
# out, and after a restart they are back by themselves (frame 1), while every pet's file is
# written again with its record. Needs xvfb, xdotool and imagemagick.
#   tools/scenarios/playpen.sh [BUILD_FOLDER] [OUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$(cd "${1:-build}" && pwd)
scenario_start "${2:-$(mktemp -d)}" 1280x1024

rm -rf "$scenario_out/home"
export KIBO_HOME=$scenario_out/home/user KIBO_CONFIG=$scenario_out/home/config
pets="$KIBO_HOME/Adopted Kibo"
settings="$KIBO_CONFIG/settings.ini"
petfile=$build/tools/petfile/petfile
barko="$KIBO_HOME/Resource/Barko"

echo "-- a dog and a cat made by petfile make, and a pet whose breed module is gone"
"$petfile" make --id 3001 '\Resource\Barko\Bulldog.dog' Biscuit
"$petfile" make --id 3002 '\Resource\Mewo\Persan.cat' Mitzi
# The third pet's breed is a copy of the Bulldog module the user added, then removed.
mkdir -p "$barko"
cp "$build/root/Resource/Barko/Bulldog.dog" "$barko/Ghosthound.dog"
cp "$build/root/Resource/Barko/BulldogX.dog" "$barko/GhosthoundX.dog"
"$petfile" make --id 3003 '\Resource\Barko\Ghosthound.dog' Ghost
rm "$barko/Ghosthound.dog" "$barko/GhosthoundX.dog"
check "petfile check passes the three pets" \
    "$petfile" check "$pets/Biscuit.pet" "$pets/Mitzi.pet" "$pets/Ghost.pet"
cp "$pets/Ghost.pet" "$scenario_out/Ghost.before"

# The pets that were out, as "Pets in Playpen" stores them (two 16-bit ids in one number).
pets_in_playpen() {
    sed -n 's/^"Pets in Playpen" = number:\(-\{0,1\}[0-9]*\)$/\1/p' "$settings" | tail -1
}

# The pet door's right-hand side below its lock, at point 70, 248 of the shelf's picture (the
# waiting pet stands before its left-hand side), which a first run puts at stage point 20, 20
# (the stage lies under the window's 20-pixel menu bar).
door_x=$((20 + 70))
door_y=$((20 + 20 + 248))

# The state a pet is in as the behaviour trace last named it.
pet_state() { # LOG ID
    sed -n "s/.* pet $2 state .* -> \([A-Za-z]*\)\$/\1/p" "$1" | tail -1
}

# A click held for a few frames, so that the frame driver sees the press and the release.
slow_click() {
    pointer_to "$window" "$1" "$2"
    sleep 0.1
    press
    sleep 0.15
    release
}

run_kibo() { # LOG
    KIBO_TRACE=behaviour,modules "$build/kibo2" 2>"$1" &
    kibo=$!
    scenario_track "$kibo"
    window=$(find_window '^Kibo II$' 120)
    [ -n "$window" ] || { cat "$1" >&2; echo "playpen: Kibo II never opened" >&2; exit 1; }
    focus_window "$window"
}

end_kibo() {
    local code=0
    kill -TERM "$kibo"
    wait "$kibo" || code=$?
    check "kibo2 ended with exit code 0 (it gave $code)" [ "$code" = 0 ]
}

echo "-- a first run: a pet comes out of the shelf by itself"
run_kibo "$scenario_out/kibo2-first.log"
# Frame 14 forces the first pet out; a missing breed only leaves a trace line, and the
# next pet is tried 420 to 826 frames later, or at the latest 1680 frames on.
for _ in $(seq 1 120); do
    grep -q 'pet 300[12] ' "$scenario_out/kibo2-first.log" && break
    sleep 1
done
shot=$(screenshot 1-a-pet-came-out)
check "a pet made from its breed came out by itself" \
    grep -q 'pet 300[12] ' "$scenario_out/kibo2-first.log"
came=$(sed -n 's/.* pet \(300[12]\) .*/\1/p' "$scenario_out/kibo2-first.log" | head -1)

echo "-- a click on the pet door lets it in"
# A pet that waits behind the door comes through when the user opens it, though a fearful
# one may hold back a while: the door is opened again each time it has shut.
in_playpen() {
    local state
    state=$(pet_state "$scenario_out/kibo2-first.log" "$came")
    case "$state" in
    PreExitPetDoor | ExitPetDoor | "") return 1 ;;
    WaitBehindPetDoor)
        slow_click "$door_x" "$door_y"
        sleep 1.5
        return 1
        ;;
    *) return 0 ;;
    esac
}
screenshot 2-waiting-at-the-door >/dev/null
let_in() {
    local until=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$until" ]; do
        in_playpen && return 0
        sleep 0.2
    done
    return 1
}
check "pet $came came through the door into the playpen" let_in
sleep 1
screenshot 3-in-the-playpen >/dev/null
check "the program goes on (its window is still there)" [ -n "$(find_window '^Kibo II$' 1)" ]
check "the playpen shows its stage" [ "$(colours_in "$shot" 624x420+328+312)" -gt 2 ]
if grep -q 'Ghosthound.dog' "$scenario_out/kibo2-first.log"; then
    check "the pet whose module is gone only named its module" \
        grep -q 'breed module .*Ghosthound.dog of Ghost could not be made' \
        "$scenario_out/kibo2-first.log"
fi
end_kibo
out=$(pets_in_playpen)
first=$((${out:-0} & 0xffff))
check "\"Pets in Playpen\" holds the pet that was out ($out)" \
    [ "$first" = 3001 -o "$first" = 3002 ]
# Every adopted pet's file is written at the end of the run, the pet that never came out too:
# with the record it was read with (its fresh flag alone, which loading sets, may differ).
record() { "$petfile" dump "$1" | sed -e 1d -e '/ sum: /d' -e '/fresh flag: /d'; }
check "the pet whose module is gone has its file written back with its record" \
    [ "$(record "$pets/Ghost.pet")" = "$(record "$scenario_out/Ghost.before")" ]

echo "-- a restart: the pet that was out is back by itself at once"
run_kibo "$scenario_out/kibo2-again.log"
for _ in $(seq 1 30); do
    grep -q "pet $first " "$scenario_out/kibo2-again.log" && break
    sleep 1
done
shot=$(screenshot 4-back-after-a-restart)
check "pet $first came back after the restart" grep -q "pet $first " "$scenario_out/kibo2-again.log"
end_kibo
check "\"Pets in Playpen\" still holds it" [ "$(($(pets_in_playpen) & 0xffff))" = "$first" ]

scenario_end
