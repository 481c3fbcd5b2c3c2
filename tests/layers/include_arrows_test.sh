#!/usr/bin/env bash
# The layers' arrows, read off the includes: each folder may include only the folders listed for
# it (and itself), so that dependencies point one way and no circle can form.
#   ui/calculator -> ui/analysis, ui/finder, ui/shared, platform, core
#   ui/analysis, ui/finder -> ui/shared, core        cli, web, ui -> report -> core
# Every include of a project file counts, in quotes or angle brackets and however spaced; a path
# that climbs out of its folder ("../") is refused outright, since it would hide the layer.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

declare -A allowed=(
    [core]="core"
    [report]="report core"
    [cli]="cli report core"
    [web/bindings]="web/bindings report core"
    [platform]="platform"
    [ui/shared]="ui/shared report core"
    [ui/analysis]="ui/analysis ui/shared report core"
    [ui/finder]="ui/finder ui/shared report core"
    [ui/calculator]="ui/calculator ui/analysis ui/finder ui/shared platform report core"
)

status=0
for folder in "${!allowed[@]}"; do
    while IFS=: read -r file line include; do
        target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$include")
        if [[ $target == *../* ]]; then
            echo "$file:$line: \"$target\" climbs out of its folder"
            status=1
            continue
        fi
        layer=${target%/*}
        [[ $target =~ ^(core|report|cli|web|platform|ui|res)/ ]] || continue
        ok=false
        for permitted in ${allowed[$folder]}; do
            [ "$layer" = "$permitted" ] && ok=true
        done
        if ! $ok; then
            echo "$file:$line: $folder may not include \"$target\""
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$folder" \
                 --include='*.cpp' --include='*.h' || true)
done
[ $status = 0 ] && echo "every include follows the layers' arrows"
exit $status
