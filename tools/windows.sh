#!/usr/bin/env bash
# Builds the Windows program, quarnel-fader.exe (32-bit, no DLLs of its own), and shows
# it under Wine beside the Windows stand-in client: on a desktop, the two programs to use
# by hand; without a display, the end-to-end run on a virtual screen, which prints its
# checks and writes screenshots to build/win32-screens.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages cmake make libgtest-dev unicode-data g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine32:i386 \
    wine64 xvfb xauth
jobs="$(nproc)"

cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/win32 -j"$jobs"
echo "Built: build/win32/bin/quarnel-fader.exe ($(stat -c %s build/win32/bin/quarnel-fader.exe) bytes)"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bin=build/win32/bin
wine=/usr/lib/wine/wine
export WINEARCH=win32 WINEPREFIX="$PWD/build/wineprefix32"
if ! "$wine" --version >/dev/null 2>&1; then
    echo "This kernel cannot run 32-bit programs: showing the same program built for 64-bit Windows."
    cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
        -DQUARNEL_MINGW_ARCH=x86_64 -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/win64 -j"$jobs"
    bin=build/win64/bin
    wine=/usr/lib/wine/wine64
    unset WINEARCH
    export WINEPREFIX="$PWD/build/wineprefix"
fi

if [ -n "${DISPLAY:-}" ]; then
    QUARNEL_STANDIN_OFFLINE="${QUARNEL_STANDIN_OFFLINE:-Away Buddy}" "$wine" "$bin/quarnel-standin-win32.exe" &
    standin=$!
    sleep 2
    "$wine" "$bin/quarnel-fader.exe"
    kill "$standin" 2>/dev/null || true
else
    mkdir -p build/win32-screens
    QUARNEL_SCREENS="Z:$PWD/build/win32-screens" \
        bash tools/on_display.sh --screen 1024x768x24 "$wine" "$bin/win32_program_test.exe"
    echo "Screenshots: build/win32-screens/"
fi
