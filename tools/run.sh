#!/usr/bin/env bash
# Builds Quarnel Fader and shows the command-line fader on an example.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target quarnel-fade

message="Hello from Quarnel Fader"
echo "\$ quarnel-fade --start FF0000 --middle 00FF00 --end 0000FF \"$message\""
build/bin/quarnel-fade --start FF0000 --middle 00FF00 --end 0000FF "$message"
echo
echo "\$ quarnel-fade --ansi --wavy --start 255,128,0 --middle 200,0,255 --end 0,160,255 \"$message\""
build/bin/quarnel-fade --ansi --wavy --start 255,128,0 --middle 200,0,255 --end 0,160,255 "$message"
