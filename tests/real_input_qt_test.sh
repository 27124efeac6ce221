#!/usr/bin/env bash
# A person at the Qt program: the fader and its stand-in client on a display of the test's
# own with a window manager (openbox), driven with the mouse and the keyboard through
# xdotool; what the person sees is read back from the window manager.
#
# Usage: tools/on_display.sh bash real_input_qt_test.sh FADER SCALE   (Qt's scale: 1 or 2)
# (on_display.sh's screen is 1280x1024)
set -uo pipefail
fader=$1 scale=$2

DPI=$((96 * scale))
source "$(dirname "$0")/real_input.sh"

# The middle of a control of window $1, from its place in twips.
middle() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X + $(px "$2") + $(px "$4") / 2)) $((Y + $(px "$3") + $(px "$5") / 2))"
}

QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" QUARNEL_STANDIN_TRANSCRIPT="$work/transcript.txt" \
    "$fader" >/dev/null 2>&1 &
pids+=($!)
w="$(find_window 'Quarnel Fader')" || { echo "FAILED: the chat fader never showed"; exit 1; }
await_active "$w" "the chat fader at start-up"
echo "scale $scale: the chat fader is window $w"

# The stand-in's window, frame and all, within the screen.
if client="$(find_window 'Stand-in chat client')"; then
    eval "$(xdotool getwindowgeometry --shell "$client")"
    read -r left right top bottom < <(xprop -id "$client" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p' | tr -d ',')
    if [ "$X" -ge "${left:-0}" ] && [ "$((Y - ${top:-0}))" -ge 0 ] &&
        [ "$((X + WIDTH + ${right:-0}))" -le 1280 ] && [ "$((Y + HEIGHT + ${bottom:-0}))" -le 1024 ]; then
        pass "the stand-in's window is within the screen (${WIDTH}x$HEIGHT at $X,$Y)"
    else
        fail "the stand-in's window (${WIDTH}x$HEIGHT at $X,$Y, frame $left $right $top $bottom) leaves the 1280x1024 screen"
    fi
else
    fail "the stand-in's window never showed"
fi

# Minimised with its "–", restored as a task bar does; then to the IM fader and back.
for try in 1 2 3; do
    click $(middle "$w" 3720 120 255 255)
    await_state "$w" Iconic && pass "try $try: the \"–\" minimises" ||
        fail "try $try: the \"–\" did not minimise (state '$(wm_state "$w")')"
    xdotool windowactivate --sync "$w" 2>/dev/null
    await_state "$w" Normal && await_active "$w" "try $try: restored" &&
        pass "try $try: restored as a task bar does"
    click $(middle "$w" 3120 1800 975 255)
    im="$(find_window 'Quarnel IM Fader')" || { fail "try $try: the IM fader never showed"; continue; }
    click $(middle "$im" 3960 120 255 255)
    if await_state "$w" Normal && await_active "$w" "try $try: back from the IM fader"; then
        pass "try $try: the chat fader is back on the screen, with the keyboard"
    else
        fail "try $try: the chat fader came back '$(wm_state "$w")'"
        xdotool windowactivate --sync "$w" 2>/dev/null
    fi
    # The keyboard is where it was: on the button that opened the IM fader.
    xdotool key space
    if im="$(find_window 'Quarnel IM Fader')"; then
        pass "try $try: Space presses \"IM Fader\" again"
        click $(middle "$im" 3960 120 255 255)
        await_state "$w" Normal && await_active "$w" "try $try: back again" || true
    else
        fail "try $try: Space found no control with the keyboard"
    fi
done

# A drag that rests below the markup box goes on scrolling, with no more movement: the dark
# thumb of the box's scroll bar goes down while the pointer stays still.
click $(middle "$w" 240 1320 3855 330)
xdotool key ctrl+a
xdotool type --delay 5 "The quick brown fox jumps over the lazy dog, and again, and again."
xdotool key Return
eval "$(xdotool getwindowgeometry --shell "$w")"
box_left=$((X + $(px 240))) box_top=$((Y + $(px 2520)))
box_right=$((box_left + $(px 3855))) box_bottom=$((box_top + $(px 495)))
check_drag_scroll "$box_left" "$box_top" "$box_right" "$box_bottom" $((4 * scale))

echo "$failures failed"
exit $((failures > 0))
