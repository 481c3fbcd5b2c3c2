#!/usr/bin/env bash
# The layers' arrows, read off the includes: each folder may include only the folders listed for
# it (and itself), so that dependencies point one way and no circle can form.
#   ui/calculator -> ui/analysis, ui/finder, ui/shared, platform, core
#   ui/analysis, ui/finder -> ui/shared, core        cli, web -> report -> core
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

declare -A allowed=(
    [core]="core"
    [report]="report core"
    [cli]="cli report core"
    [web/bindings]="web/bindings report core"
    [platform]="platform"
    [ui/shared]="ui/shared core"
    [ui/analysis]="ui/analysis ui/shared core"
    [ui/finder]="ui/finder ui/shared core"
    [ui/calculator]="ui/calculator ui/analysis ui/finder ui/shared platform core"
)

status=0
for folder in "${!allowed[@]}"; do
    while IFS=: read -r file line include; do
        target=${include#*\"}
        target=${target%\"*}
        layer=${target%/*}
        ok=false
        for permitted in ${allowed[$folder]}; do
            [ "$layer" = "$permitted" ] && ok=true
        done
        if ! $ok; then
            echo "$file:$line: $folder may not include \"$target\""
            status=1
        fi
    done < <(grep -rnE '^#include "[a-z_]+/' "$folder" --include='*.cpp' --include='*.h' || true)
done
[ $status = 0 ] && echo "every include follows the layers' arrows"
exit $status
