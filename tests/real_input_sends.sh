# What the real-input tests of the sends share: a person presses a send button by the mouse,
# then by Space twice, and after each send looks where the keyboard is and which button
# wears the default frame. Sourced after tests/real_input.sh; the program's script defines
# is_framed X Y W H (whether the button there wears the default frame), count_of KIND and
# outcome_OUTCOME K (the K-th send of the outcome is over), and may define before_OUTCOME
# (run just before each press).

# Waits, at most $3 tenths of a second, until count_of $1 is $2 or more, or, with
# $4 = exactly, is $2.
await_count() {
    local n
    for _ in $(seq 1 "$3"); do
        n="$(count_of "$1")"
        if [ "${4:-}" = exactly ]; then [ "$n" = "$2" ] && return 0; else [ "${n:-0}" -ge "$2" ] && return 0; fi
        sleep 0.1
    done
    return 1
}

middle_of() { echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"; }

# A control's rectangle on the screen, from its place in twips in the window at $1,$2.
rect() { echo "$(($1 + $(px "$3"))) $(($2 + $(px "$4"))) $(px "$5") $(px "$6")"; }

# The buttons of the window at $1,$2, given as "NAME LEFT TOP WIDTH HEIGHT" in twips, as
# NAME=X,Y,W,H on the screen, one a line.
buttons_of() {
    local x=$1 y=$2 c
    shift 2
    for c in "$@"; do
        # shellcheck disable=SC2086
        set -- $c
        echo "$1=$(rect "$x" "$y" "$2" "$3" "$4" "$5" | tr ' ' ,)"
    done
}
# The two windows' buttons, as buttons_of takes them.
chat_fader_buttons=("Command1 240 1800 735 255" "Command2 960 1800 1095 255"
    "Command3 2040 1800 1095 255" "Command4 3120 1800 975 255")
im_fader_buttons=("Command1 240 1800 1215 255" "Command2 1680 1800 1215 255"
    "Command3 3120 1800 975 255")

# Types $7 over the text of the box at twips $1..$4 of the window at $5,$6.
type_into() {
    # shellcheck disable=SC2046
    click $(middle_of $(rect "$5" "$6" "$1" "$2" "$3" "$4"))
    xdotool key ctrl+a
    xdotool type --delay 10 "$7"
}

# What runs just before each press of an outcome's matrix, if its script has any.
before() { declare -F "before_$1" >/dev/null && "before_$1"; }

# Which of the buttons given as NAME=X,Y,W,H wear the default frame, as the program's
# is_framed X Y W H tells.
framed() {
    local button name x y bw bh
    for button in "$@"; do
        name="${button%%=*}"
        IFS=, read -r x y bw bh <<<"${button#*=}"
        is_framed "$x" "$y" "$bw" "$bh" && echo "$name"
    done | xargs
}

# After a send from button $1 ($2 says which send), of the buttons $3... (as NAME=X,Y,W,H):
# the keyboard is on it and it alone is framed.
check_keyboard() {
    local name=$1 what=$2 shown
    shift 2
    local place="" s
    for s in "$@"; do [ "${s%%=*}" = "$name" ] && place="${s#*=}"; done
    # shellcheck disable=SC2046
    if ! shown="$(await_whole_focus $(tr , ' ' <<<"$place") clean)"; then
        fail "$what: no focus shows on $name ($shown)"
        return
    fi
    local seen=""
    for _ in $(seq 1 40); do
        seen="$(framed "$@")"
        [ "$seen" = "$name" ] && break
        sleep 0.05
    done
    if [ "$seen" = "$name" ]; then
        pass "$what: the keyboard is on $name, the only button framed"
    else
        fail "$what: the keyboard is on $name, but the framed buttons are '$seen'"
    fi
}

# The matrix for one button: pressed by the mouse, then by Space twice (the keyboard stays
# on it: each Space sends again).
matrix() {
    local outcome=$1 name=$2 what=$3
    shift 3
    local place="" s
    for s in "$@"; do [ "${s%%=*}" = "$name" ] && place="${s#*=}"; done
    before "$outcome"
    # shellcheck disable=SC2046
    click $(middle_of $(tr , ' ' <<<"$place"))
    if ! "outcome_$outcome" 1; then
        fail "$what, pressed by the mouse: the send never ended ($outcome)"
        return
    fi
    check_keyboard "$name" "$what ($outcome), pressed by the mouse" "$@"
    before "$outcome"
    xdotool key space
    if ! "outcome_$outcome" 2; then
        fail "$what ($outcome): Space after the mouse sent nothing, or never ended"
        return
    fi
    check_keyboard "$name" "$what ($outcome), pressed by Space" "$@"
    before "$outcome"
    xdotool key space
    if "outcome_$outcome" 3; then
        pass "$what ($outcome): Space sends again after Space"
    else
        fail "$what ($outcome): the second Space sent nothing"
    fi
}

