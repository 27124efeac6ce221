#!/usr/bin/env bash
# The program at rest: its share of a core and its wake-ups (context switches) while both
# windows are up and nothing happens, over SECONDS after a 5-second settling time.
#     bash bench/idle.sh [SECONDS]      (after a build of quarnel-fader)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
# shellcheck disable=SC2016
bash tools/on_display.sh --screen 1280x800x24 bash -c '
    build/bin/quarnel-fader 2>/dev/null & pid=$!
    sleep 5
    ticks() { awk "{ print \$14 + \$15 }" /proc/$pid/stat; }
    switches() { awk "/ctxt_switches/ { s += \$2 } END { print s }" /proc/$pid/status; }
    t0=$(ticks); w0=$(switches)
    sleep "$1"
    t1=$(ticks); w1=$(switches)
    kill $pid
    awk -v t=$((t1 - t0)) -v w=$((w1 - w0)) -v s="$1" -v hz="$(getconf CLK_TCK)" "BEGIN {
        printf \"at rest: %.2f %% of a core, %.1f wake-ups a second over %d s\\n\",
            100 * t / hz / s, w / s, s }"
' idle "$seconds"
