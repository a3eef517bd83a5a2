#!/usr/bin/env bash
# Draws the contact sheets of one family of a species' solo actions, as the pet plays them
# (each from the stand, its transitions included), from the four facings the program shows
# most (rotations 0, 32, 64 and 128) and young and adult (growth 0 and 100):
#
#   tools/viewer/family-sheets.sh dog|cat FAMILY OUTDIR [--every N] [--per-sheet N] [--build DIR]
#
# FAMILY is 1 to 6 as SPECIES.solo numbers them; family 1 draws the transitions. A sheet
# holds --per-sheet actions (default 10), a row or more each; the pictures are written as
# OUTDIR/SPECIES-fFAMILY-pPART-rROTATION-gGROWTH.bmp, and as .png beside them when
# ImageMagick's convert is there.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
species=${1:?species}
family=${2:?family}
out=${3:?output folder}
shift 3
every=2
per=10
build="$here/build"
while [ $# -gt 0 ]; do
    case "$1" in
    --every) every=$2; shift 2 ;;
    --per-sheet) per=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "family-sheets: unknown option $1" >&2; exit 2 ;;
    esac
done
case "$species" in dog | cat) ;; *) echo "family-sheets: dog or cat" >&2; exit 2 ;; esac

if [ "$family" = 1 ]; then
    # The transitions, as the assembled source lists them.
    ids=$(awk '$1 == "action" && / transition 1/ { print $2 }' "$build/content/$species.scp.txt")
else
    ids=$(awk -v f="$family" '$1 ~ /^[0-9]+$/ && $2 == f { print $1 }' \
        "$here/content/scripts/$species.solo")
fi
[ -n "$ids" ] || { echo "family-sheets: no actions in family $family" >&2; exit 1; }

mkdir -p "$out"
mapfile -t list < <(printf '%s\n' $ids)
part=0
for ((i = 0; i < ${#list[@]}; i += per)); do
    chunk=$(IFS=,; echo "${list[*]:i:per}")
    for rotation in 0 32 64 128; do
        for growth in 0 100; do
            sheet="$out/$species-f$family-p$part-r$rotation-g$growth.bmp"
            "$build/tools/viewer/viewer" --species "$species" --action "$chunk" \
                --sheet "$sheet" --every "$every" --frames 90 --columns 12 \
                --rotation "$rotation" --growth "$growth" >/dev/null
            if command -v convert >/dev/null; then
                convert "$sheet" "${sheet%.bmp}.png"
            fi
        done
    done
    part=$((part + 1))
done
echo "family-sheets: $species family $family: ${#list[@]} actions in $part sheet(s) per view, in $out"
