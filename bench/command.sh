#!/usr/bin/env bash
# quarnel-fade as a whole process on messages of 1, 20 and 50 MB (the markup plain and wavy,
# and each other format; on request through 16 colours, or a line at a time): its time against
# cat writing the same output into a file, and its peak memory per input byte. The files lie in memory (/dev/shm) where there is one, so that
# disk writeback blurs nothing.
#     bash bench/command.sh [MEGABYTES...]      (after a build of quarnel-fade)
# QUARNEL_BENCH_KINDS="plain html" picks the kinds to run (also colors16, colors16-html,
# per-line, per-line-html, per-line-ansi, and through 10,000 colours colors10000 and
# per-line-10000); QUARNEL_BENCH_TEXTS="ascii mixed" the
# texts (English words; or words of several scripts, with accents, Cyrillic, CJK and an emoji;
# or English prose with a few accented letters, markup tags and ampersands: prose);
# QUARNEL_FADE another build of the command, to set beside this one.
set -euo pipefail
cd "$(dirname "$0")/.."
fade="${QUARNEL_FADE:-$PWD/build/bin/quarnel-fade}"
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(1 20 50)
place="${TMPDIR:-/tmp}"
[ -w /dev/shm ] && place=/dev/shm
work="$(mktemp -d "$place/quarnel-command.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# One timed run: "seconds peak_KB" (time's own %e counts only hundredths).
timed() {
    local began="$EPOCHREALTIME" memory
    memory="$({ /usr/bin/time -f '%M' "$@" >/dev/null; } 2>&1 | tail -n 1)"
    awk "BEGIN { printf \"%.3f %s\", $EPOCHREALTIME - $began, \"$memory\" }"
}

# The smaller of two times, with its memory: "seconds peak_KB".
better() {
    if [ -z "$1" ] || awk "BEGIN { exit !(${2% *} < ${1% *}) }"; then
        echo "$2"
    else
        echo "$1"
    fi
}

# Each kind of output and the options that make it.
three="--start FF0000 --middle 00FF00 --end 0000FF"
sixteen="--colors FF0000,FF7F00,FFFF00,7FFF00,00FF00,00FF7F,00FFFF,007FFF,0000FF,7F00FF,FF00FF,FF007F,FFFFFF,7F7F7F,000000,FF0000"
# 10,000 colours, the same each run.
many="--colors $(awk 'BEGIN { for (i = 1; i <= 10000; i++) printf "%s%06X", (i > 1 ? "," : ""), (i * 2654435761) % 16777216 }')"
declare -A options=([plain]="$three" [wavy]="$three --wavy" [html]="$three --format html"
    [html-wavy]="$three --format html --wavy" [bbcode]="$three --format bbcode"
    [minecraft]="$three --format minecraft" [ansi]="$three --format ansi"
    [colors16]="$sixteen" [colors16-html]="$sixteen --format html"
    [per-line]="$three --per-line" [per-line-html]="$three --per-line --format html"
    [per-line-ansi]="$three --per-line --format ansi" [colors10000]="$many"
    [per-line-10000]="$many --per-line")
read -r -a kinds <<<"${QUARNEL_BENCH_KINDS:-plain wavy html html-wavy bbcode minecraft ansi}"
declare -A sentences=([ascii]='the quick brown fox jumps over the lazy dog, the five boxing wizards jump quickly'
    [mixed]='Grüße aus Köln, naïve café; Привет, мир! 你好，世界。 Ελληνικά 🙂 the quick brown fox'
    [prose]='the café owner said <b>naïve</b> things & smiled, then the quick brown fox jumped over the lazy dog again')
read -r -a texts <<<"${QUARNEL_BENCH_TEXTS:-ascii mixed}"

printf '%-10s %-6s %-13s %12s %9s %9s %7s %10s %14s\n' message text kind output fade_s cat_s ratio peak_KB bytes/in_byte
for mb in "${sizes[@]}"; do
    bytes=$((mb * 1024 * 1024))
  for text in "${texts[@]}"; do
    # Whole characters only: the mixed text's lines are cut at a line's end.
    { yes "${sentences[$text]}" || true; } | head -c "$bytes" | sed '$d' >"$work/in"
    for kind in "${kinds[@]}"; do
        read -r -a flag <<<"${options[$kind]}"
        "$fade" "${flag[@]}" <"$work/in" >"$work/out"
        output="$(stat -c %s "$work/out")"
        # The two in turn, five times, and the best of each: this virtual machine's speed
        # drifts over seconds, and runs side by side meet the same drift.
        fade_best="" cat_best=""
        for _ in 1 2 3 4 5; do
            fade_best="$(better "$fade_best" "$(timed sh -c \
                '"$1" $2 <"$3" >"$4"' \
                fade "$fade" "${flag[*]:-}" "$work/in" "$work/out2")")"
            cat_best="$(better "$cat_best" "$(timed sh -c 'cat "$1" >"$2"' cat "$work/out" "$work/out2")")"
        done
        read -r fade_time fade_memory <<<"$fade_best"
        read -r cat_time _ <<<"$cat_best"
        printf '%-10s %-6s %-13s %12s %9s %9s %7s %10s %14s\n' "$mb MB" "$text" "$kind" "$output" \
            "$fade_time" "$cat_time" \
            "$(awk "BEGIN { printf \"%.2f\", $fade_time / ($cat_time > 0 ? $cat_time : 0.01) }")" \
            "$fade_memory" "$(awk "BEGIN { printf \"%.2f\", $fade_memory * 1024 / $bytes }")"
        rm -f "$work/out" "$work/out2"
    done
  done
done
