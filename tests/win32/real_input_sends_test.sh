#!/usr/bin/env bash
# A person sends with each send button of the Windows program, pressed by the mouse and by
# the keyboard, for each way a send ends: a chat line; an Instant Message delivered, answered
# by the client's notice, sent to a client that hangs, given up on when its window comes too
# late. After each, the keyboard is on the button used (its focus rectangle shows, and Space
# sends again from it) and only that button wears the default frame. The stand-in client
# runs once for each of its settings the outcomes need.
#
# Usage: tools/on_display.sh --screen 1024x768x24 bash real_input_sends_test.sh WINE FADER.exe STANDIN.exe DPI SCREEN_TEXT.exe
set -uo pipefail
wine=$1 fader=$2 standin=$3 dpi=$4 screen_text=$5

DPI=$dpi
source "$(dirname "$0")/../real_input.sh"
source "$(dirname "$0")/real_input_wine.sh"
source "$(dirname "$0")/../real_input_sends.sh"

# The default frame: the system's highlight colour along the button's top edge (looked for
# a few rows around it: nothing else there has that colour). Not grep -q: ending the pipe
# early would fail it, under pipefail.
is_framed() {
    import -window root -crop "$(($3 / 2))x6+$(($1 + $3 / 4))+$(($2 - 2))" -depth 8 txt:- 2>/dev/null |
        grep '#3096FA' >/dev/null
}

# The programs, afresh: the stand-in with the settings given as NAME=VALUE, then the fader.
# Sets transcript, and w, fx, fy: the chat fader's window and where it stands.
start_programs() {
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
    transcript="$work/transcript-$RANDOM.txt"
    env "$@" QUARNEL_STANDIN_OFFLINE="Nobody Home" QUARNEL_STANDIN_TRANSCRIPT="$transcript" \
        "$wine" "$standin" >/dev/null 2>&1 &
    pids+=($!)
    find_window 'America  Online' >/dev/null || { fail "the stand-in never showed"; return 1; }
    "$wine" "$fader" >/dev/null 2>&1 &
    pids+=($!)
    w="$(find_window 'Quarnel Fader')" || { fail "the fader never showed"; return 1; }
    await_active "$w" "the chat fader at start-up" || return 1
    await_placed "$w"
    fx=$X fy=$Y
}


count_of() {
    case "$1" in
        chat) grep -c $'\tchat\t.*Color=' "$transcript" ;;
        im) grep -c $'\tim\t' "$transcript" ;;
        notice) grep -c $'\tnotice\t' "$transcript" ;;
        window) windows_called 'Send Instant Message' ;;
        opened) ims_opened ;;
    esac
}
# The k-th send of an outcome is over: what the person sees of it.
outcome_chat() { await_count chat $((base + $1)) 100; }
outcome_delivered() { await_count im $((base + $1)) 150 && await_count window 0 100 exactly; }
outcome_notice() {
    await_count notice $((base + $1)) 150 || return 1
    for _ in $(seq 1 100); do
        dialogs | grep '^America Online' >/dev/null || break
        sleep 0.1
    done
    await_count window 0 100 exactly
}
# The client hangs 7 s on the send icon's click: the send ends once the program stops
# waiting (5 s), and its window is closed once the client is free again.
outcome_hung() { await_count window 1 100 && await_count window 0 250 exactly; }
# The window comes 16 s after its link, a second after the send gave up on it, and the
# program closes it as it comes: the stand-in's count of windows opened shows it came.
outcome_given_up() { await_count opened $((base + $1)) 400; }

# The IM fader opened from the chat fader, the screen name $1 typed and the message faded;
# sets ix, iy.
open_im_fader() {
    # shellcheck disable=SC2046
    click $(middle_of $(rect "$fx" "$fy" 3120 1800 975 255))
    local im
    im="$(find_window 'Quarnel IM Fader')" || { fail "the IM fader never showed"; return 1; }
    await_active "$im" "the IM fader" || return 1
    await_placed "$im"
    ix=$X iy=$Y
    type_into 240 1320 1815 330 "$ix" "$iy" "$1"
    # shellcheck disable=SC2046
    click $(middle_of $(rect "$ix" "$iy" 240 1800 1215 255))  # Fade Normal
}

# A chat line, delivered and noticed: one run of the stand-in as it comes.
if start_programs; then
    type_into 240 1320 3855 330 "$fx" "$fy" "Hi all"
    # shellcheck disable=SC2046
    click $(middle_of $(rect "$fx" "$fy" 240 1800 735 255))  # Fade It
    base="$(count_of chat)"
    mapfile -t buttons < <(buttons_of "$fx" "$fy" "${chat_fader_buttons[@]}")
    matrix chat Command3 "Send 2 Chat" "${buttons[@]}"
    if open_im_fader "Pal One"; then
        mapfile -t buttons < <(buttons_of "$ix" "$iy" "${im_fader_buttons[@]}")
        base="$(count_of im)"
        matrix delivered Command3 "Send 2 IM" "${buttons[@]}"
        type_into 240 1320 1815 330 "$ix" "$iy" "Nobody Home"
        base="$(count_of notice)"
        matrix notice Command3 "Send 2 IM" "${buttons[@]}"
    fi
fi

# A client that hangs on every send icon's click.
if start_programs QUARNEL_STANDIN_HANG_MS=7000 && open_im_fader "Pal One"; then
    mapfile -t buttons < <(buttons_of "$ix" "$iy" "${im_fader_buttons[@]}")
    base="$(count_of im)"
    matrix hung Command3 "Send 2 IM" "${buttons[@]}"
fi

# A client that opens each Send Instant Message window only after the program gave up.
if start_programs QUARNEL_STANDIN_LATENCY_MS=16000 && open_im_fader "Pal One"; then
    mapfile -t buttons < <(buttons_of "$ix" "$iy" "${im_fader_buttons[@]}")
    base="$(count_of opened)"
    matrix given_up Command3 "Send 2 IM" "${buttons[@]}"
fi

echo "$failures failed"
exit $((failures > 0))
