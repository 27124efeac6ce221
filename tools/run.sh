#!/usr/bin/env bash
# Builds Quarnel Fader and runs it: the fader with the stand-in chat client beside it
# on a desktop, or, without a display, a walkthrough of the whole program.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake --preset default >/dev/null
cmake --build build -j"$(nproc)" --target quarnel-fader quarnel-walkthrough quarnel-fade

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/quarnel-fader
fi

echo "No display found: running the walkthrough on Qt's offscreen platform instead."
QT_QPA_PLATFORM=offscreen build/bin/quarnel-walkthrough build/screens
echo
echo "Screenshots: build/screens/chat-fader.png, build/screens/im-fader.png, build/screens/standin.png"
echo
echo "The same fade from the command line:"
build/bin/quarnel-fade --ansi --start FF0000 --middle 00FF00 --end 0000FF "Hello from Quarnel Fader!"
