#!/usr/bin/env bash
# The layering check passes on the tree as it is and fails, naming the file and the
# folder, when an include crosses the layers. Argument: the source root.
set -uo pipefail
root="$1"
check="$(dirname "$0")/../tools/check_layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

if ! out="$(bash "$check" "$root/src" 2>&1)"; then
    echo "FAIL: the tree itself crosses the layers:"
    echo "$out"
    failures=$((failures + 1))
fi

# file to plant into | the include | what the check must report
while IFS='|' read -r file include expected; do
    [ -z "$file" ] && continue
    rm -rf "$work/src" && cp -r "$root/src" "$work/src"
    printf '%s\n' "$include" >>"$work/src/$file"
    if out="$(bash "$check" "$work/src" 2>&1)"; then
        echo "FAIL: $include in $file passed the check"
        failures=$((failures + 1))
    elif ! grep -qF "$file:" <<<"$out" || ! grep -qF "$expected" <<<"$out"; then
        echo "FAIL: $include in $file: expected \"$expected\", got:"
        echo "$out"
        failures=$((failures + 1))
    fi
done <<'TABLE'
engine/color.cpp|#include "core/fader_form.h"|src/engine may not include src/core
engine/text.h|#include <QString>|src/engine may not include <QString>
core/lifecycle.cpp|#include "qt/fader_window.h"|src/core may not include src/qt
core/fader_form.cpp|#include <windows.h>|src/core may not include <windows.h>
automation/send_state.cpp|#include "standin/standin_client.h"|src/automation may not include src/standin
qt/markup_box.cpp|#include "win32/win32_slider.h"|src/qt may not include src/win32
win32/gdi_surface.cpp|#include <QPainter>|src/win32 may not include <QPainter>
cli/command.cpp|  #  include "core/tips.h"|src/cli may not include src/core
TABLE

rm -rf "$work/src" && cp -r "$root/src" "$work/src"
mkdir -p "$work/src/newfolder"
if bash "$check" "$work/src" >/dev/null 2>&1; then
    echo "FAIL: a folder without a rule passed the check"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "The layering check holds and catches every planted include."
[ "$failures" -eq 0 ]
