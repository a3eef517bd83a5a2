#!/usr/bin/env bash
# Runs the viewer on a virtual X display, has it walk and then sit by typing the actions'
# ids as a user would, and saves screenshots of the whole display along the way.
# Needs xvfb, xdotool and imagemagick.
#   tools/viewer/screenshot.sh OUT_FOLDER [BUILD_FOLDER] [dog|cat]
set -euo pipefail
out=${1:?usage: screenshot.sh OUT_FOLDER [BUILD_FOLDER] [dog|cat]}
build=${2:-build}
species=${3:-dog}
case $species in
dog) walk=11 sit=2 ;;
cat) walk=11 sit=146 ;;
*) echo "screenshot.sh: no species $species" >&2; exit 2 ;;
esac
mkdir -p "$out"
display=:$((70 + RANDOM % 19))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
viewer=
cleanup() {
    [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
"$build/tools/viewer/viewer" --species "$species" --seconds 60 &
viewer=$!
window=
for _ in $(seq 50); do
    window=$(xdotool search --name "Kibo II viewer" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "screenshot.sh: the viewer's window never came" >&2; exit 1; }
xdotool windowfocus "$window" 2>/dev/null || true
shot() {
    import -window root "$out/$1.png"
    echo "screenshot: $out/$1.png"
}
choose() {
    xdotool type --delay 50 "$1"
    xdotool key Return
}
sleep 1.5
shot 01-start
choose "$walk"
for i in 1 2 3; do
    sleep 0.7
    shot "02-walk-$i"
done
choose "$sit"
for i in 1 2 3 4; do
    sleep 0.8
    shot "03-sit-$i"
done
xdotool key bracketleft bracketleft bracketleft bracketleft bracketleft
sleep 1
shot 04-young
xdotool key g c c c
sleep 1
shot 05-painted
xdotool key Escape
wait "$viewer" || true
viewer=
