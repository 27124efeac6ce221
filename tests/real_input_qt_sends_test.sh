#!/usr/bin/env bash
# A person sends with each send button of the Qt program, pressed by the mouse and by the
# keyboard, for each way a send ends that its stand-in client shows: a chat line, and an
# Instant Message delivered or answered by the client's notice. After each, the keyboard is
# on the button used (its focus rectangle shows whole, clear of the caption, and Space sends
# again from it) and only that button wears the default frame. Also what else a person sees:
# the fader beside the stand-in on a small screen, the preview as crisp as the screen, and
# the keys that select a line of the markup box.
#
# Usage: tools/on_display.sh --screen WxHxD bash real_input_qt_sends_test.sh FADER SCALE
set -uo pipefail
fader=$1 scale=$2

DPI=$((96 * scale))
source "$(dirname "$0")/real_input.sh"
source "$(dirname "$0")/real_input_sends.sh"

# The default frame and the focus frame: the style's highlight along the button's top edge,
# looked for in its top rows (the window's background above is a darker blue).
is_framed() {
    import -window root -crop "$(($3 / 2))x3+$(($1 + $3 / 4))+$2" -depth 8 txt:- 2>/dev/null |
        awk 'function digit(c) { return index("0123456789ABCDEF", c) - 1 }
            function hex(s) { return digit(substr(s, 1, 1)) * 16 + digit(substr(s, 2, 1)) }
            NR > 1 { c = substr($0, index($0, "#") + 1, 6)
                if (hex(substr(c, 5, 2)) > hex(substr(c, 1, 2)) + 64 && hex(substr(c, 3, 2)) > 88)
                    found = 1 }
            END { exit !found }'
}

transcript="$work/transcript.txt"
count_of() {
    case "$1" in
        chat) grep -c $'\tchat\t.*Color=' "$transcript" ;;
        im) grep -c $'\tim\t' "$transcript" ;;
        notice) grep -c $'\tnotice\t' "$transcript" ;;
    esac
}
outcome_chat() { await_count chat $((base + $1)) 100; }
outcome_delivered() { await_count im $((base + $1)) 150; }
outcome_notice() { await_count notice $((base + $1)) 150; }

QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" QUARNEL_STANDIN_OFFLINE="Nobody Home" \
    QUARNEL_STANDIN_TRANSCRIPT="$transcript" "$fader" >/dev/null 2>&1 &
pids+=($!)
w="$(find_window 'Quarnel Fader')" || { echo "FAILED: the chat fader never showed"; exit 1; }
await_active "$w" "the chat fader at start-up"
client="$(find_window 'Stand-in chat client')" || fail "the stand-in's window never showed"
await_placed "$w"
fx=$X fy=$Y fw=$WIDTH fh=$HEIGHT
read -r sw sh <<<"$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p')"

# On a screen with room for both, the stand-in stands beside the fader, frame and all.
if [ "$scale" = 1 ] && [ -n "${client:-}" ]; then
    eval "$(xdotool getwindowgeometry --shell "$client")"
    read -r left right top bottom < <(xprop -id "$client" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p' | tr -d ',')
    outer_left=$((X - ${left:-0})) outer_right=$((X + WIDTH + ${right:-0}))
    if [ "$outer_left" -ge $((fx + fw)) ] || [ "$outer_right" -le "$fx" ]; then
        if [ "$outer_left" -ge 0 ] && [ "$outer_right" -le "$sw" ]; then
            pass "the stand-in ($outer_left..$outer_right) beside the fader ($fx..$((fx + fw))) within the ${sw}-pixel screen"
        else
            fail "the stand-in ($outer_left..$outer_right) leaves the ${sw}-pixel screen"
        fi
    else
        fail "the stand-in ($outer_left..$outer_right) overlaps the fader ($fx..$((fx + fw)))"
    fi
fi

# A message faded from red to blue, and the chat fader's send button.
click $(middle_of $(rect "$fx" "$fy" 240 480 735 255))
xdotool key End
click $(middle_of $(rect "$fx" "$fy" 2880 960 735 255))
xdotool key End
type_into 240 1320 3855 330 "$fx" "$fy" "Crisp letters, fading along"
click $(middle_of $(rect "$fx" "$fy" 240 1800 735 255))  # Fade It

# The preview is drawn at the screen's pixels: at 2x its letters' edges fall between the
# pixel pairs a doubled picture would repeat.
if [ "$scale" = 2 ]; then
    read -r px_left px_top px_width px_height <<<"$(rect "$fx" "$fy" 240 2160 3855 375)"
    split=0
    for _ in $(seq 1 40); do
        split="$(import -window root -crop "${px_width}x$px_height+$((px_left + (px_left % 2)))+$((px_top + (px_top % 2)))" \
            +repage -depth 8 txt:- 2>/dev/null | awk -F'[,:]' 'NR > 1 {
                c[$1 "," $2] = substr($0, index($0, "#") + 1, 6) }
            END { for (k in c) { split(k, p, ","); x = p[1]; y = p[2]
                    if (x % 2 || y % 2 || c[k] == "FFFFFF") continue
                    if (c[k] != c[(x + 1) "," y] || c[k] != c[x "," (y + 1)] ||
                        c[k] != c[(x + 1) "," (y + 1)]) n++ }
                print n + 0 }')"
        [ "$split" -gt 20 ] && break
        sleep 0.05
    done
    [ "$split" -gt 20 ] && pass "the preview is drawn at 2x: $split pixel pairs split by ink" ||
        fail "the preview is doubled from 1x: $split pixel pairs split by ink"
fi

mapfile -t buttons < <(buttons_of "$fx" "$fy" "${chat_fader_buttons[@]}")
base="$(count_of chat)"
matrix chat Command3 "Send 2 Chat" "${buttons[@]}"

# The markup box: the keys select line 1.
read -r box_left box_top box_width box_height <<<"$(rect "$fx" "$fy" 240 2520 3855 495)"
check_line_selection "$box_left" "$box_top" "$box_width" "$box_height" '#308CC6'

# The IM fader's send button, to a name on line and to one the client cannot reach.
click $(middle_of $(rect "$fx" "$fy" 3120 1800 975 255))
if im="$(find_window 'Quarnel IM Fader')" && await_active "$im" "the IM fader"; then
    await_placed "$im"
    ix=$X iy=$Y
    type_into 240 1320 1815 330 "$ix" "$iy" "Pal One"
    click $(middle_of $(rect "$ix" "$iy" 240 1800 1215 255))  # Fade Normal
    mapfile -t buttons < <(buttons_of "$ix" "$iy" "${im_fader_buttons[@]}")
    base="$(count_of im)"
    matrix delivered Command3 "Send 2 IM" "${buttons[@]}"
    type_into 240 1320 1815 330 "$ix" "$iy" "Nobody Home"
    base="$(count_of notice)"
    matrix notice Command3 "Send 2 IM" "${buttons[@]}"
else
    fail "the IM fader never showed"
fi

echo "$failures failed"
exit $((failures > 0))
