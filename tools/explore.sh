#!/usr/bin/env bash
# Runs the send explorer long: SCHEDULES seeded schedules (default 1000000) from seed FIRST
# (default 1), split over every core, in the release build. Prints the schedules per second
# and how the sends ended; on a broken invariant, the seed and the shortest schedule found,
# and the script fails.
#     bash tools/explore.sh [SCHEDULES [FIRST]]
set -euo pipefail
cd "$(dirname "$0")/.."
schedules="${1:-1000000}"
first="${2:-1}"
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build/explore-long -DCMAKE_BUILD_TYPE=Release -DQUARNEL_GUI=OFF -DQUARNEL_BENCH=OFF >/dev/null
cmake --build build/explore-long -j"$(nproc)" --target send-explore >/dev/null

parts="$(nproc)"
share=$(((schedules + parts - 1) / parts))
rm -rf build/explore-long/runs && mkdir -p build/explore-long/runs
started="$(date +%s%N)"
pids=()
for ((part = 0; part < parts; part++)); do
    from=$((first + part * share))
    count=$((share < first + schedules - from ? share : first + schedules - from))
    [ "$count" -gt 0 ] || continue
    build/explore-long/bin/send-explore --schedules "$count" --first "$from" \
        >"build/explore-long/runs/$part.txt" 2>&1 &
    pids+=("$!")
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
milliseconds=$((($(date +%s%N) - started) / 1000000))
if [ "$status" -ne 0 ]; then
    grep -l "broke an invariant" build/explore-long/runs/*.txt | xargs cat
    exit 1
fi
# Each part ends with "N sends: delivered N (..%), notice N (..%), ...".
awk -v seconds="$((milliseconds / 1000)).$(printf '%03d' $((milliseconds % 1000)))" \
    -v schedules="$schedules" -v parts="$parts" '
    / sends:/ {
        for (i = 1; i <= NF; i++) {
            if ($i ~ /^[0-9]+$/ && i > 2) { total[$(i - 1)] += $i }
        }
        sends += $1
    }
    / rounds of/ { rounds += $1 }
    END {
        printf "%d schedules, no invariant broken, %.0f s on %s cores, %.0f schedules/s\n", schedules, seconds, parts, schedules / seconds
        printf "%.0f sends:", sends
        # Each outcome by the last word of its name.
        n = split("delivered notice up cancelled lost user kept hung gone link", order, " ")
        split("delivered,notice,given up,cancelled,lost,closed by the user,draft kept,client hung,client gone,held by a late link", names, ",")
        for (k = 1; k <= n; k++) {
            key = order[k]
            printf " %s %d (%.1f%%)%s", names[k], total[key], 100 * total[key] / sends, k < n ? "," : "\n"
        }
        printf "%.0f rounds of the program'"'"'s events\n", rounds
    }' build/explore-long/runs/*.txt
