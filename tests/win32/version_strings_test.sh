#!/bin/sh
# A Windows program's version resource read off the file itself, with no Wine: each key of
# its string table is followed by its value, as UTF-16 strings.
#     sh version_strings_test.sh PROGRAM.exe VERSION DESCRIPTION
exe="$1"
version="$2"
description="$3"
failures=0
value() {
    strings -el "$exe" | sed -n "/^$1\$/{n;p;q}"
}
check() {
    if [ "$(value "$1")" != "$2" ]; then
        echo "FAIL: $(basename "$exe") $1: expected [$2], got [$(value "$1")]"
        failures=$((failures + 1))
    fi
}
check ProductName "Quarnel Fader"
check ProductVersion "$version"
check FileVersion "$version"
check FileDescription "$description"
check OriginalFilename "$(basename "$exe")"
[ "$failures" -eq 0 ] && echo "$(basename "$exe"): version $version, \"$description\""
[ "$failures" -eq 0 ]
