#!/usr/bin/env bash
# Checks that each folder of src/ includes only the folders beneath it (see
# ARCHITECTURE.md) and that only the front ends, the automation's Windows backend and
# the Windows stand-in reach a toolkit. Usage: check_layers.sh [SOURCE_ROOT]
#
# An include is judged by the file it names, found as the compiler finds it: a quoted name
# beside the including file first, then under src/ (on every target's include path), so
# "core/x.h", <core/x.h> and "../core/x.h" are all src/core. A name that leaves src/ is
# refused; a system header is judged by the toolkit it belongs to.
set -uo pipefail
root="$(cd "${1:-$(dirname "$0")/../src}" && pwd)"

# folder: the folders it may include | the toolkit it may include (qt, windows or none)
rules="
engine:        engine                                          | none
automation:    engine automation                               | windows
core:          engine automation core                          | none
standin:       engine automation standin                       | none
cli:           engine cli                                      | none
gdi:           engine gdi                                      | windows
qt:            engine automation core standin qt               | qt
win32:         engine automation core gdi win32                | windows
win32_standin: engine automation standin gdi win32_standin     | windows
walkthrough:   engine automation core standin qt walkthrough   | qt
"

declare -A allowed toolkit
while IFS= read -r line; do
    [ -z "$line" ] && continue
    folder="${line%%:*}"
    rest="${line#*:}"
    allowed[$folder]=" $(echo ${rest%%|*}) "
    toolkit[$folder]="$(echo ${rest#*|})"
done <<<"$rules"

# Collapses "." and ".." in an absolute path, whether or not it exists.
normalise() {
    local part out=()
    local IFS=/
    for part in $1; do
        case "$part" in
            "" | .) ;;
            ..) [ "${#out[@]}" -gt 0 ] && unset 'out[${#out[@]}-1]' ;;
            *) out+=("$part") ;;
        esac
    done
    echo "/${out[*]}"
}

# The toolkit a system header belongs to, or nothing.
toolkit_of() {
    local header="${1,,}"
    case "$header" in
        q[a-z]* | qt[a-z]*/*)
            # Qt's headers are Q followed by an upper-case letter: <QString>, <QtCore/QTimer>.
            [[ "$1" =~ ^Q[A-Z] || "$1" =~ ^Qt[A-Z][A-Za-z]*/ ]] && echo qt ;;
        windows.h | windowsx.h | winuser.h | wingdi.h | winbase.h | commctrl.h | commdlg.h | \
            shellapi.h | shlobj.h | mmsystem.h | uxtheme.h | dwmapi.h | objbase.h | ole2.h)
            echo windows ;;
        x11/* | xcb/*) echo x11 ;;
    esac
}

# An include line: its quote or bracket, and the name between.
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'

failures=0
refuse() {
    echo "$1"
    failures=$((failures + 1))
}

for dir in "$root"/*/; do
    folder="$(basename "$dir")"
    if [ -z "${allowed[$folder]+set}" ]; then
        refuse "src/$folder: a folder with no rule in tools/check_layers.sh"
        continue
    fi
    while IFS=: read -r file number text; do
        [[ "$text" =~ $include_line ]] || continue
        quote="${BASH_REMATCH[1]}"
        name="${BASH_REMATCH[2]}"
        where="${file#"$root"/}:$number"
        resolved=""
        if [[ "$name" == /* ]]; then
            resolved="$(normalise "$name")"
        elif [ "$quote" = '"' ] && [ -e "$(dirname "$file")/$name" ]; then
            resolved="$(normalise "$(dirname "$file")/$name")"
        elif [ -e "$root/$name" ] || [[ "$name" == */* && -n "${allowed[${name%%/*}]+set}" ]]; then
            resolved="$(normalise "$root/$name")"
        elif [ "$quote" = '"' ] && [[ "$name" == ../* ]]; then
            resolved="$(normalise "$(dirname "$file")/$name")"
        fi
        if [ -n "$resolved" ]; then
            if [[ "$resolved" != "$root"/* ]]; then
                refuse "$where: src/$folder may not include $name, which is outside src/"
                continue
            fi
            inner="${resolved#"$root"/}"
            target="${inner%%/*}"
            if [ "$target" = "$inner" ]; then
                refuse "$where: src/$folder may not include $name, which is in no folder of src/"
            elif [[ "${allowed[$folder]}" != *" $target "* ]]; then
                refuse "$where: src/$folder may not include src/$target"
            fi
            continue
        fi
        kit="$(toolkit_of "$name")"
        if [ -n "$kit" ] && [ "${toolkit[$folder]}" != "$kit" ]; then
            refuse "$where: src/$folder may not include <$name>"
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$dir")
done

if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) cross the layers"
    exit 1
fi
echo "Every folder of src/ includes only what it may."
