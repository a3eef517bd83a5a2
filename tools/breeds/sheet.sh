#!/usr/bin/env bash
# Draws the template-only breeds, adult and young, on one contact sheet to judge by eye,
# three pets of each (seeds 1 to 3, for the markings that vary from pet to pet): the adult
# model text posed by renderpose from the side, three-quarters and the front, and the young
# as the viewer blends it (growth 0, loaded through the module, since a young text takes its
# colours from the adult). One row per breed and age, joined with ImageMagick.
# Usage: tools/breeds/sheet.sh OUT.png [BUILD]
set -euo pipefail
out="${1:?usage: sheet.sh OUT.png [BUILD]}"
source_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${2:-$source_root/build}" && pwd)"
renderpose="$build/tools/renderpose/renderpose"
viewer="$build/tools/viewer/viewer"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rows=()
while read -r module code species; do
    for age in adult young; do
        model="$source_root/breeds/$module/pack/CRD/${code^^}.crd"
        cells=()
        for seed in 1 2 3; do
            cell="$work/$module-$age-$seed.bmp"
            if [ "$age" = adult ]; then
                "$renderpose" "$model" "\\KboFiles\\$species\\$species.bhd" "$cell" \
                    --rotations 64,40,0 --seed "$seed" --root "$build/root" >/dev/null
            else
                "$viewer" --breed "$module" --growth 0 --seed "$seed" --action 11 --frames 1 \
                    --sheet "$cell" --root "$build/root" >/dev/null
            fi
            cells+=("$cell")
        done
        row="$work/$module-$age.png"
        convert "${cells[@]}" +append -gravity west -background white -splice 110x0 \
            -font "$font" -pointsize 16 -annotate +6+0 "$module $age" "$row"
        rows+=("$row")
    done
done <<'BREEDS'
Tuxling tx Cat
Cuivrette or Cat
Persan pr Cat
Calicot ca Cat
Siamois si Cat
Corniaud mt Dog
Bulldog bd Dog
Talloway tw Dog
BREEDS
convert "${rows[@]}" -background white -gravity west -append "$out"
echo "wrote $out"
