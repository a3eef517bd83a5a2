#!/usr/bin/env bash
# Runs the stage demo on a virtual X display and saves a screenshot of its window.
# Needs xvfb, xdotool and imagemagick.
#   tools/stagedemo/screenshot.sh [BUILD_FOLDER] [OUT.png]
set -euo pipefail
build=${1:-build}
out=${2:-stagedemo.png}
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display "$build/tools/stagedemo/stagedemo" --seconds 5 &
demo=$!
for _ in $(seq 30); do
    window=$(DISPLAY=$display xdotool search --name "Kibo II stage" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
sleep 2
DISPLAY=$display import -window "$window" "$out"
wait "$demo"
echo "screenshot: $out"
