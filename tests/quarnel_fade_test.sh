#!/bin/sh
# Runs the built quarnel-fade as a script would: pipes, exit codes, streams.
fade="$1"
. "$(dirname "$0")/checks.sh"

check "piped line" "$(echo hi | "$fade" -e black)" "<Font Color=#000000>h<Font Color=#000000>i"
check "no colour option: the rainbow" "$(echo hi | "$fade")" "$(echo hi | "$fade" --preset rainbow)"
check "-h is --help" "$("$fade" -h)" "$("$fade" --help)"
check "-V is --version" "$("$fade" -V)" "$("$fade" --version)"
check "bundled short options" "$("$fade" -wlcred,blue "$(printf 'ab\ncd')")" \
    "$("$fade" --wavy --per-line --colors red,blue "$(printf 'ab\ncd')")"
check "CSS colours" "$("$fade" -s '#f00' -m 'rgb(0 255 0)' -e 'hsl(240,100%,50%)' abc)" \
    "<Font Color=#808000>a<Font Color=#00FF00>b<Font Color=#0000FF>c"
input=/tmp/quarnel-fade-input.$$
printf 'hi\n' >"$input"
check "a file to read" "$("$fade" -e white -i "$input")" "<Font Color=#000000>h<Font Color=#FFFFFF>i"
check "- reads standard input" "$(echo hi | "$fade" -e white -i -)" "<Font Color=#000000>h<Font Color=#FFFFFF>i"
rm -f "$input"
"$fade" -i "$input" >/dev/null 2>&1
check "exit code for a file that is not there" "$?" "1"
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

# Colours by name, a list, a preset, a line at a time, as a script would pipe them.
check "a colour list" "$("$fade" --colors red,lime,blue abc)" \
    "<Font Color=#808000>a<Font Color=#00FF00>b<Font Color=#0000FF>c"
check "a preset" "$("$fade" --preset rgb abc)" "$("$fade" --colors FF0000,00FF00,0000FF abc)"
check "a fade per line" "$(printf 'ab\n\nab\n' | "$fade" --per-line --colors red,blue)" \
    "$(printf '<Font Color=#800080>a<Font Color=#0000FF>b\n\n<Font Color=#800080>a<Font Color=#0000FF>b')"
out="$("$fade" --colors red,bleu x 2>/tmp/quarnel-fade-err.$$)"
check "exit code on a misspelt colour name" "$?" "2"
check "nothing on stdout for a misspelt name" "$out" ""
check "the nearest name suggested" "$(cat /tmp/quarnel-fade-err.$$)" \
    "quarnel-fade: --colors: unknown colour name 'bleu': did you mean blue?"
rm -f /tmp/quarnel-fade-err.$$

# Line ends: one break each in HTML, whatever their kind; no carriage return reaches it.
check "a Windows line end is one break in HTML" \
    "$(printf 'one\r\ntwo\rthree' | "$fade" -f html | grep -o '<br>' | wc -l)" "2"
check "no carriage return in HTML" "$(printf 'one\r\ntwo\r' | "$fade" -f html | tr -dc '\r' | wc -c)" "0"

# Input that never ends and is not UTF-8 is refused at its first bad byte, whole or a line at
# a time (a hang here is ended by the test's time-out).
for args in "-i /dev/urandom" "-l -i /dev/urandom"; do
    # shellcheck disable=SC2086
    "$fade" $args >/dev/null 2>&1
    check "endless bad input refused: $args" "$?" "2"
done

# A line at a time, each line shows as soon as it has ended, while its writer still writes:
# the first line is read back from the output before the second is written.
fifo=/tmp/quarnel-fade-fifo.$$
out=/tmp/quarnel-fade-out.$$
rm -f "$fifo" "$out"
mkfifo "$fifo"
"$fade" -l -c red,blue <"$fifo" >"$out" &
faded=$!
exec 3>"$fifo"
printf 'ab\n' >&3
first="<Font Color=#800080>a<Font Color=#0000FF>b"
tries=0
while [ "$(cat "$out")" != "$first" ] && [ "$tries" -lt 1200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
check "the first line out while the writer writes" "$(cat "$out")" "$first"
printf 'cde' >&3
exec 3>&-
wait "$faded"
check "then the rest" "$(cat "$out")" \
    "$(printf '%s\n%s' "$first" '<Font Color=#AA0055>c<Font Color=#5500AA>d<Font Color=#0000FF>e')"
rm -f "$fifo" "$out"

# The presets are drawn in colour on a terminal only (a pseudo-terminal, by script), and not
# where NO_COLOR is set.
esc="$(printf '\033')"
check "presets piped: no colour" "$("$fade" --list-presets | grep -c "$esc")" "0"
if script -qec true /dev/null >/dev/null 2>&1; then
    check "presets on a terminal: each drawn" \
        "$(env -u NO_COLOR script -qec "'$fade' --list-presets" /dev/null | grep -c "$esc\[38;2;")" \
        "$("$fade" --list-presets | wc -l)"
    check "presets on a terminal with NO_COLOR: no colour" \
        "$(NO_COLOR=1 script -qec "'$fade' --list-presets" /dev/null | grep -c "$esc")" "0"
fi

# Failed reads and writes are reported, never passed off as success.
err=/tmp/quarnel-fade-err.$$
for args in "--help" "--ansi x" "x" "--format html x"; do
    # shellcheck disable=SC2086
    "$fade" $args >/dev/full 2>"$err"
    code=$?
    check "exit code writing $args to a full disk" "$code" "1"
    check "error writing $args to a full disk" "$(cat "$err")" \
        "quarnel-fade: write error: No space left on device"
done
head -c 3000000 /dev/zero | tr '\0' 'x' | "$fade" >/dev/full 2>"$err"
check "exit code writing 3 MB to a full disk" "$?" "1"

"$fade" </ >/dev/null 2>"$err"
check "exit code reading a directory" "$?" "1"
check "error reading a directory" "$(cat "$err")" "quarnel-fade: read error: Is a directory"
"$fade" <&- >/dev/null 2>"$err"
check "exit code reading a closed input" "$?" "1"
check "error reading a closed input" "$(cat "$err")" "quarnel-fade: read error: Bad file descriptor"

# A reader that stops early: with SIGPIPE ignored the write fails and says so; by default
# the signal ends the command, as it ends cat.
out="$( (trap '' PIPE; head -c 2000000 /dev/zero | tr '\0' 'x' | "$fade" 2>"$err"; echo "code $?" >"$err.code") | head -c 100 | wc -c)"
check "bytes a closed pipe took" "$out" "100"
check "exit code writing to a closed pipe, SIGPIPE ignored" "$(cat "$err.code")" "code 1"
check "error writing to a closed pipe" "$(cat "$err")" "quarnel-fade: write error: Broken pipe"
(yes; echo "code $?" >"$err.code") | head -c 1 >/dev/null
if [ "$(cat "$err.code")" = "code 141" ]; then
    # Only where this shell was not started with SIGPIPE ignored (it cannot be restored).
    (head -c 2000000 /dev/zero | tr '\0' 'x' | "$fade" 2>"$err"; echo "code $?" >"$err.code") |
        head -c 100 >/dev/null
    check "killed by SIGPIPE by default" "$(cat "$err.code")" "code 141"
fi

# Running out of memory: the preview is drawn in memory, 20 MB of it cannot fit in 400 MB.
# (Skipped where the limit cannot be set, as under AddressSanitizer, which reserves more.)
if (ulimit -v 400000 && "$fade" --version >/dev/null 2>&1); then
    (ulimit -v 400000 && head -c 20000000 /dev/zero | tr '\0' 'y' | "$fade" --ansi >/dev/null \
        2>"$err")
    check "exit code out of memory" "$?" "1"
    check "error out of memory" "$(cat "$err")" "quarnel-fade: out of memory"
fi
rm -f "$err" "$err.code"

checks_done
