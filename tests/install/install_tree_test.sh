#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the freedesktop tree it leaves there.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

expect() { [ -e "$prefix/$1" ] || { echo "missing: $1"; exit 1; }; }
expect bin/torvo-pll-filter
expect bin/torvo-pll
expect share/applications/io.torvo.PllFilter.desktop
expect share/metainfo/io.torvo.PllFilter.metainfo.xml
expect share/doc/torvo-pll-filter/copyright
expect share/doc/torvo-pll-filter/changelog.gz
expect share/man/man1/torvo-pll-filter.1.gz
expect share/man/man1/torvo-pll.1.gz
for size in 16 22 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/torvo-pll-filter.png"
done

desktop-file-validate "$prefix/share/applications/io.torvo.PllFilter.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.torvo.PllFilter.metainfo.xml"
grep -q '^Icon=torvo-pll-filter$' "$prefix/share/applications/io.torvo.PllFilter.desktop"
grep -q '^Exec=torvo-pll-filter' "$prefix/share/applications/io.torvo.PllFilter.desktop"
# The manual pages must format without a warning.
for page in torvo-pll-filter torvo-pll; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page.1: $warnings"; exit 1; }
done
[ "$("$prefix/bin/torvo-pll" --version)" = 1.0.0.1 ] || { echo "installed torvo-pll does not run"; exit 1; }
echo "install tree complete"
