#!/usr/bin/env bash
# The layering check passes on the tree as it is, and on a tree of its own it refuses every
# include that crosses the layers, in every form that compiles, and lets every other pass.
# The rules below are this test's own copy of ARCHITECTURE.md's table, which the check
# reads: were they read from there too, a rule changed there would go unnoticed.
# Argument: the source root.
set -uo pipefail
root="$1"
check="$(dirname "$0")/../tools/check_layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! out="$(bash "$check" "$root/src" 2>&1)"; then
    fail "the tree itself crosses the layers:"
    echo "$out"
fi

# folder | the folders it may include | its toolkit
rules="
engine|engine|none
automation|engine automation|windows
core|engine automation core|none
standin|engine automation standin|none
cli|engine cli|none
qt|engine automation core standin qt|qt
winapi|engine winapi|windows
win32|engine automation core winapi win32|windows
win32_standin|engine automation standin winapi win32_standin|windows
walkthrough|engine automation core standin qt walkthrough|qt
"
folders=$(cut -d'|' -f1 <<<"$rules" | xargs)

# Every form in which a file of src/ can name another: each compiles, as src/ is on the
# include path. %s is the folder.
forms=('#include "%s/x.h"' '#include <%s/x.h>' '#include "../%s/x.h"' \
    '#include "../../src/%s/x.h"' '  #  include "%s/x.h"' '#include "./../%s/x.h"')
# A header of each toolkit, in the spellings people write.
declare -A kits=([qt]='#include <QString>|#include <QtWidgets/QWidget>' \
    [windows]='#include <windows.h>|#include <Windows.h>|#include "commctrl.h"' \
    [x11]='#include <X11/Xlib.h>|#include <xcb/xcb.h>')

# A tree of its own: a header in each folder, then one file per include planted.
src="$work/src"
for folder in $folders; do
    mkdir -p "$src/$folder"
    echo "#pragma once" >"$src/$folder/x.h"
done
declare -A expected  # planted file -> the line the check must print, or "" for none
n=0
while IFS='|' read -r folder may kit; do
    [ -z "$folder" ] && continue
    for target in $folders; do
        file="$folder/plant_$n.cpp"
        # shellcheck disable=SC2059
        printf "${forms[$((n % ${#forms[@]}))]}\n" "$target" >"$src/$file"
        if [[ " $may " == *" $target "* ]]; then
            expected[$file]=""
        else
            expected[$file]="$file:1: src/$folder may not include src/$target"
        fi
        n=$((n + 1))
    done
    for other in "${!kits[@]}"; do
        IFS='|' read -ra lines <<<"${kits[$other]}"
        for line in "${lines[@]}"; do
            file="$folder/plant_$n.cpp"
            echo "$line" >"$src/$file"
            if [ "$other" = "$kit" ]; then
                expected[$file]=""
            else
                expected[$file]="$file:1: src/$folder may not include <$(sed 's/.*[<"]\(.*\)[>"].*/\1/' <<<"$line")>"
            fi
            n=$((n + 1))
        done
    done
    # Beyond src/, and a header of the standard library, which every folder may include.
    echo '#include "../../tests/fake_view.h"' >"$src/$folder/plant_$n.cpp"
    expected[$folder/plant_$n.cpp]="$folder/plant_$n.cpp:1: src/$folder may not include ../../tests/fake_view.h, which is outside src/"
    n=$((n + 1))
    echo '#include <queue>' >"$src/$folder/plant_$n.cpp"
    expected[$folder/plant_$n.cpp]=""
    n=$((n + 1))
done <<<"$rules"

out="$(bash "$check" "$src" 2>&1)"
status=$?
refused=0
for file in "${!expected[@]}"; do
    want="${expected[$file]}"
    got="$(grep -F "$file:" <<<"$out")"
    if [ -n "$want" ]; then
        refused=$((refused + 1))
        [ "$got" = "$want" ] || fail "$(cat "$src/$file") in src/$file: expected \"$want\", got \"$got\""
    elif [ -n "$got" ]; then
        fail "$(cat "$src/$file") in src/$file is allowed, but the check says \"$got\""
    fi
done
[ "$status" -ne 0 ] || fail "the check exited 0 on a tree with $refused crossing includes"

# A folder the table does not know.
mkdir -p "$src/newfolder"
out="$(bash "$check" "$src" 2>&1)"
grep -qF "src/newfolder: a folder with no rule" <<<"$out" || fail "a folder without a rule passed the check"

[ "$failures" -eq 0 ] && echo "The layering check holds on the tree and refuses all $refused planted includes that cross the layers, and no other."
[ "$failures" -eq 0 ]
