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
# Nothing starts before the window manager manages the screen: without one no window has the
# keyboard. On a loaded machine that can take seconds, so the sign is waited for, not a time;
# only the manager's end stops the wait.
wm=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; do
    if ! kill -0 "$wm" 2>/dev/null; then
        echo "FAILED: the window manager (openbox) did not start"
        exit 1
    fi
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

# Waits until window $1 stands still (a program may move its window once it shows: the
# fader centres itself), as a person waits before aiming at it; sets X, Y, WIDTH, HEIGHT.
await_placed() {
    local before=""
    for _ in $(seq 1 40); do
        eval "$(xdotool getwindowgeometry --shell "$1")"
        [ "$before" = "$X $Y $WIDTH $HEIGHT" ] && return 0
        before="$X $Y $WIDTH $HEIGHT"
        sleep 0.1
    done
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

# The rows of the area $1,$2 ($3 x $4 pixels) where a focus rectangle's edge runs: dark
# dots, each at most two pixels long, spaced along at least a quarter of its width. With
# $5 = clean, also no ink beside them: a caption's letters, even their grey edges, crossing
# the edge make runs longer than a dot, and spoil it. One a line, from the top.
focus_edges() {
    import -window root -crop "$3x$4+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
        awk -F'[,:]' -v width="$3" -v ink="$([ "${5:-}" = clean ] && echo 9 || echo 3)" 'NR > 1 {
                hex = substr($0, index($0, "#") + 1, 6)
                dark[$1 "," $2] = substr(hex, 1, 1) <= ink && substr(hex, 3, 1) <= ink &&
                                  substr(hex, 5, 1) <= ink
                if ($2 + 1 > rows) rows = $2 + 1
            }
            END { least = int(width / 12); if (least < 3) least = 3
                for (y = 0; y < rows; y++) { runs = 0; run = 0; long = 0; first = -1; last = -1
                    for (x = 0; x <= width; x++) {
                        if (x < width && dark[x "," y]) { run++; if (first < 0) first = x; last = x }
                        else if (run > 0) { runs++; if (run > 2) long = 1; run = 0 } }
                    if (runs >= least && !long && (last - first) * 4 >= width) print y } }'
}

# Waits until the control at $1,$2 ($3 x $4 pixels) shows its focus rectangle whole: a top
# and a bottom edge at least a third of its height apart (with $5 = clean, neither crossed
# by the caption); fails when it never does, saying which edges showed.
await_whole_focus() {
    local edges="" first last
    for _ in $(seq 1 60); do
        edges="$(focus_edges "$1" "$2" "$3" "$4" "${5:-}")"
        first="$(head -n 1 <<<"$edges")"
        last="$(tail -n 1 <<<"$edges")"
        if [ -n "$first" ] && [ $((last - first)) -ge $(($4 / 3)) ]; then
            return 0
        fi
        sleep 0.05
    done
    echo "edges at rows: $(xargs <<<"$edges")"
    return 1
}

# The area $1,$2 ($3 x $4 pixels) where it shows the selection's colour $5, as a picture
# written to $6: white there, black elsewhere.
selection_mask() {
    import -window root -crop "$3x$4+$1+$2" +repage png:- 2>/dev/null |
        convert - -fill black +opaque "$5" -fill white -opaque "$5" "$6"
}

# The bounding box of a mask's white pixels, as "WIDTHxHEIGHT+LEFT+TOP" (0x0 when none).
mask_box() {
    local box
    box="$(convert "$1" -format '%@' info: 2>/dev/null)"
    if [ "$(convert "$1" -format '%[fx:maxima]' info: 2>/dev/null)" = 0 ]; then
        echo 0x0+0+0
    else
        echo "$box"
    fi
}

# Whether two highlights' boxes (as mask_box gives them) cover the same rows and columns;
# either end of a row may differ by the column or two (at 2x) where the caret stands on it.
same_span() {
    local w1 h1 x1 y1 w2 h2 x2 y2
    IFS='x+' read -r w1 h1 x1 y1 <<<"$1"
    IFS='x+' read -r w2 h2 x2 y2 <<<"$2"
    [ "$h1" = "$h2" ] && [ "$y1" = "$y2" ] && [ $((x1 - x2)) -ge -2 ] && [ $((x1 - x2)) -le 2 ] &&
        [ $((x1 + w1 - x2 - w2)) -ge -2 ] && [ $((x1 + w1 - x2 - w2)) -le 2 ]
}

# Keys in the markup box (left $1, top $2, width $3, height $4) whose highlight has the
# colour $5, with its text scrolled to the top: a click in line 1, then End and Shift+Home,
# select that line; Home then Shift+End select the same; Ctrl+Home then Shift+End the same.
check_line_selection() {
    local left=$1 top=$2 width=$3 height=$4 colour=$5 i box reference="" seen
    click $((left + width / 3)) $((top + height / 5))
    local -a keys=("End shift+Home" "Home shift+End" "ctrl+Home shift+End")
    for i in 0 1 2; do
        # shellcheck disable=SC2086
        xdotool key ${keys[$i]}
        seen=""
        for _ in $(seq 1 40); do
            selection_mask "$left" "$top" $((width - 20)) "$height" "$colour" "$work/sel$i.png"
            box="$(mask_box "$work/sel$i.png")"
            # Repainted when two looks agree on a highlight.
            [ "$box" != 0x0+0+0 ] && [ "$box" = "$seen" ] && break
            seen="$box"
            sleep 0.05
        done
        if [ "$box" = 0x0+0+0 ]; then
            fail "markup box, ${keys[$i]}: nothing selected"
            return
        fi
        [ -z "$reference" ] && reference="$box"
        if ! same_span "$box" "$reference"; then
            fail "markup box, ${keys[$i]}: selected $box, where End, Shift+Home selected $reference"
            return
        fi
    done
    local w h x y
    IFS='x+' read -r w h x y <<<"$reference"
    if [ "$x" -le $((width / 20)) ] && [ "$y" -le $((height / 5)) ] &&
        [ $((y + h)) -le $((height / 2 + 2)) ] && [ "$w" -ge $((width / 3)) ]; then
        pass "markup box: End, Shift+Home; Home, Shift+End; Ctrl+Home, Shift+End each select line 1 ($reference)"
    else
        fail "markup box: the keys select $reference, not line 1 from its start"
    fi
}
