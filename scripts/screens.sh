#!/usr/bin/env bash
# Screenshots of every shipped screen under Xvfb, in landscape and in portrait, tiled into
# contact sheets: docs/screens/landscape.png and docs/screens/portrait.png.
# Usage: scripts/screens.sh [BUILD_DIR]   (default build/test, built by scripts/test.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
cmake --build "$build" -j8 --target dadsday contact_sheet
out="$root/docs/screens"
mkdir -p "$out"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
run_sheet() {  # run_sheet NAME SCREEN COLUMNS CELL_WIDTH [ARGS...]
  local name="$1" screen="$2" cols="$3" cell="$4"; shift 4
  mkdir -p "$shots/$name"
  (cd "$shots/$name" && xvfb-run -a -s "-screen 0 ${screen}x24" "$build/src/dadsday" --windowed --ads off \
      --script "$root/tests/scenarios/tour.dds" --data-dir "$shots/$name/data" "$@" > "$shots/$name/log.txt" 2>&1) ||
    { tail -20 "$shots/$name/log.txt"; exit 1; }
  "$build/tools/contact_sheet" "$out/$name.png" "$cols" "$cell" "$shots/$name"/[0-9]*.png
  echo "wrote $out/$name.png"
}
run_sheet landscape 1280x720 5 400
run_sheet portrait 720x1280 9 180 --portrait
if [ "${KEEP_SHOTS:-}" ]; then rm -rf "$KEEP_SHOTS"; cp -r "$shots" "$KEEP_SHOTS"; fi
