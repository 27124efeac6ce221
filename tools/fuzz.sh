#!/usr/bin/env bash
# Fuzzes every target in turn, each for MINUTES or until MAX_RUNS executions, whichever
# comes first, under AddressSanitizer + UndefinedBehaviorSanitizer, and prints for each its
# executions, executions per second and coverage. New inputs gather in build/fuzz/corpus;
# a finding is saved as build/fuzz/findings/<target>-crash-* and the script fails.
#     bash tools/fuzz.sh MINUTES [MAX_RUNS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:?usage: tools/fuzz.sh MINUTES [MAX_RUNS [TARGET...]]}"
max_runs="${2:--1}"
shift $(($# < 2 ? $# : 2))
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
    for source in fuzz/*_fuzz.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev

cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUARNEL_SANITIZE=ON -DQUARNEL_FUZZ=ON -DQUARNEL_TESTS=OFF -DQUARNEL_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" >/dev/null

mkdir -p build/fuzz/findings
printf '%-14s %12s %8s %8s %6s %7s %9s\n' target runs seconds exec/s cov ft counters
status=0
for target in "${targets[@]}"; do
    mkdir -p "build/fuzz/corpus/$target"
    log="build/fuzz/$target.log"
    if ! build/fuzz/bin/"$target" -max_total_time=$((minutes * 60)) -runs="$max_runs" \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
        "build/fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
        echo "$target: FINDING, see $log and build/fuzz/findings/"
        status=1
        continue
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    seconds="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    counters="$(sed -n 's/.*(\([0-9]*\) inline 8-bit counters).*/\1/p' "$log" | head -n 1)"
    last="$(grep -E '(pulse|NEW|REDUCE|DONE|INITED) +cov:' "$log" | tail -n 1)"
    cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
    ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
    elapsed="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")"
    printf '%-14s %12s %8s %8s %6s %7s %9s\n' "$target" "$runs" "$elapsed" "$seconds" "$cov" \
        "$ft" "$counters"
done
exit "$status"
