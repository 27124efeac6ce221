#!/usr/bin/env bash
# Checks that each folder of src/ includes only the folders beneath it (see
# ARCHITECTURE.md) and that only the front ends, the automation's Windows backend and
# the Windows stand-in reach a toolkit. Usage: check_layers.sh [SOURCE_ROOT]
set -uo pipefail
root="${1:-$(dirname "$0")/../src}"

# folder: the folders it may include | the toolkit it may include (qt, windows or none)
rules="
engine:        engine                                          | none
automation:    engine automation                               | windows
core:          engine automation core                          | none
standin:       engine automation standin                       | none
cli:           engine cli                                      | none
qt:            engine automation core standin qt               | qt
win32:         engine automation core win32                    | windows
win32_standin: engine automation standin win32_standin         | windows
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

failures=0
for dir in "$root"/*/; do
    folder="$(basename "$dir")"
    if [ -z "${allowed[$folder]+set}" ]; then
        echo "src/$folder: a folder with no rule in tools/check_layers.sh"
        failures=$((failures + 1))
        continue
    fi
    while IFS=: read -r file number text; do
        if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_0-9]+)/ ]]; then
            target="${BASH_REMATCH[1]}"
            if [[ "${allowed[$folder]}" != *" $target "* ]]; then
                echo "${file#"$root"/}:$number: src/$folder may not include src/$target"
                failures=$((failures + 1))
            fi
        elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*|windows\.h|commctrl\.h|winuser\.h|wingdi\.h|X11/) ]]; then
            header="${BASH_REMATCH[1]}"
            case "$header" in
                Q*) kit=qt ;;
                *) kit=windows ;;
            esac
            if [ "$kit" = windows ] && [ "$header" = X11/ ]; then kit=x11; fi
            if [ "${toolkit[$folder]}" != "$kit" ]; then
                echo "${file#"$root"/}:$number: src/$folder may not include <$header>"
                failures=$((failures + 1))
            fi
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$dir")
done

if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) cross the layers"
    exit 1
fi
echo "Every folder of src/ includes only what it may."
