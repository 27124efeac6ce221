#!/usr/bin/env bash
# A person at the Qt program: the fader and its stand-in client on a display of the test's
# own with a window manager (openbox), driven with the mouse and the keyboard through
# xdotool; what the person sees is read back from the window manager.
#
# Usage: real_input_qt_test.sh FADER SCALE     (SCALE: Qt's scale factor, 1 or 2)
set -uo pipefail
fader=$1 scale=$2

work="$(mktemp -d)"
failures=0
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 5>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

# A length in twips, as the program places its controls, in this screen's pixels.
px() { echo $(((($1) * 96 * scale + 720) / 1440)); }

# Waits for a visible window whose title is exactly $1; prints its id.
find_window() {
    local w
    for _ in $(seq 1 150); do
        w="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)"
        [ -n "$w" ] && echo "$w" && return 0
        sleep 0.1
    done
    return 1
}
# Waits until the window $1 has the keyboard.
await_active() {
    for _ in $(seq 1 100); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "$2: the window never became active"
    return 1
}
# The window manager's state of window $1: Normal, Iconic, or nothing while unmapped.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
await_state() {
    for _ in $(seq 1 100); do
        [ "$(wm_state "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    return 1
}
click() { xdotool mousemove "$1" "$2" click 1; }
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
box_thumb() {
    import -window root -crop "1x$((box_bottom - box_top))+$((box_right - 4 * scale))+$box_top" \
        -depth 8 txt:- 2>/dev/null | awk -F'[,:]' -v top="$box_top" '/#585858/ { print top + $2; exit }'
}
start_thumb=""
for _ in $(seq 1 40); do
    start_thumb="$(box_thumb)"
    [ -n "$start_thumb" ] && break
    sleep 0.05
done
xdotool mousemove $((box_left + 8)) $((box_top + 6 * scale)) mousedown 1
xdotool mousemove $((box_left + 8)) $((box_bottom + 20))
moved=""
for _ in $(seq 1 60); do
    t="$(box_thumb)"
    [ -n "$t" ] && [ -n "$start_thumb" ] && [ "$t" -gt $((start_thumb + 3)) ] && moved="$t" && break
    sleep 0.05
done
xdotool mouseup 1
if [ -n "$moved" ]; then
    pass "a drag resting below the markup box scrolls on (thumb from $start_thumb to $moved)"
else
    fail "a drag resting below the markup box stopped scrolling (thumb at '$(box_thumb)', was '$start_thumb')"
fi

echo "$failures failed"
exit $((failures > 0))
