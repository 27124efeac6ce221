# Installs the Debian packages that are missing, non-interactively.
# Usage: source tools/packages.sh; ensure_packages NAME...
ensure_packages() {
    local missing=()
    local name
    for name in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$name")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # 32-bit Wine runs the 32-bit Windows programs.
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
        ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What every build needs.
BUILD_PACKAGES=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev qt6-base-dev unicode-data
    fonts-liberation)
# What the sanitizer, fuzzing and Windows (32-bit mingw-w64 + 32-bit Wine) runs need on top.
# Where the kernel runs no 32-bit programs, the tests run a 64-bit build under wine64.
# g++-multilib and qemu-user-static build and run the 32-bit Linux tests; openbox, xdotool,
# x11-utils and imagemagick let the real-input test use the Windows program as a person does.
# zsh and fish try the completions; dpkg-dev reads the package's dependencies off the
# programs, and desktop-file-utils checks its menu entry.
CHECK_PACKAGES=(clang libclang-rt-14-dev g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine32:i386
    wine64 xvfb xauth g++-multilib qemu-user-static openbox xdotool x11-utils imagemagick
    zsh fish dpkg-dev desktop-file-utils)
