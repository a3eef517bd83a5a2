#!/usr/bin/env bash
# Checks that the source folders include only the layers below them: platform, engine,
# creature, orbo, then pet and playpen (which call each other), then shell.
# Usage: tools/check-layers.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"

declare -A forbidden=(
    [platform]="engine creature orbo pet playpen shell"
    [engine]="creature orbo pet playpen shell"
    [creature]="orbo pet playpen shell"
    [orbo]="pet playpen shell"
    [pet]="shell"
    [playpen]="shell"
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
