#!/usr/bin/env bash
# Shows the calculator and its Loop Analysis window as a screen reader sees them: the program runs
# under a private Xvfb and D-Bus session with Qt's AT-SPI bridge on, the worked design is
# calculated, Ctrl+L opens the analysis window, and scripts/atspi_tree.py prints every control's
# role, name and states from the accessibility bus. A manual check, not part of the tests.
# Needs: xvfb xdotool dbus at-spi2-core python3-gi gir1.2-atspi-2.0 (dbus-send is in dbus).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/ui/torvo-pll-filter}
display=:${ATSPI_DISPLAY:-96}

Xvfb "$display" -screen 0 1640x880x24 -nolisten tcp &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 PROGRAM=$program
dbus-run-session -- bash -c '
    set -euo pipefail
    # Qt joins the accessibility bus only if it is already up when the program starts.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null
    "$PROGRAM" &
    app=$!
    trap "kill $app 2>/dev/null || true" EXIT
    window=$(xdotool search --sync --name "Torvo PLL Filter Calculator")
    xdotool key --window "$window" Tab
    xdotool type --window "$window" "8"
    xdotool key --window "$window" Tab Tab Tab ctrl+a
    xdotool type --window "$window" "2"
    xdotool key --window "$window" Return ctrl+l
    xdotool search --sync --name "Loop Analysis" >/dev/null
    sleep 1
    /usr/bin/python3 scripts/atspi_tree.py
'
