#!/usr/bin/env bash
# Builds the release game and its Debian package in Debian's games layout (/usr/games/dadsday,
# /usr/share/games/dadsday): build/package/dadsday_VERSION_ARCH.deb with a stripped binary, its
# debug symbols in dadsday-dbgsym_VERSION_ARCH.ddeb (found by build id), and lintian's
# verdict on both. The binary is built with
# Debian's hardening flags and carries no path of this checkout.
# Install it with: sudo apt install ./build/package/dadsday_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
# The flags a Debian package is built with, every hardening feature on; line tables are
# enough for the debug symbols (full debug information would make them ten times larger).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -g1"
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS) -g1"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
rm -f build/package/dadsday_*.deb build/package/dadsday-dbgsym_*.ddeb
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DDD_TESTS=OFF -DDD_BENCH=OFF -DDD_CHECKOUT_PATHS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_C_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build/package -j"${DD_JOBS:-8}" --target dadsday dd_icons dd_docs
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/dadsday_*.deb)
ddeb=$(ls build/package/dadsday-dbgsym_*.ddeb)
# CPack lists the debug file in md5sums by its build-time path and gives the debug package no
# documents: the md5sums are made again, and its documents are the game's (as Debian's own
# debug packages have them).
fix=$(mktemp -d)
trap 'rm -rf "$fix"' EXIT
dpkg-deb -R "$ddeb" "$fix"
mkdir -p "$fix/usr/share/doc"
ln -s dadsday "$fix/usr/share/doc/dadsday-dbgsym"
chmod 0644 "$fix"/usr/lib/debug/.build-id/*/*.debug
(cd "$fix" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
dpkg-deb --root-owner-group -b "$fix" "$ddeb" >/dev/null
echo "$deb"
echo "$ddeb"
if command -v lintian >/dev/null; then
  echo "== lintian"
  lintian --fail-on error,warning "$deb" "$ddeb"
  echo "lintian: no errors or warnings"
fi
