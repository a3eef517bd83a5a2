#!/usr/bin/env bash
# Shows the drawing sheet in a window on a virtual X display, takes a screenshot of the
# window and compares it pixel for pixel with the BMP the same run wrote.
# Needs xvfb, xdotool and imagemagick.
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"; kill "${xvfb:-0}" 2>/dev/null || true' EXIT
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display "$build/tools/drawsheet/drawsheet" "$work/sheet.bmp" --show 6 &
sheet=$!
for _ in $(seq 30); do
    window=$(DISPLAY=$display xdotool search --name "Kibo II drawing sheet" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
sleep 1
DISPLAY=$display import -window "$window" "$work/screen.png"
convert "$work/sheet.bmp" "$work/sheet.png"
differing=$(compare -metric AE "$work/sheet.png" "$work/screen.png" null: 2>&1 || true)
echo "pixels that differ between the BMP and the window: $differing"
wait "$sheet"
[ "$differing" = "0" ]
