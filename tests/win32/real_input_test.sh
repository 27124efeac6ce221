#!/usr/bin/env bash
# A person at the Windows program: the fader and the Windows stand-in client run under Wine
# on a display of their own with a window manager (openbox), driven with the mouse and the
# keyboard through xdotool. What the person sees is read back from the screen (the swatch
# colours, the sliders' thumbs, which window is on top) and what reached the client from
# the stand-in's transcript.
#
# Usage: tools/on_display.sh --screen 1024x768x24 bash real_input_test.sh WINE FADER.exe STANDIN.exe DPI SCREEN_TEXT.exe
set -uo pipefail
wine=$1 fader=$2 standin=$3 dpi=$4 screen_text=$5

DPI=$dpi
source "$(dirname "$0")/../real_input.sh"
source "$(dirname "$0")/real_input_wine.sh"

# A rectangle of the screen as a picture.
grab() { import -window root -crop "$3x$4+$1+$2" +repage "$5" 2>/dev/null; }

# The screen x of the middle of the dark thumb on the row $3 between $1 and $2, or
# nothing where no thumb shows.
thumb_at() {
    import -window root -crop "$(($2 - $1))x1+$1+$3" -depth 8 txt:- 2>/dev/null |
        awk -F'[,:]' -v left="$1" '/#585858/ { x[n++] = $1 } END {
            if (n > 0) print left + int((x[0] + x[n - 1]) / 2) }'
}

transcript="$work/transcript.txt"
# "Nobody Home" is off line: an Instant Message to that name gets the client's notice.
QUARNEL_STANDIN_OFFLINE="Nobody Home" QUARNEL_STANDIN_TRANSCRIPT="$transcript" "$wine" "$standin" >/dev/null 2>&1 &
pids+=($!)
client="$(find_window 'America  Online')" || { echo "FAILED: the stand-in never showed"; exit 1; }
"$wine" "$fader" >/dev/null 2>&1 &
pids+=($!)
w="$(find_window 'Quarnel Fader')" || { echo "FAILED: the fader never showed"; exit 1; }
await_placed "$w"
fx=$X fy=$Y fw=$WIDTH
echo "dpi $dpi: the chat fader at $fx,$fy, $WIDTH x $HEIGHT"

# Screen points of the chat fader's controls, from their twips: the middle of a control.
middle() { echo "$((fx + $(px "$1") + $(px "$3") / 2)) $((fy + $(px "$2") + $(px "$4") / 2))"; }
key() { xdotool key "$@"; }

# The middle colour's green slider, and a point $1 percent along it.
s_left=$((fx + $(px 1560))) s_right=$((fx + $(px 1560) + $(px 735))) s_y=$((fy + $(px 720) + $(px 255) / 2))
along() { echo "$((s_left + (s_right - s_left) * $1 / 100)) $s_y"; }
# The middle swatch; the program repaints on its own time.
swatch2="$(middle 2280 480 495 735)"
color2() { await_pixel $swatch2 "$1"; }
hex() { printf '%02X' "$1"; }
expect_color2() {
    local seen
    seen="$(color2 "$1")"
    if [ "$seen" = "$1" ]; then pass "$2: the middle swatch shows #$1"; else fail "$2: the middle swatch shows #$seen, not #$1"; fi
}
thumb() { thumb_at "$s_left" "$s_right" "$s_y"; }
expect_thumb() {
    for _ in $(seq 1 40); do
        [ -n "$(thumb)" ] && break
        sleep 0.05
    done
    if [ -n "$(thumb)" ]; then pass "$1: the thumb shows"; else fail "$1: no thumb shows"; fi
}

expect_thumb "a fresh window"

# Sliders under the mouse: a click in the track moves the value by one towards the click.
click $(along 70)
expect_color2 000100 "a click right of the thumb"
click $(along 70)
expect_color2 000200 "another"

# A drag of the thumb to the middle: the value changes once, when it is let go.
start="$(thumb)"
if [ -z "$start" ]; then
    fail "no thumb to drag"
    start=$((s_left + (s_right - s_left) / 4))
fi
read -r mx my <<<"$(along 50)"
xdotool mousemove "$start" "$s_y" mousedown 1
for x in $(seq "$start" 2 "$mx") "$mx"; do xdotool mousemove "$x" "$s_y"; done
# The thumb drawn under the pointer shows the last move was handled; the swatch, drawn in
# the same handling, must not have changed.
held=""
for _ in $(seq 1 40); do
    held="$(thumb)"
    [ -n "$held" ] && [ $((held - mx)) -le 2 ] && [ $((mx - held)) -le 2 ] && break
    sleep 0.05
done
if [ -n "$held" ] && [ $((held - mx)) -le 2 ] && [ $((mx - held)) -le 2 ]; then
    pass "the thumb follows the drag ($held under the pointer at $mx)"
else
    fail "the thumb is at '${held}' while the pointer holding it is at $mx"
fi
seen="$(pixel $swatch2)"
[ "$seen" = 000200 ] && pass "during the drag: the middle swatch still shows #000200" ||
    fail "during the drag: the middle swatch shows #$seen, not #000200"
# While the pointer rests, the drag's tip names the value under the thumb; no hover tip takes
# its place, with the value before the drag or another slider, however long it rests (the
# hover tips show after half a second: three times that is watched).
# Waits for the green slider's tip to show; prints it (nothing if it never does).
green_tip() {
    local tip=""
    for _ in $(seq 1 60); do
        tip="$(tips | grep -m 1 '^Middle colour, green: ' || true)"
        [ -n "$tip" ] && break
        sleep 0.05
    done
    echo "$tip"
}
dragged="$(green_tip)"
under="${dragged##*: }"
if [ -n "$dragged" ] && [ "$under" -ge 90 ] && [ "$under" -le 165 ]; then
    pass "during the drag the tip reads '$dragged'"
else
    fail "during the drag the tip reads '${dragged}', not the value under the thumb"
fi
watched_until=$((SECONDS + 2))
while [ "$SECONDS" -lt "$watched_until" ]; do
    shown="$(tips | tr '\n' '|')"
    if [ -n "$dragged" ] && [ "$shown" != "$dragged|" ]; then
        fail "resting during the drag, the tips read '$shown' where '$dragged' stood"
        break
    fi
    sleep 0.1
done
[ "$SECONDS" -ge "$watched_until" ] && [ -n "$dragged" ] &&
    pass "resting during the drag, only '$dragged' showed"
xdotool mouseup 1
# Let go, the value changes once: wait for the swatch to change.
for _ in $(seq 1 40); do
    seen="$(pixel $swatch2)"
    [ "$seen" != 000200 ] && break
    sleep 0.05
done
g="$(cut -c3-4 <<<"$seen")"
g=$((16#${g:-0}))
if [ "$g" -ge 90 ] && [ "$g" -le 165 ]; then
    pass "the thumb let go in the middle: green $g"
else
    fail "the thumb let go in the middle gave green $g"
fi
[ "$g" = "$under" ] && pass "let go where the tip said: $g" ||
    fail "let go at $g where the tip said '$under'"
# Resting on the thumb after the release, the slider's own tip names its new value.
xdotool mousemove "$mx" "$((s_y + 1))" mousemove "$mx" "$s_y"
hover="$(green_tip)"
[ "$hover" = "Middle colour, green: $g" ] && pass "after the release the tip reads '$hover'" ||
    fail "after the release the tip reads '$hover', not green $g"
click $(along 30)
expect_color2 "00$(hex $((g - 1)))00" "a click left of the thumb"
click $(along 70)
expect_color2 "00$(hex "$g")00" "a click right of the thumb"

# Keys on the focused slider (the one clicked): the value moves and the thumb stays.
key Right
expect_color2 "00$(hex $((g + 1)))00" "Right"
expect_thumb "after Right"
key End
expect_color2 00FF00 "End"
expect_thumb "after End"
key Home
expect_color2 000000 "Home"
expect_thumb "after Home"
# Its focus rectangle shows whole, between the arrows, though the sliders above and below
# overlap its edges by a pixel or two, also once the window has drawn all of them again (as
# after a restore), whichever came last.
arrow=$(px 255)
click $(middle 3720 120 255 255)
await_state "$w" Iconic || fail "the minimise mark did not minimise"
xdotool windowactivate --sync "$w" 2>/dev/null
await_active "$w" "restored with the green slider focused"
if shown="$(await_whole_focus $((s_left + arrow)) $((fy + $(px 720))) $((s_right - s_left - 2 * arrow)) "$arrow")"; then
    pass "the focused slider's focus rectangle shows whole"
else
    fail "the focused slider's focus rectangle does not show whole ($shown)"
fi

# A held arrow steps the value; meanwhile no hover tip shows (it would name the value it
# showed first), however the hand holding it trembles, and once it is let go the tip names
# the value reached.
xdotool mousemove $((s_right - arrow / 2)) "$s_y" mousedown 1
stale=""
watched_until=$((SECONDS + 3))
tremble=0
while [ "$SECONDS" -lt "$watched_until" ]; do
    tremble=$((1 - tremble))
    xdotool mousemove $((s_right - arrow / 2 + tremble)) "$s_y"
    shown="$(tips | grep -m 1 '^Middle colour, green: ' || true)"
    [ -n "$shown" ] && stale="$shown"
    sleep 0.1
done
xdotool mouseup 1
held="$(cut -c3-4 <<<"$(pixel $swatch2)")"
held=$((16#${held:-0}))
[ -z "$stale" ] && [ "$held" -gt 10 ] && pass "an arrow held 3 s (green $held): no tip meanwhile" ||
    fail "an arrow held 3 s (green $held): the tip '$stale' showed meanwhile"
xdotool mousemove $((s_right - arrow / 2 - 1)) "$s_y" mousemove $((s_right - arrow / 2)) "$s_y"
hover="$(green_tip)"
[ "$hover" = "Middle colour, green: $held" ] && pass "let go, the tip reads '$hover'" ||
    fail "let go at green $held, the tip reads '$hover'"
key Home
expect_color2 000000 "Home after the held arrow"
key Tab Right
expect_color2 000001 "Tab to the blue slider, then Right"
# A key shows the value in a tip, and a screen reader is told it.
blue_tip=""
for _ in $(seq 1 40); do
    blue_tip="$(tips | grep -m 1 '^Middle colour, blue: ' || true)"
    [ "$blue_tip" = "Middle colour, blue: 1" ] && break
    sleep 0.05
done
[ "$blue_tip" = "Middle colour, blue: 1" ] && pass "Tab, then Right: the tip reads '$blue_tip'" ||
    fail "Tab, then Right: the tip reads '$blue_tip', not 'Middle colour, blue: 1'"
for _ in $(seq 1 40); do
    told="$(accessible 'Quarnel Fader' | awk -F'\t' '$2 == "Middle colour, blue" { print $3 " " $4 }')"
    [ "$told" = "51 1" ] && break
    sleep 0.05
done
[ "$told" = "51 1" ] && pass "a screen reader is told of a slider with the value 1" ||
    fail "a screen reader is told '$told' of the blue slider, not a slider (51) with 1"

# Minimised and restored, the window gives the focus back to the blue slider.
click $(middle 3720 120 255 255)
await_state "$w" Iconic && pass "minimised" || fail "the minimise mark did not minimise"
xdotool windowactivate --sync "$w" 2>/dev/null
await_active "$w" "restored"
key Right
expect_color2 000002 "restored, Right"

# On top: the client activated and spread over the whole screen does not cover the fader.
if xprop -id "$w" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null; then
    pass "the chat fader is kept above"
else
    fail "the chat fader is not kept above"
fi
top_strip="$fx $fy $fw $(px 480)"
grab $top_strip "$work/before.png"
xdotool windowmove "$client" 0 0 windowsize "$client" 1024 740
xdotool windowactivate --sync "$client" 2>/dev/null
click 40 300
await_active "$client" "the client clicked"
# Which is above which, as the window manager stacks them (bottom first): the fader must
# stay above the client it was activated over.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' |
    while read -r id; do echo $((id)); done; }
order="$(stacking | grep -nxE "$w|$client" | cut -d: -f2 | xargs)"
if [ "$order" = "$client $w" ]; then
    pass "the window manager keeps the fader above the active client"
else
    fail "the window manager stacks the client and the fader as '$order' (bottom first), not '$client $w'"
fi
grab $top_strip "$work/after.png"
differ="$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)"
if [ "$differ" = 0 ]; then
    pass "the client activated over the fader leaves it on top"
else
    fail "the client activated over the fader covers $differ of its pixels"
fi
expect_color2 000002 "the swatch over the client"

# Back to the fader, whatever the last step left on top.
xdotool windowactivate --sync "$w" 2>/dev/null
await_active "$w" "activated again"

# Alt+Space: the window's menu (here the window manager's, which takes the keys first), and
# its Minimise ("n" in both) goes the mark's way; restored, the keyboard is where it was.
key alt+space
sleep 0.5
key n
await_state "$w" Iconic && pass "Alt+Space, then Minimise: minimised" ||
    fail "Alt+Space, then Minimise did not minimise"
xdotool windowactivate --sync "$w" 2>/dev/null
await_active "$w" "restored after Alt+Space"
key Right
expect_color2 000003 "restored from the window menu, Right"

# The wheel with the keyboard in the message box: it moves the slider under the pointer, a
# step a notch (towards the person, up), and the keyboard stays in the box.
click $(middle 240 1320 3855 330)
xdotool mousemove $(along 50)
xdotool click 5 click 5
expect_color2 000203 "two notches of the wheel on the green slider"
xdotool click 4
expect_color2 000103 "a notch back"
key ctrl+a
xdotool type --delay 20 "kept"
for _ in $(seq 1 40); do
    told="$(accessible 'Quarnel Fader' | awk -F'\t' '$2 == "Message" { print $4 }')"
    [ "$told" = kept ] && break
    sleep 0.05
done
[ "$told" = kept ] && pass "after the wheel the keyboard is still in the message box" ||
    fail "after the wheel, typing gave the message box '$told'"

# Closes the IM fader with its close mark; the chat fader comes back.
close_im() {
    local im
    im="$(find_window 'Quarnel IM Fader')" || return 1
    await_placed "$im"
    click $((X + $(px 3960) + $(px 255) / 2)) $((Y + $(px 120) + $(px 255) / 2))
    find_window 'Quarnel Fader' >/dev/null || return 1
    # The closed window goes a moment after the chat fader is back.
    for _ in $(seq 1 100); do
        xdotool getwindowname "$im" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    return 1
}

# Waits until the control at $1,$2 ($3 x $4 pixels) shows a focus rectangle: a row of
# dots, black on every other pixel across most of its width.
await_focus_rectangle() {
    for _ in $(seq 1 60); do
        import -window root -crop "$3x$4+$1+$2" -depth 8 txt:- 2>/dev/null |
            awk -F'[,:]' -v width="$3" '/#000000/ { n[$2 "," ($1 % 2)]++ }
                END { for (k in n) if (n[k] * 3 >= width) { split(k, r, ",")
                    if (n[r[1] "," (1 - r[2])] + 0 <= 2) found = 1 }
                    exit !found }' && return 0
        sleep 0.05
    done
    return 1
}
# How many notices the client has shown, and a wait until it has shown $1.
notices() { grep -c $'\tnotice\t' "$transcript"; }
await_notices() {
    for _ in $(seq 1 100); do
        [ "$(notices)" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# An Instant Message to the off-line name, sent with the mouse: the client shows its notice
# and the program answers it. The keyboard is still on "Send 2 IM": Space sends again.
im_after_notice() {
    local im X Y send_button
    im="$(find_window 'Quarnel IM Fader')" || return
    await_active "$im" "the IM fader" || return
    await_placed "$im"
    send_button="$((X + $(px 3120))) $((Y + $(px 1800))) $(px 975) $(px 255)"
    click $((X + $(px 240) + $(px 1815) / 2)) $((Y + $(px 1320) + $(px 330) / 2))
    key ctrl+a
    xdotool type --delay 20 "Nobody Home"
    click $((X + $(px 3120) + $(px 975) / 2)) $((Y + $(px 1800) + $(px 255) / 2))
    if ! await_notices 1; then
        fail "Send 2 IM to an off-line name: no notice"
        return
    fi
    # The notice comes and goes; the person waits to see the button's focus again.
    for _ in $(seq 1 60); do
        dialogs | grep '^America Online' >/dev/null || break
        sleep 0.05
    done
    if ! await_focus_rectangle $send_button; then
        fail "after the notice, no focus shows on Send 2 IM"
        return
    fi
    key space
    if await_notices 2; then
        pass "after the notice, Space sends again from Send 2 IM"
        # Its notice answered too, the send is over before the window closes.
        await_focus_rectangle $send_button ||
            fail "after the second notice, no focus shows on Send 2 IM"
    else
        fail "after the notice, Space sent nothing: no control has the keyboard"
    fi
}

# To the IM fader and back: the button that opened it has the focus again.
click $(middle 3120 1800 975 255)
if im="$(find_window 'Quarnel IM Fader')" &&
    xprop -id "$im" _NET_WM_STATE | grep _NET_WM_STATE_ABOVE >/dev/null; then
    pass "the IM fader is kept above"
else
    fail "the IM fader is not kept above"
fi
if close_im; then
    await_active "$w" "back from the IM fader"
    state="$(wm_state "$w")"
    [ "$state" = Normal ] && pass "back from the IM fader: on the screen" ||
        fail "back from the IM fader: the chat fader is '$state'"
    key space
    if find_window 'Quarnel IM Fader' >/dev/null; then
        pass "back from the IM fader, Space presses the IM Fader button again"
        im_after_notice
        close_im || fail "the IM fader did not close"
    else
        fail "back from the IM fader, Space finds no control with the focus"
    fi
else
    fail "the IM fader did not open and close"
fi
xdotool windowactivate --sync "$w" 2>/dev/null

# A message typed, faded with Enter from red to blue and sent to the room.
click $(middle 240 480 735 255)
key End
start_seen="$(await_pixel $(middle 960 480 495 735) FF0000)"
click $(middle 2880 960 735 255)
key End
[ "$start_seen" = FF0000 ] && [ "$(await_pixel $(middle 3600 480 495 735) 0000FF)" = 0000FF ] &&
    pass "the start colour red, the end colour blue" || fail "the start and end swatches are not red and blue"
click $(middle 240 1320 3855 330)
key ctrl+a
xdotool type --delay 20 "Hi there"
key Return
click $(middle 2040 1800 1095 255)
sent=""
for _ in $(seq 1 100); do
    sent="$(grep -P '\tchat\t.*Color=' "$transcript" 2>/dev/null | tail -n 1 | cut -f3-)"
    [ -n "$sent" ] && break
    sleep 0.1
done
if [ "$(sed 's/<[^>]*>//g' <<<"$sent")" = "Hi there" ]; then
    pass "the room got the faded message"
else
    fail "the room got '$sent'"
    tail -n 3 "$transcript"
fi
# The client draws the line from its markup: its first and last characters in their
# colours (dark red and blue), read from the screen where the room's lines show, left of
# the fader.
first_colour="$(grep -o -m 1 '#[0-9A-F]\{6\}' <<<"$sent" | head -n 1)"
last_colour="$(grep -o '#[0-9A-F]\{6\}' <<<"$sent" | tail -n 1)"
room_pixels() {
    local id left top width height
    read -r id left top width height <<<"$("$wine" "$screen_text" boxes RICHCNTL 2>/dev/null |
        tr -d '\r' | awk '$1 == 101' | head -n 1)"
    [ -n "${height:-}" ] || return
    [ $((left + width)) -gt "$fx" ] && width=$((fx - left))
    import -window root -crop "${width}x$height+$left+$top" -depth 8 txt:- 2>/dev/null
}
drawn=""
for _ in $(seq 1 40); do
    pixels="$(room_pixels)"
    if grep -q "$first_colour" <<<"$pixels" && grep -q "$last_colour" <<<"$pixels"; then
        drawn=yes
        break
    fi
    sleep 0.05
done
[ -n "$drawn" ] && pass "the room shows the line in its colours, $first_colour to $last_colour" ||
    fail "the room's lines show no $first_colour and $last_colour: not drawn from their markup"

# Characters the client's code page lacks: the preview shows them as the room will, its tip
# names them, and the room gets exactly what the preview showed.
click $(middle 240 1320 3855 330)
key ctrl+a
xdotool type --delay 30 "Hi → é 中"
key Return
preview_told() { accessible 'Quarnel Fader' | awk -F'\t' '$2 == "Preview" { print $4 }'; }
shown=""
for _ in $(seq 1 40); do
    shown="$(preview_told)"
    [ -n "$shown" ] && [ "$shown" != "Hi there" ] && break
    sleep 0.05
done
case "$shown" in
    "Hi ? é ?") pass "the preview shows '$shown', as the room will" ;;
    *) fail "the preview shows '$shown', not 'Hi ? é ?'" ;;
esac
xdotool mousemove $(middle 240 2160 3855 375)
preview_tip=""
for _ in $(seq 1 60); do
    preview_tip="$(tips | grep -m 1 '^Will not reach' || true)"
    [ -n "$preview_tip" ] && break
    sleep 0.05
done
[ "$preview_tip" = "Will not reach the room as typed: → 中" ] &&
    pass "the preview's tip reads '$preview_tip'" || fail "the preview's tip reads '$preview_tip'"
lines_before="$(grep -c $'\tchat\t' "$transcript")"
click $(middle 2040 1800 1095 255)
sent=""
for _ in $(seq 1 100); do
    [ "$(grep -c $'\tchat\t' "$transcript")" -gt "$lines_before" ] &&
        sent="$(grep -P '\tchat\t.*Color=' "$transcript" | tail -n 1 | cut -f3- | sed 's/<[^>]*>//g')" &&
        break
    sleep 0.1
done
[ -n "$sent" ] && [ "$sent" = "$shown" ] && pass "the room got '$sent', what the preview showed" ||
    fail "the room got '$sent' where the preview showed '$shown'"

# The markup box as a person selects in it: a longer message, faded with Enter.
click $(middle 240 1320 3855 330)
key ctrl+a
xdotool type --delay 5 "The quick brown fox jumps over the lazy dog, and again, and again."
key Return
box_left=$((fx + $(px 240))) box_top=$((fy + $(px 2520)))
box_right=$((box_left + $(px 3855))) box_bottom=$((box_top + $(px 495)))
# The wheel over the box scrolls it, though the keyboard is in the message box.
box_area="$((box_right - box_left))x$((box_bottom - box_top))+$box_left+$box_top"
import -window root -crop "$box_area" +repage "$work/box-top.png" 2>/dev/null
xdotool mousemove $(((box_left + box_right) / 2)) $(((box_top + box_bottom) / 2)) click 5
scrolled=""
for _ in $(seq 1 40); do
    import -window root -crop "$box_area" +repage "$work/box-now.png" 2>/dev/null
    [ "$(compare -metric AE "$work/box-top.png" "$work/box-now.png" null: 2>&1)" != 0 ] &&
        scrolled=yes && break
    sleep 0.05
done
[ -n "$scrolled" ] && pass "the wheel over the markup box scrolls it" ||
    fail "the wheel over the markup box left it as it was"
xdotool click 4
back=""
for _ in $(seq 1 40); do
    import -window root -crop "$box_area" +repage "$work/box-now.png" 2>/dev/null
    [ "$(compare -metric AE "$work/box-top.png" "$work/box-now.png" null: 2>&1)" = 0 ] &&
        back=yes && break
    sleep 0.05
done
[ -n "$back" ] && pass "a notch back shows the top again" || fail "a notch back did not show the top"
check_drag_scroll "$box_left" "$box_top" "$box_right" "$box_bottom" 5

# Where a line wraps: Shift+End twice stays on the first line, and Shift+Home goes back to
# its start, leaving nothing selected.
highlighted() {
    import -window root -crop "$((box_right - box_left - 20))x$((box_bottom - box_top))+$box_left+$box_top" \
        -depth 8 txt:- 2>/dev/null | grep -c '#3096FA'
}
await_highlight() {  # more than none ($1 = some) or none ($1 = none)
    for _ in $(seq 1 40); do
        n="$(highlighted)"
        { [ "$1" = some ] && [ "$n" -gt 0 ]; } || { [ "$1" = none ] && [ "$n" -eq 0 ]; } && return 0
        sleep 0.05
    done
    return 1
}
key ctrl+Home
click $((box_left + 3)) $((box_top + 6))
key shift+End
if await_highlight some; then
    key shift+End shift+Home
    await_highlight none && pass "Shift+End twice, Shift+Home: back at the line's start, nothing selected" ||
        fail "Shift+End twice, Shift+Home left $(highlighted) highlighted pixels"
else
    fail "Shift+End selected nothing"
fi

# A click in line 1, then the keys a person selects a line with.
key ctrl+Home
check_line_selection "$box_left" "$box_top" $((box_right - box_left)) $((box_bottom - box_top)) '#3096FA'

# The program started again, as from its icon: the second start ends at once, announces
# nothing and leaves the running fader in front: above the client the user last used (the
# window manager keeps the keyboard where that user put it), and restored and active when it
# was minimised.
loaded="$(grep -c 'L</b>oaded' "$transcript")"
for how in "shown" "minimised"; do
    if [ "$how" = minimised ]; then
        click $(middle 3720 120 255 255)
        await_state "$w" Iconic || fail "the minimise mark did not minimise"
    fi
    xdotool windowactivate --sync "$client" 2>/dev/null
    await_active "$client" "the client activated before a second start (the fader $how)"
    timeout 60 "$wine" "$fader" >/dev/null 2>&1
    code=$?
    [ "$code" = 0 ] && pass "a second start with the fader $how ends with 0" ||
        fail "a second start with the fader $how ended with $code"
    if [ "$how" = minimised ]; then
        await_active "$w" "a second start with the fader minimised" &&
            pass "a second start restores the minimised fader and gives it the keyboard"
    fi
    order="$(stacking | grep -nxE "$w|$client" | cut -d: -f2 | xargs)"
    [ "$order" = "$client $w" ] && [ "$(wm_state "$w")" = Normal ] &&
        pass "after a second start with the fader $how it stands above the client" ||
        fail "after a second start with the fader $how: stacked '$order', $(wm_state "$w")"
done
shown="$(windows_called 'Quarnel Fader')"
[ "$shown" = 1 ] && pass "one chat fader on the screen" || fail "$shown chat faders on the screen"
[ "$(grep -c 'L</b>oaded' "$transcript")" = "$loaded" ] && pass "nothing announced again" ||
    fail "a second start announced: $(tail -n 3 "$transcript" | cut -f3- | tr '\n' '|')"
xdotool windowactivate --sync "$w" 2>/dev/null

# Alt+F4, the window manager's close: the chat fader's close sequence ends the program.
await_active "$w" "before Alt+F4"
unloaded="$(grep -c 'U</b>nloaded' "$transcript")"
key alt+F4
closed=""
for _ in $(seq 1 150); do
    if [ "$(grep -c 'U</b>nloaded' "$transcript")" -gt "$unloaded" ] &&
        ! xdotool search --name '^Quarnel Fader$' >/dev/null 2>&1; then
        closed=yes
        break
    fi
    sleep 0.1
done
[ -n "$closed" ] && pass "Alt+F4 closed the fader with its closing lines" || fail "Alt+F4 did not close the fader"

echo "$failures failed"
exit $((failures > 0))
