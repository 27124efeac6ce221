# What the Windows program's real-input tests share: a Wine prefix of the test's own at the
# DPI asked for, with a window manager to manage Wine's windows, and what a person reads on
# the screen. Sourced after tests/real_input.sh, with wine, dpi and screen_text set.
cleanup() { [ -n "${wineserver:-}" ] && "$wineserver" -k 2>/dev/null; }
wineserver="$(dirname "$wine")/wineserver"
# Copied from the prefix the other Windows tests use: the DPI set here stays here, whatever
# becomes of this run.
shared_prefix="${WINEPREFIX:-$HOME/.wine}"
export WINEPREFIX="$work/prefix"
if [ -d "$shared_prefix" ]; then
    WINEPREFIX="$shared_prefix" "$wineserver" -w 2>/dev/null  # one in use may be half written
    cp -a "$shared_prefix" "$WINEPREFIX"
fi
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1
# Here a window manager runs, as on a person's desktop: Wine's windows are its to manage.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f >/dev/null 2>&1

# Waits until the pixel at $1,$2 is $3 (the program repaints on its own time); prints the
# last colour seen.
await_pixel() {
    local seen=""
    for _ in $(seq 1 40); do
        seen="$(pixel "$1" "$2")"
        [ "$seen" = "$3" ] && break
        sleep 0.05
    done
    echo "$seen"
}

# The visible tooltips' texts, the visible dialogs' captions, and how many visible windows
# have the caption $1.
tips() { "$wine" "$screen_text" tips 2>/dev/null | tr -d '\r'; }
dialogs() { "$wine" "$screen_text" dialogs 2>/dev/null | tr -d '\r'; }
windows_called() { "$wine" "$screen_text" count "$1" 2>/dev/null | tr -d '\r'; }
# What a screen reader is told of each control of the window captioned $1, one a line.
accessible() { "$wine" "$screen_text" accessible "$1" 2>/dev/null | tr -d '\r'; }
# How many Send Instant Message windows the Windows stand-in has opened, also those closed
# as they came.
ims_opened() { "$wine" "$screen_text" opened 2>/dev/null | tr -d '\r'; }
