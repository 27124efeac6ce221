#!/usr/bin/env bash
# Prints the shape of the code: files and lines per folder, the longest functions, the
# arrows between folders drawn from the #include lines, and the largest classes by data
# members. Used to compare the tree before and after a change:
#   bash tools/structure.sh > before.txt; ...; bash tools/structure.sh | diff before.txt -
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=(src/* explore bench tests tests/win32 fuzz)

echo "## Files and lines per folder"
for d in "${dirs[@]}"; do
    [ -d "$d" ] || continue
    files=$(find "$d" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) | sort)
    [ -n "$files" ] || continue
    # shellcheck disable=SC2086
    printf '%-22s %3d files %6d lines\n' "$d" "$(echo "$files" | wc -l)" "$(cat $files | wc -l)"
done

echo
echo "## Files over 400 lines"
find src explore bench tests fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 wc -l | grep -v ' total$' | awk '$1 > 400' | sort -rn

echo
echo "## The 15 longest functions in src/ and explore/ (lines)"
ctags -R --languages=C++ --kinds-C++=f --fields=+ne -o - src explore 2>/dev/null |
    awk -F'\t' '{ line = ""; end = ""; for (i = 4; i <= NF; i++) { if ($i ~ /^line:/) line = substr($i, 6); if ($i ~ /^end:/) end = substr($i, 5) } if (line != "" && end != "") printf "%5d %s:%s %s\n", end - line + 1, $2, line, $1 }' |
    sort -rn | awk 'NR <= 15'

echo
echo "## Arrows between folders (from #include \"...\"; count of includes)"
for d in src/* explore bench tests fuzz; do
    [ -d "$d" ] || continue
    grep -rhoE '^#include "[a-z0-9_]+/' "$d" --include='*.cpp' --include='*.h' 2>/dev/null |
        sed -E 's/#include "//; s#/##' | sort | uniq -c |
        awk -v from="${d#src/}" '$2 != from { printf "%-14s -> %-14s %3d\n", from, $2, $1 }'
done

echo
echo "## Include paths into tests/ from outside it"
grep -rn -A2 'target_include_directories' src explore bench fuzz --include=CMakeLists.txt |
    grep 'PROJECT_SOURCE_DIR}/tests' || echo "(none)"

echo
echo "## Outside tests/, the tests' files included (through quarnel::test_support: support/...)"
grep -rnE '^#include "(support/|fake_|recording_|automation_fixture|standin_process)' src explore \
    bench fuzz --include='*.cpp' --include='*.h' || echo "(none)"
