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
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What every build needs.
BUILD_PACKAGES=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev qt6-base-dev
    fonts-liberation)
# What the sanitizer, fuzzing and Windows (mingw-w64 + Wine) runs need on top.
CHECK_PACKAGES=(clang libclang-rt-14-dev g++-mingw-w64-x86-64 wine64 xvfb xauth)
