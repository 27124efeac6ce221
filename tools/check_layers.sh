#!/usr/bin/env bash
# Checks that each folder of src/ includes only the folders ARCHITECTURE.md's table lets it,
# and that only the front ends, the automation's Windows backend and the Windows programs
# reach a toolkit. Usage: check_layers.sh [SOURCE_ROOT]
#
# An include is judged by the file it names, found as the compiler finds it: a quoted name
# beside the including file first, then under src/ (on every target's include path), so
# "core/x.h", <core/x.h> and "../core/x.h" are all src/core. A name that leaves src/ is
# refused; a system header is judged by the toolkit it belongs to.
set -uo pipefail
root="$(cd "${1:-$(dirname "$0")/../src}" && pwd)"

# The rules are ARCHITECTURE.md's table: a row "| `src/FOLDER` | what it is | FOLDERS; TOOLKIT |",
# where FOLDERS is a comma-separated list or "none" and TOOLKIT is Qt or <windows.h>.
architecture="$(dirname "$0")/../ARCHITECTURE.md"
declare -A allowed toolkit
while IFS='|' read -r _ where _ may _; do
    folder="$(sed -n 's/^ *`src\/\([a-z0-9_]*\)` *$/\1/p' <<<"$where")"
    [ -z "$folder" ] && continue
    may="${may//\`/}"
    folders="${may%%;*}"
    [ "$(echo $folders)" = none ] && folders=""
    allowed[$folder]=" $folder $(echo ${folders//,/ }) "
    toolkit[$folder]=none
    if [[ "$may" == *";"* ]]; then
        case "$(echo ${may#*;})" in
            Qt) toolkit[$folder]=qt ;;
            "<windows.h>") toolkit[$folder]=windows ;;
            *) echo "ARCHITECTURE.md: src/$folder: unknown toolkit '${may#*;}'" && exit 1 ;;
        esac
    fi
done <"$architecture"
if [ "${#allowed[@]}" -eq 0 ]; then
    echo "ARCHITECTURE.md holds no rows of src/ folders"
    exit 1
fi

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
        refuse "src/$folder: a folder with no rule in ARCHITECTURE.md"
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
