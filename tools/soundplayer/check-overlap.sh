#!/usr/bin/env bash
# Records the sound player's two queued waves through SDL's disk driver and measures the
# file with sox: the second wave (660 Hz) must start 0.9 s before the first (440 Hz)
# ends, and each must have the level and pan its effects ask for.
#
#   tools/soundplayer/check-overlap.sh [build/tools/soundplayer/soundplayer]
set -euo pipefail

player=${1:-build/tools/soundplayer/soundplayer}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" "$player" 2>/dev/null
sox -t raw -r 22050 -e signed -b 16 -c 2 "$work/out.raw" "$work/out.wav"

# First and last time (seconds) that a band of the mix is above half its peak: the
# filter is linear-phase, so a sound's edges cross half its level where they lie.
span() {
    sox "$work/out.wav" -t dat - sinc -a 100 -t 50 "$1" |
        awk '!/^;/ { a = $2 < 0 ? -$2 : $2; b = $3 < 0 ? -$3 : $3; v = a > b ? a : b;
                     n++; t[n] = $1; x[n] = v; if (v > peak) peak = v }
             END { for (i = 1; i <= n; i++) if (x[i] > peak / 2) { if (first == "") first = t[i];
                                                                   last = t[i] }
                   print first, last }'
}
# Peaks of the left and right channels between two times.
peaks() {
    sox "$work/out.wav" -t dat - trim "$1" "=$2" |
        awk '!/^;/ { a = $2 < 0 ? -$2 : $2; b = $3 < 0 ? -$3 : $3;
                     if (a > l) l = a; if (b > r) r = b }
             END { printf "%.4f %.4f\n", l, r }'
}

read -r firstStart firstEnd < <(span 380-500)
read -r secondStart secondEnd < <(span 600-720)
overlap=$(awk -v e="$firstEnd" -v s="$secondStart" 'BEGIN { printf "%.3f", e - s }')
read -r firstLeft firstRight < <(peaks "$(awk -v t="$firstStart" 'BEGIN { print t + 0.1 }')" \
    "$(awk -v t="$secondStart" 'BEGIN { print t - 0.05 }')")
read -r secondLeft secondRight < <(peaks "$(awk -v t="$firstEnd" 'BEGIN { print t + 0.05 }')" \
    "$(awk -v t="$secondEnd" 'BEGIN { print t - 0.1 }')")

echo "440 Hz: ${firstStart}s to ${firstEnd}s, peaks left $firstLeft right $firstRight"
echo "660 Hz: ${secondStart}s to ${secondEnd}s, peaks left $secondLeft right $secondRight"
echo "overlap: ${overlap}s"

# Expected: the sines are at 0.5 of full scale. 440 Hz: volume 0 dB, pan -12.5 dB on the
# right. 660 Hz: volume -10 dB, pan -12.5 dB on the left.
awk -v o="$overlap" -v fl="$firstLeft" -v fr="$firstRight" -v sl="$secondLeft" \
    -v sr="$secondRight" 'function near(x, want) { return x > want * 0.97 && x < want * 1.03 }
    BEGIN {
        ok = o > 0.85 && o < 0.95 && near(fl, 0.5) && near(fr, 0.5 * 0.2371) &&
             near(sl, 0.5 * 0.3162 * 0.2371) && near(sr, 0.5 * 0.3162)
        print ok ? "as expected" : "NOT as expected"
        exit ok ? 0 : 1
    }'
