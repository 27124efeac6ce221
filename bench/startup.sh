#!/usr/bin/env bash
# Start-up of the program against a minimal Qt program showing one label, each started RUNS
# times in turn on one virtual display; prints the median of each and their ratio.
#     bash bench/startup.sh [RUNS]      (after a build of quarnel-startup-probe)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-15}"
probe=build/bin/quarnel-startup-probe
# shellcheck disable=SC2016
bash tools/on_display.sh --screen 1280x800x24 bash -c '
    probe="$1"; runs="$2"
    median() { sort -n | awk "{ v[NR] = \$1 } END { print v[int((NR + 1) / 2)] }"; }
    "$probe" --label >/dev/null 2>&1; "$probe" >/dev/null 2>&1  # warm the caches
    for ((i = 0; i < runs; i++)); do
        echo "label $(QUARNEL_T0=$EPOCHREALTIME "$probe" --label 2>/dev/null)"
        echo "fader $(QUARNEL_T0=$EPOCHREALTIME "$probe" 2>/dev/null)"
    done >/tmp/quarnel-startup.$$
    label="$(awk "\$1 == \"label\" { print \$2 }" /tmp/quarnel-startup.$$ | median)"
    fader="$(awk "\$1 == \"fader\" { print \$2 }" /tmp/quarnel-startup.$$ | median)"
    rm -f /tmp/quarnel-startup.$$
    echo "minimal Qt program, one label: ${label} ms (median of $runs)"
    echo "chat fader shown, less the 1.2 s of pauses: ${fader} ms (median of $runs)"
    echo "ratio: $(awk "BEGIN { printf \"%.2f\", $fader / $label }")"
' startup "$probe" "$runs"
