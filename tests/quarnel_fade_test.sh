#!/bin/sh
# Runs the built quarnel-fade as a script would: pipes, exit codes, streams.
fade="$1"
failures=0
checks=0
check() {
    checks=$((checks + 1))
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: expected [$3], got [$2]"
        failures=$((failures + 1))
    fi
}

check "piped line" "$(echo hi | "$fade")" "<Font Color=#000000>h<Font Color=#000000>i"
check "words joined" "$("$fade" --end FFFFFF a b)" \
    "<Font Color=#000000>a<Font Color=#000000> <Font Color=#FFFFFF>b"

out="$(printf 'bad\377' | "$fade" 2>/tmp/quarnel-fade-err.$$)"
code=$?
check "exit code on bad UTF-8" "$code" "2"
check "nothing on stdout on error" "$out" ""
check "one line on stderr" "$(wc -l < /tmp/quarnel-fade-err.$$)" "1"
rm -f /tmp/quarnel-fade-err.$$

"$fade" --start 256,0,0 x >/dev/null 2>&1
check "exit code on a component above 255" "$?" "2"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
