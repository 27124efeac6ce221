#!/bin/sh
# quarnel-fade.exe under Wine, read from a file as a Windows user would give it: the terminal
# colours give a letter and its accent, an emoji sequence and a flag one colour each, from the
# same Unicode table as on Linux; a Windows text file's line ends are one break each in HTML;
# bad input is refused. (Standard output is in text mode there: each "\n" comes out "\r\n".)
#     quarnel_fade_exe_test.sh WINE quarnel-fade.exe
wine="$1"
fade="$2"
. "$(dirname "$0")/../checks.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bytes() { od -An -tx1 | tr -s ' \n' ' '; }

# e with a combining acute; woman ZWJ girl; two regional indicators: seven code points, three
# clusters, each in the colour its first code point has in the chat markup (red to blue over
# seven: the first, third and sixth, #DB0024, #92006D, #2400DB).
printf 'e\314\201\360\237\221\251\342\200\215\360\237\221\247\360\237\207\253\360\237\207\267' \
    >"$work/clusters.txt"
check "one colour a cluster" \
    "$("$wine" "$fade" -f ansi -c red,blue -i "Z:$work/clusters.txt" | bytes)" \
    "$(printf '\033[38;2;219;0;36me\314\201\033[38;2;146;0;109m\360\237\221\251\342\200\215\360\237\221\247\033[38;2;36;0;219m\360\237\207\253\360\237\207\267\033[0m\r\n' | bytes)"

printf 'a\r\nb\rc' >"$work/lines.txt"
check "a line end is one break in HTML" \
    "$("$wine" "$fade" -f html -c red,blue -i "Z:$work/lines.txt" | grep -o '<br>' | wc -l)" "2"

printf 'ok\377' >"$work/bad.txt"
"$wine" "$fade" -i "Z:$work/bad.txt" >/dev/null 2>&1
check "bad input refused" "$?" "2"
checks_done
