#!/usr/bin/env bash
# Rewrites the visual check's reference images (tests/visual/reference/) from the current
# build, after a change that is meant to alter what the screens look like. Look at them
# before committing. Usage: scripts/visual_refs.sh [BUILD_DIR]   (default build/test)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
cmake --build "$build" -j8 --target dadsday image_compare
cmake -DXVFB_RUN="$(command -v xvfb-run)" -DGAME="$build/src/dadsday" -DCOMPARE="$build/tools/image_compare" \
      -DDIR="$root/tests/visual" -DOUT="$build/tests/visual/refresh" -DREFRESH=ON -P "$root/tests/visual/visual_check.cmake"
