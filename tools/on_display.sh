#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and passes on its exit code. The X
# server picks a free display number itself (-displayfd), so two runs side by side never
# share a display, as they may when each guesses a free one (xvfb-run -a). The server never
# resets: by default it does as its last client goes, and a client that connects meanwhile
# (a window manager starting as the first look at the screen ends) is refused.
# Usage: on_display.sh [--screen WxHxD] COMMAND [ARGUMENT...]
set -uo pipefail
screen=1280x1024x24
if [ "${1:-}" = "--screen" ]; then
    screen="$2"
    shift 2
fi
work="$(mktemp -d)"
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 "$screen" -nolisten tcp -noreset >"$work/log" 2>&1 5>&5 &
xvfb=$!
exec 5>&-
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
# The server writes its number once it takes connections.
while [ ! -s "$work/display" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null; then
        echo "on_display.sh: the X server did not start:" >&2
        cat "$work/log" >&2
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(head -n 1 "$work/display")" "$@"
