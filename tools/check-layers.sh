#!/usr/bin/env bash
# Checks that the source folders include only the layers below them: platform, engine,
# creature, orbo, then pet and playpen (which call each other), then shell; the breed
# modules sit on top and reach the shell only through the program's globals.
# Usage: tools/check-layers.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"

declare -A forbidden=(
    [platform]="engine creature orbo pet playpen shell breeds"
    [engine]="creature orbo pet playpen shell breeds"
    [creature]="orbo pet playpen shell breeds"
    [orbo]="pet playpen shell breeds"
    [pet]="shell breeds"
    [playpen]="shell breeds"
    [shell]="breeds"
    [breeds]="shell"
)

status=0
for layer in "${!forbidden[@]}"; do
    [ -d "$layer" ] || continue
    for above in ${forbidden[$layer]}; do
        if hits=$(grep -rn --include='*.h' --include='*.cpp' "#include \"$above/" "$layer"); then
            echo "$layer/ must not include $above/:"
            echo "$hits"
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "layers run one way"
exit $status
