#!/usr/bin/env bash
# Builds the game (release) and starts it in a window. Extra arguments go to the game,
# e.g. scripts/play.sh --portrait, or --headless --script FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDD_TESTS=OFF -DDD_BENCH=OFF >/dev/null
cmake --build build/release --target dadsday
exec build/release/src/dadsday "$@"
