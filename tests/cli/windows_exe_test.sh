#!/bin/sh
# torvo-pll.exe as shipped: it needs no DLL beyond Windows' own, carries no symbols, has its
# version information and icon, and the zip holds it with the README and the manual, both with
# Windows line ends.
# Usage: windows_exe_test.sh build-windows/torvo-pll.exe build/torvo-pll-VERSION-windows-x64.zip
set -eu
exe=$1
zip=$2
objdump=x86_64-w64-mingw32-objdump
fail() { echo "windows_exe_test: $*" >&2; exit 1; }

dlls=$($objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
[ -n "$dlls" ] || fail "no imported DLL found in $exe"
for dll in $dlls; do
    echo "$dll" | grep -qiE '^(kernel32|msvcrt|shell32|user32|advapi32)\.dll$' ||
        fail "$exe needs $dll, which Windows does not bring"
done

$objdump -h "$exe" | grep -q '\.debug' && fail "$exe carries debugging sections"
$objdump -t "$exe" | grep -q 'no symbols' || fail "$exe is not stripped"

# The version strings are UTF-16 in the resource section.
resources=$(x86_64-w64-mingw32-strings -el "$exe")
for text in FileVersion ProductVersion FileDescription ProductName 1.0.0.1 torvo-pll.exe; do
    echo "$resources" | grep -qF "$text" || fail "no \"$text\" in the version information"
done
$objdump -p "$exe" | grep -q 'Resource Directory \[\.rsrc\]' || fail "no resource directory"
# The top level of the resource tree names the types: icon images (3), the icon group (14) and
# the version information (16).
resource_types=$($objdump -p "$exe" | sed -n 's/^[0-9a-f]*   Entry: ID: \(0x[0-9a-f]*\),.*/\1/p')
for type in 0x000003 0x00000e 0x000010; do
    echo "$resource_types" | grep -qx "$type" || fail "no resource of type $type"
done

listing=$(zip -sf "$zip")
for file in torvo-pll.exe README.txt torvo-pll.txt; do
    echo "$listing" | grep -qE "^ +$file\$" || fail "$zip lacks $file"
done
staged=$(dirname "$exe")/zip
for file in README.txt torvo-pll.txt; do
    [ -s "$staged/$file" ] || fail "$staged/$file is empty"
    if grep -qv "$(printf '\r')\$" "$staged/$file"; then
        fail "$file has a line that does not end in CRLF"
    fi
done
echo "windows_exe_test: $exe and $zip are as shipped"
