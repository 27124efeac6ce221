#!/usr/bin/env bash
# Builds and runs the whole test suite, or the stages named:
#     bash tools/test.sh [layering] [default] [package] [sanitize] [i686] [windows] [fuzz]
# Each build is a preset of CMakePresets.json, so that one stage also reruns by hand
# (`cmake --preset sanitize && cmake --build --preset sanitize && ctest --preset sanitize`).
# At the end each stage's time is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
jobs="$(nproc)"
all_stages=(layering default package sanitize i686 windows fuzz)
stages=("$@")
[ "${#stages[@]}" -eq 0 ] && stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
    if [[ " ${all_stages[*]} " != *" $stage "* ]]; then
        echo "tools/test.sh: no stage '$stage' (stages: ${all_stages[*]})" >&2
        exit 2
    fi
done
ensure_packages "${BUILD_PACKAGES[@]}" "${CHECK_PACKAGES[@]}"

# Configures, builds and tests one preset.
build_and_test() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j"$jobs"
    ctest --preset "${2:-$1}" -j"$jobs"
}

# QUARNEL_NO_32BIT=1 takes the road of a kernel that runs no 32-bit programs on one that does.
runs_32bit() {
    [ "${QUARNEL_NO_32BIT:-0}" != 1 ]
}

stage_layering() {
    echo "== Layering: each folder of src/ includes only what ARCHITECTURE.md lets it"
    bash tools/check_layers.sh
}

stage_default() {
    echo "== Normal build"
    build_and_test default
}

stage_package() {
    echo "== Debian package: made by CPack from the normal build, installed, used and removed"
    # Installed under /usr, where Debian's shells look for their completions.
    cmake --preset default -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
    cmake --build --preset default -j"$jobs"
    rm -rf build/package build/package-again
    (cd build && cpack -G DEB -B package >/dev/null)
    local version
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)"
    local deb="quarnel-fader_${version}_$(dpkg --print-architecture).deb"
    # Made again a moment later, it is the same to the byte: every date in it is the commit's.
    sleep 1
    (cd build && cpack -G DEB -B package-again >/dev/null)
    if ! cmp -s "build/package/$deb" "build/package-again/$deb"; then
        echo "The package made twice from the same build differs: it is not reproducible" >&2
        return 1
    fi
    bash tests/package_test.sh "build/package/$deb" \
        "$version"
    # `cmake --install build` goes under /usr/local again, out of the package manager's way.
    cmake --preset default -DCMAKE_INSTALL_PREFIX=/usr/local >/dev/null
}

stage_sanitize() {
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
    build_and_test sanitize
}

stage_i686() {
    echo "== 32-bit x86 Linux: the parts without Qt, with the Windows program's float flags"
    # Run natively where the kernel runs 32-bit programs, else under qemu-i386-static;
    # QUARNEL_I686_EMULATOR=qemu-i386-static runs them emulated anyway.
    mkdir -p build
    printf 'int main() { return 0; }\n' >build/probe32.cpp
    if [ -z "${QUARNEL_I686_EMULATOR+set}" ]; then
        QUARNEL_I686_EMULATOR=qemu-i386-static
        if runs_32bit && g++ -m32 build/probe32.cpp -o build/probe32 && build/probe32 2>/dev/null; then
            QUARNEL_I686_EMULATOR=""
        fi
    fi
    export QUARNEL_I686_EMULATOR
    if [ -n "$QUARNEL_I686_EMULATOR" ]; then
        echo "The 32-bit tests run under $QUARNEL_I686_EMULATOR."
    else
        echo "The 32-bit tests run natively."
    fi
    build_and_test i686
}

stage_windows() {
    echo "== Windows program: 32-bit, cross-built with mingw-w64, run under Wine"
    cmake --preset win32 >/dev/null
    if runs_32bit && /usr/lib/wine/wine --version >/dev/null 2>&1; then
        cmake --build --preset win32 -j"$jobs"
        release_beside
        bash tools/on_display.sh ctest --preset win32 -j"$windows_jobs"
    else
        # Some kernels run no 32-bit programs at all, 32-bit Wine included.
        # What needs no Wine: the 32-bit programs load on Windows XP. Only what that check
        # reads is built.
        cmake --build --preset win32 -j"$jobs" \
            --target quarnel-fader quarnel-standin-win32 vista_import_probe
        ctest --preset imports
        echo "This kernel cannot run 32-bit programs, so 32-bit Wine cannot run here either:"
        echo "the same sources, built for 64-bit Windows, run the Windows tests under 64-bit Wine."
        cmake --preset win64 >/dev/null
        cmake --build --preset win64 -j"$jobs"
        release_beside
        bash tools/on_display.sh ctest --preset win64 -j"$windows_jobs"
    fi
}

stage_fuzz() {
    fuzz_build
    fuzz_run
}

fuzz_build() {
    echo "== Fuzzing, short and deterministic: the fuzzers built"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j"$jobs"
}

fuzz_run() {
    await_release
    echo "== Fuzzing, short and deterministic"
    # As many fuzzers at a time as there are cores, the next starting as soon as one ends;
    # each prints its last lines when it ends.
    local failed=0 running=0 done_pid source
    declare -A names=()
    report() {
        local log="build/fuzz/short/${names[$1]}.log"
        if [ "$2" -eq 0 ]; then
            tail -n 2 "$log"
        else
            echo "== ${names[$1]} failed:"
            tail -n 40 "$log"
            failed=1
        fi
    }
    for source in fuzz/*_fuzz.cpp; do
        local fuzzer
        fuzzer="$(basename "$source" .cpp)"
        if [ "$running" -ge "$jobs" ]; then
            local status=0
            wait -n -p done_pid || status=$?
            report "$done_pid" "$status"
            running=$((running - 1))
        fi
        # New inputs go to a fresh directory, never into the committed seeds. Bounded by
        # runs, and by time on a loaded machine.
        rm -rf "build/fuzz/short/$fuzzer" && mkdir -p "build/fuzz/short/$fuzzer"
        build/fuzz/bin/$fuzzer -seed=1 -runs=300000 -max_total_time=60 -max_len=4096 \
            "build/fuzz/short/$fuzzer" "fuzz/corpus/$fuzzer" >"build/fuzz/short/$fuzzer.log" 2>&1 &
        names[$!]="$fuzzer"
        running=$((running + 1))
    done
    while [ "$running" -gt 0 ]; do
        local status=0
        wait -n -p done_pid || status=$?
        report "$done_pid" "$status"
        running=$((running - 1))
    done
    return "$failed"
}

# When `windows` runs, the 32-bit Linux tests and the fuzzers (those of them asked for) run
# beside the other stages from the start, one after the other, at the lowest priority, so
# that they take only what the others leave: the waits of their tests, above all of the
# Windows tests, which mostly wait on the program, as a person would. The fuzzers are built
# first; bounded by time, they run only once the Windows tests start, when the other stages'
# builds are over, and after the 32-bit Linux tests. The command waits for them at the end.
beside=()
steps=()
if [[ " ${stages[*]} " == *" windows "* ]]; then
    for stage in i686 fuzz; do
        [[ " ${stages[*]} " == *" $stage "* ]] && beside+=("$stage")
    done
fi
[[ " ${beside[*]} " == *" fuzz "* ]] && steps+=(fuzz_build)
[[ " ${beside[*]} " == *" i686 "* ]] && steps+=(stage_i686)
[[ " ${beside[*]} " == *" fuzz "* ]] && steps+=(fuzz_run)
runs_beside() {
    [[ " ${beside[*]} " == *" $1 "* ]]
}
# The Windows real-input tests, each on a display of its own, run side by side. (The other
# Windows tests, which share one, run alone: beside these they cost more work than they save.)
windows_jobs=4
mkdir -p build
release_file="build/beside-released"
rm -f "$release_file"
release_beside() {
    touch "$release_file"
}
await_release() {
    [ "${#beside[@]}" -gt 0 ] || return 0
    while [ ! -e "$release_file" ]; do
        sleep 1
    done
}

times=()
if [ "${#beside[@]}" -gt 0 ]; then
    rm -f build/beside-times
    (
        renice -n 19 -p "$BASHPID" >/dev/null
        for step in "${steps[@]}"; do
            began=$SECONDS
            "$step"
            echo "$step $((SECONDS - began))" >>build/beside-times
        done
    ) >build/beside.log 2>&1 &
    beside_pid=$!
    # Should a stage fail, what runs beside stops with the command.
    trap 'pkill -P "$beside_pid" 2>/dev/null || true; kill "$beside_pid" 2>/dev/null || true' EXIT
fi
for stage in "${stages[@]}"; do
    runs_beside "$stage" && continue
    start=$SECONDS
    "stage_$stage"
    times+=("$(printf '%-16s %5d s' "$stage" $((SECONDS - start)))")
done
if [ "${#beside[@]}" -gt 0 ]; then
    start=$SECONDS
    beside_status=0
    wait "$beside_pid" || beside_status=$?
    trap - EXIT
    cat build/beside.log
    [ "$beside_status" -eq 0 ] || exit "$beside_status"
    while read -r step took; do
        case "$step" in
            fuzz_build) step="fuzz (its build)" ;;
            fuzz_run) step="fuzz (the runs)" ;;
            stage_*) step="${step#stage_}" ;;
        esac
        times+=("$(printf '%-16s %5d s, beside the other stages' "$step" "$took")")
    done <build/beside-times
    times+=("$(printf '%-16s %5d s more after the other stages' "" $((SECONDS - start)))")
fi
echo "== Every stage passed"
printf '%s\n' "${times[@]}"
