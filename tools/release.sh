#!/usr/bin/env bash
# Makes a release in build/release/: the Windows zip (the 32-bit quarnel-fader.exe and a
# plain-text read-me), the Debian package, the source tarball of the commit checked out, and
# SHA256SUMS over the three. Every file carries the one version of CMakeLists.txt's project().
#     bash tools/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" g++-mingw-w64-i686 dpkg-dev git
jobs="$(nproc)"
version="$(sed -n 's/^project(QuarnelFader VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)"
copyright="$(sed -n 's/^set(QUARNEL_COPYRIGHT "\(.*\)")$/\1/p' CMakeLists.txt)"
release="$PWD/build/release"
rm -rf "$release"
mkdir -p "$release"

echo "== Windows: quarnel-fader.exe, 32-bit"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs" --target quarnel-fader
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
name="quarnel-fader-$version-windows"
mkdir "$stage/$name"
cp build/win32/bin/quarnel-fader.exe "$stage/$name/"
# A read-me Notepad on Windows XP shows as it is written: CRLF line ends.
sed -e "s/@VERSION@/$version/" -e "s/@COPYRIGHT@/$copyright/" -e 's/$/\r/' \
    tools/windows-readme.txt >"$stage/$name/README.txt"
(cd "$stage" && cmake -E tar cf "$release/$name.zip" --format=zip "$name")

echo "== Debian package"
# A build of its own, of the programs only, installed under /usr as Debian expects.
cmake -S . -B build/release-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DQUARNEL_TESTS=OFF -DQUARNEL_BENCH=OFF >/dev/null
cmake --build build/release-deb -j"$jobs"
(cd build/release-deb && cpack -G DEB -B "$stage/deb" >/dev/null)
cp "$stage"/deb/*.deb "$release/"

echo "== Source tarball"
if [ -n "$(git status --porcelain)" ]; then
    echo "The tree has changes that are not committed: the tarball holds $(git rev-parse --short HEAD) without them."
fi
git archive --format=tar.gz --prefix="quarnel-fader-$version/" \
    -o "$release/quarnel-fader-$version.tar.gz" HEAD

(cd "$release" && sha256sum -- *.zip *.deb *.tar.gz >SHA256SUMS)
echo "== Release $version in build/release/"
(cd "$release" && ls -l -- *.zip *.deb *.tar.gz SHA256SUMS && cat SHA256SUMS)
