#!/usr/bin/env bash
# Builds the release game and its Debian package in Debian's games layout (/usr/games/dadsday,
# /usr/share/games/dadsday): build/package/dadsday_VERSION_ARCH.deb, its debug symbols in
# dadsday-dbgsym_VERSION_ARCH.ddeb, and lintian's verdict on it. The binary is built with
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
echo "$deb"
ls build/package/dadsday-dbgsym_*.ddeb 2>/dev/null || true
if command -v lintian >/dev/null; then
  echo "== lintian"
  lintian --fail-on error,warning "$deb"
  echo "lintian: no errors or warnings"
fi
