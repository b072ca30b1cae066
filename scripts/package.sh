#!/usr/bin/env bash
# Builds the release game and its Debian package: build/package/dadsday_VERSION_ARCH.deb.
# Install it with: sudo apt install ./build/package/dadsday_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DDD_TESTS=OFF -DDD_BENCH=OFF >/dev/null
cmake --build build/package -j"${DD_JOBS:-8}" --target dadsday dd_icons
(cd build/package && cpack -G DEB >/dev/null)
ls build/package/dadsday_*.deb
