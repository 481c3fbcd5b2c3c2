#!/usr/bin/env bash
# Regenerates docs/screenshot.png, docs/analysis.png and docs/finder.png: the calculator under a
# private Xvfb with a window manager, the worked design typed in (8 MHz, REFDV 0, SYNR 2, Medium,
# E24) and calculated; then Ctrl+L opens the Loop Analysis window beside it and both windows are
# taken together; last the register finder on a display of its own.
# Last, docs/web.png: the page (make web) with the same design, in headless Chromium.
# Needs: xvfb openbox xdotool imagemagick (apt-get install --no-install-recommends ...).
# `scripts/screenshot.sh --web` takes only the page's picture.
set -euo pipefail
cd "$(dirname "$0")/.."
web_shot() {
    node web/tools/screenshot.mjs --site build-web/site --out "${WEB_SCREENSHOT:-docs/web.png}"
}
if [ "${1:-}" = "--web" ]; then
    web_shot
    exit 0
fi
program=${1:-build/ui/torvo-pll-filter}
out=${2:-docs/screenshot.png}
analysis_out=${3:-docs/analysis.png}
finder_out=${FINDER_SCREENSHOT:-docs/finder.png}
first_display=${SCREENSHOT_DISPLAY:-97}

pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT

# A private Xvfb with a window manager and the calculator on it; sets DISPLAY and `window`.
# Arguments: the display number, the screen's size, then any further Xvfb options.
start_calculator() {
    local display=:$1 size=$2
    shift 2
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp "$@" &
    pids+=($!)
    export DISPLAY=$display
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
    "$program" &
    pids+=($!)
    window=$(xdotool search --sync --name "Torvo PLL Filter Calculator")
}

# Black root window, so that trimming the screen leaves just the two windows.
start_calculator "$first_display" 1760x800 -br
xdotool windowactivate --sync "$window" windowmove --sync "$window" 8 40
sleep 0.3
# Tab from "Calculate" to the oscillator field, then to SYNR (over the bus field and REFDV).
xdotool key --window "$window" Tab
xdotool type --delay 60 --window "$window" "8"
xdotool key --window "$window" Tab Tab Tab ctrl+a
xdotool type --delay 60 --window "$window" "2"
xdotool key --window "$window" Return
sleep 0.5
import -frame -window "$window" "$out"
echo "wrote $out"

xdotool key --window "$window" ctrl+l
xdotool search --sync --name "Loop Analysis" >/dev/null
sleep 1.5
import -window root png:- | convert png:- -trim +repage "$analysis_out"
echo "wrote $analysis_out"

# docs/finder.png: the register finder, on a screen of its own wide enough for its table. The
# calculator holds the worked example's 8 MHz; Ctrl+R opens the finder and 24 MHz is typed as the
# target.
start_calculator $((first_display + 1)) 1200x600
xdotool windowactivate --sync "$window" windowmove --sync "$window" 20 20
sleep 0.3
xdotool key --window "$window" Tab
xdotool type --delay 60 --window "$window" "8"
xdotool key --window "$window" ctrl+r
finder=$(xdotool search --sync --name "Register Finder")
xdotool windowactivate --sync "$finder" windowmove --sync "$finder" 40 40
sleep 0.3
xdotool type --delay 60 "24"
sleep 0.5
import -frame -window "$finder" "$finder_out"
echo "wrote $finder_out"

web_shot
