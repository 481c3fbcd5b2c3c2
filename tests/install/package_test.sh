#!/usr/bin/env bash
# Builds the Debian package, has lintian judge it, unpacks it and starts the unpacked program.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/torvo-pll-filter_*.deb)

dpkg-deb --field "$deb" Package Version Depends
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || { echo "no Qt dependency"; exit 1; }

# Errors fail the test; warnings are shown.
lintian --no-tag-display-limit "$deb" | tee "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then
    echo "lintian reported errors"
    exit 1
fi

dpkg-deb -x "$deb" "$work/root"
[ -f "$work/root/usr/share/man/man1/torvo-pll.1.gz" ] || { echo "no manual page of torvo-pll"; exit 1; }

# The command line runs without a display and links no Qt.
cli="$work/root/usr/bin/torvo-pll"
if readelf -d "$cli" | grep -q 'NEEDED.*libQt'; then
    echo "torvo-pll links Qt"
    exit 1
fi
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$cli" design --osc 8 --refdv 0 --synr 2 |
    grep -qx 'R                       5100 ohms' || { echo "the unpacked torvo-pll does not design"; exit 1; }

program="$work/root/usr/bin/torvo-pll-filter"
[ -x "$program" ]
# The calculator runs until it is closed: it must still be up after two seconds.
set +e
QT_QPA_PLATFORM=offscreen timeout -s TERM 2 "$program"
status=$?
set -e
if [ "$status" -ne 124 ]; then
    echo "the unpacked program ended by itself with status $status"
    exit 1
fi
echo "package builds, passes lintian and starts"
