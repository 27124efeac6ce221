# What the real-input tests share: a window manager of the test's own on the display it is
# given (tools/on_display.sh starts one for it), and a person's ways of waiting for, finding
# and reading windows. Sourced, after setting DPI (the dots per inch the program draws at);
# a script may define cleanup(), run before the rest is torn down.

work="$(mktemp -d)"
failures=0
pids=()

finish() {
    declare -F cleanup >/dev/null && cleanup
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

pass() {
    echo "ok: $*"
}

if [ -z "${DISPLAY:-}" ]; then
    echo "FAILED: no display; run the test under tools/on_display.sh"
    exit 1
fi
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

# A length in twips, as the program places its controls, in pixels at this DPI.
px() { echo $(((($1) * DPI + 720) / 1440)); }

# Waits for a visible window whose title is exactly $1; prints its id.
find_window() {
    local w
    for _ in $(seq 1 150); do
        w="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)"
        if [ -n "$w" ]; then
            echo "$w"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits until the window $1 has the keyboard, as a person waits to see it active before
# typing; fails when it never comes.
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

# Waits until the window manager's state of window $1 is $2.
await_state() {
    for _ in $(seq 1 100); do
        [ "$(wm_state "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    return 1
}

# A click of the left button at a point of the screen.
click() { xdotool mousemove "$1" "$2" click 1; }

# The colour of one screen pixel, as RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-F]\{6\}' | head -n 1 | tr -d '#'
}

# The first screen row, from $2 down to $3, where column $1 shows a dark thumb; or nothing.
thumb_row() {
    import -window root -crop "1x$(($3 - $2))+$1+$2" -depth 8 txt:- 2>/dev/null |
        awk -F'[,:]' -v top="$2" '/#585858/ { print top + $2; exit }'
}

# A drag in the markup box (left $1, top $2, right $3, bottom $4) that rests below it must go
# on scrolling with no more movement: the thumb of the box's scroll bar goes down.
check_drag_scroll() {
    local left=$1 top=$2 right=$3 bottom=$4 bar=$(($3 - $5)) start="" now="" moved=""
    for _ in $(seq 1 40); do
        start="$(thumb_row "$bar" "$top" "$bottom")"
        [ -n "$start" ] && break
        sleep 0.05
    done
    xdotool mousemove $((left + 8)) $((top + 6)) mousedown 1
    xdotool mousemove $((left + 8)) $((bottom + 20))
    for _ in $(seq 1 60); do
        now="$(thumb_row "$bar" "$top" "$bottom")"
        [ -n "$now" ] && [ -n "$start" ] && [ "$now" -gt $((start + 3)) ] && moved="$now" && break
        sleep 0.05
    done
    xdotool mouseup 1
    if [ -n "$moved" ]; then
        pass "a drag resting below the markup box scrolls on (thumb from $start to $moved)"
    else
        fail "a drag resting below the markup box stopped scrolling (thumb at '$now', was '$start')"
    fi
}
