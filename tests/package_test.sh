#!/usr/bin/env bash
# The Debian package as a user gets it: its control fields, the files it holds, installed
# with dpkg, used from /usr/bin, and removed again. Needs root, as dpkg does.
#     bash tests/package_test.sh PACKAGE.deb VERSION
set -uo pipefail
deb="$1"
version="$2"
. "$(dirname "$0")/checks.sh"

check "package name" "$(dpkg-deb -f "$deb" Package)" "quarnel-fader"
check "package version" "$(dpkg-deb -f "$deb" Version)" "$version"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libqt6widgets6; do
    check "depends on $library" "$(echo "$depends" | grep -c "$library")" "1"
done

files=(/usr/bin/quarnel-fade /usr/bin/quarnel-fader /usr/share/man/man1/quarnel-fade.1.gz
    /usr/share/man/man1/quarnel-fader.1.gz /usr/share/doc/quarnel-fader/copyright
    /usr/share/doc/quarnel-fader/changelog.gz
    /usr/share/bash-completion/completions/quarnel-fade
    /usr/share/zsh/vendor-completions/_quarnel-fade
    /usr/share/fish/vendor_completions.d/quarnel-fade.fish
    /usr/share/applications/quarnel-fader.desktop
    /usr/share/icons/hicolor/32x32/apps/quarnel-fader.png)
listing="$(dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }')"
for file in "${files[@]}"; do
    check "the package holds $file" "$(echo "$listing" | grep -cx "$file")" "1"
done

if dpkg-query -W -f='${Status}' quarnel-fader 2>/dev/null | grep -q "install ok installed"; then
    echo "quarnel-fader is installed already: remove it first (dpkg -r quarnel-fader)"
    exit 1
fi
trap 'dpkg -r quarnel-fader >/dev/null 2>&1' EXIT
check "dpkg -i" "$(dpkg -i "$deb" >/dev/null 2>&1; echo $?)" "0"
check "installed" "$(dpkg-query -W -f='${Status} ${Version}' quarnel-fader)" "install ok installed $version"
for file in "${files[@]}"; do
    [ -f "$file" ] || check "$file installed" "missing" "present"
done
check "the installed command's version" "$(/usr/bin/quarnel-fade --version)" "quarnel-fade $version"
check "the installed command fades" "$(/usr/bin/quarnel-fade -s red -e blue ab)" \
    "<Font Color=#000000>a<Font Color=#0000FF>b"
check "quarnel-fade on the PATH" "$(command -v quarnel-fade)" "/usr/bin/quarnel-fade"
check "the installed Qt program's libraries are found" \
    "$(ldd /usr/bin/quarnel-fader | grep -c 'not found')" "0"
check "the manual page, compressed" "$(gzip -dc /usr/share/man/man1/quarnel-fade.1.gz | head -n 1)" \
    ".TH QUARNEL\\-FADE 1 \"\" \"quarnel\\-fade $version\" \"User Commands\""
if command -v man >/dev/null; then
    check "man finds the page" "$(man -w quarnel-fade 2>/dev/null)" "/usr/share/man/man1/quarnel-fade.1.gz"
    check "man finds the Qt program's page" "$(man -w quarnel-fader 2>/dev/null)" \
        "/usr/share/man/man1/quarnel-fader.1.gz"
fi
check "the change log names the version" \
    "$(gzip -dc /usr/share/doc/quarnel-fader/changelog.gz | head -n 1)" \
    "quarnel-fader ($version) unstable; urgency=medium"
if command -v desktop-file-validate >/dev/null; then
    check "the menu entry is valid" \
        "$(desktop-file-validate /usr/share/applications/quarnel-fader.desktop 2>&1)" ""
fi
# bash finds the completion where bash-completion looks for it, by the command's name.
check "bash completion offers presets" "$(bash -c '
    source /usr/share/bash-completion/completions/quarnel-fade
    COMP_WORDS=(quarnel-fade --preset r); COMP_CWORD=2; _quarnel_fade; echo "${COMPREPLY[*]}"')" \
    "rainbow rgb"
if command -v zsh >/dev/null; then
    # zsh's own search path holds the directory the completion is in.
    check "zsh looks where the completion is" \
        "$(zsh -fc 'print -l $fpath' | grep -cx /usr/share/zsh/vendor-completions)" "1"
    check "zsh completes presets by itself" \
        "$(zsh -f "$(dirname "$0")/zsh_completions.zsh" "" 'quarnel-fade --preset r' | tr '\n' ' ')" \
        "rainbow rgb "
fi
if command -v fish >/dev/null; then
    # fish loads it by itself, by the command's name (with a home of no settings).
    home="$(mktemp -d)"
    check "fish completes presets" \
        "$(HOME="$home" fish -c "complete -C'quarnel-fade --preset r'" | cut -f1 | tr '\n' ' ')" \
        "rainbow rgb "
    rm -rf "$home"
fi

check "dpkg -r" "$(dpkg -r quarnel-fader >/dev/null 2>&1; echo $?)" "0"
trap - EXIT
check "removed" "$( [ -e /usr/bin/quarnel-fade ] || [ -e /usr/share/man/man1/quarnel-fade.1.gz ] || echo gone)" "gone"

checks_done
