#!/bin/sh
# A mistake in the stand-in's settings stops a program before it starts, with one line on
# standard error that names the variable and the value. Arguments: the programs to try.
failures=0
checks=0
err=/tmp/quarnel-settings-err.$$
for program in "$@"; do
    name="$(basename "$program")"
    for setting in "QUARNEL_STANDIN_ROOM=10" "QUARNEL_STANDIN_ROOM=abc" \
        "QUARNEL_STANDIN_LATENCY_MS=soon" "QUARNEL_STANDIN_TRANSCRIPT=/nonexistent-dir/t.txt"; do
        checks=$((checks + 1))
        env "$setting" QT_QPA_PLATFORM=offscreen timeout 20 "$program" /tmp/quarnel-settings-screens \
            >/dev/null 2>"$err"
        code=$?
        lines="$(wc -l <"$err")"
        if [ "$code" != 2 ] || [ "$lines" != 1 ] || ! grep -qF "$name: $setting: " "$err"; then
            echo "FAIL: $name with $setting: exit $code, standard error:"
            cat "$err"
            failures=$((failures + 1))
        fi
    done
done
rm -f "$err"
echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
