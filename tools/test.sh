#!/usr/bin/env bash
# Builds and runs the whole test suite: a normal build, a build under
# AddressSanitizer + UndefinedBehaviorSanitizer, the Windows program and its tests under
# Wine, and short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"
jobs="$(nproc)"

echo "== Layering: each folder of src/ includes only what ARCHITECTURE.md lets it"
bash tools/check_layers.sh

echo "== Normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DQUARNEL_SANITIZE=ON -DQUARNEL_BENCH=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
    ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

echo "== 32-bit x86 Linux: the parts without Qt, with the Windows program's float flags"
# Run natively where the kernel runs 32-bit programs, else under qemu-i386-static;
# QUARNEL_I686_EMULATOR=qemu-i386-static runs them emulated anyway.
mkdir -p build
printf 'int main() { return 0; }\n' >build/probe32.cpp
emulator="${QUARNEL_I686_EMULATOR-qemu-i386-static}"
if [ -z "${QUARNEL_I686_EMULATOR+set}" ] && g++ -m32 build/probe32.cpp -o build/probe32 &&
    build/probe32 2>/dev/null; then
    emulator=""
fi
if [ -n "$emulator" ]; then
    echo "The 32-bit tests run under $emulator."
else
    echo "The 32-bit tests run natively."
fi
cmake -S . -B build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUARNEL_I686_EMULATOR="$emulator" >/dev/null
cmake --build build/i686 -j"$jobs"
ctest --test-dir build/i686 --output-on-failure -j"$jobs"

echo "== Windows program: 32-bit, cross-built with mingw-w64, run under Wine"
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/win32 -j"$jobs"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    WINEARCH=win32 WINEPREFIX="$PWD/build/wineprefix32" \
        bash tools/on_display.sh ctest --test-dir build/win32 --output-on-failure
else
    # Some kernels run no 32-bit programs at all, 32-bit Wine included.
    # What needs no Wine: the 32-bit programs load on Windows XP.
    ctest --test-dir build/win32 --output-on-failure -L imports
    echo "This kernel cannot run 32-bit programs, so 32-bit Wine cannot run here either:"
    echo "the same sources, built for 64-bit Windows, run the Windows tests under 64-bit Wine."
    cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
        -DQUARNEL_MINGW_ARCH=x86_64 -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
    cmake --build build/win64 -j"$jobs"
    WINEPREFIX="$PWD/build/wineprefix" bash tools/on_display.sh ctest --test-dir build/win64 --output-on-failure
fi

echo "== Fuzzing, short and deterministic"
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUARNEL_SANITIZE=ON -DQUARNEL_FUZZ=ON -DQUARNEL_TESTS=OFF \
    -DQUARNEL_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$jobs"
for source in fuzz/*_fuzz.cpp; do
    fuzzer="$(basename "$source" .cpp)"
    # New inputs go to a fresh directory, never into the committed seeds.
    rm -rf "build/fuzz/short/$fuzzer" && mkdir -p "build/fuzz/short/$fuzzer"
    build/fuzz/bin/$fuzzer -seed=1 -runs=300000 -max_len=4096 "build/fuzz/short/$fuzzer" \
        "fuzz/corpus/$fuzzer" 2>&1 | tail -n 2
done
