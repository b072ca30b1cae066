#!/usr/bin/env bash
# Screenshots of every shipped screen under Xvfb, in landscape and in portrait, tiled into
# contact sheets: docs/screens/landscape.png and docs/screens/portrait.png, the open world's
# fighters in docs/screens/missions_landscape.png and missions_portrait.png, the shipped missions
# in docs/screens/mission_levels_landscape.png and mission_levels_portrait.png, and the guards'
# awareness marks in docs/screens/awareness_landscape.png and awareness_portrait.png.
# Usage: scripts/screens.sh [BUILD_DIR]   (default build/test, built by scripts/test.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
cmake --build "$build" -j8 --target dadsday contact_sheet
out="$root/docs/screens"
mkdir -p "$out"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
# The tour's swipes are in landscape pixels; the portrait run kicks from the same places on its screen.
sed 's/^swipe 640 96 500 360 0.3$/swipe 360 170 282 640 0.3/' "$root/tests/scenarios/tour.dds" > "$shots/tour_portrait.dds"
run_sheet() {  # run_sheet NAME SCREEN SCRIPT COLUMNS CELL_WIDTH [ARGS...]
  local name="$1" screen="$2" script="$3" cols="$4" cell="$5"; shift 5
  mkdir -p "$shots/$name"
  (cd "$shots/$name" && xvfb-run -a -s "-screen 0 ${screen}x24" "$build/src/dadsday" --windowed --ads off \
      --script "$script" --data-dir "$shots/$name/data" "$@" > "$shots/$name/log.txt" 2>&1) ||
    { tail -20 "$shots/$name/log.txt"; exit 1; }
  "$build/tools/contact_sheet" "$out/$name.png" "$cols" "$cell" "$shots/$name"/[0-9]*.png
  echo "wrote $out/$name.png"
}
run_sheet landscape 1280x720 "$root/tests/scenarios/tour.dds" 5 400 &
run_sheet portrait 720x1280 "$shots/tour_portrait.dds" 10 180 --portrait &
wait
# The open world's fighters in the town practice ground (tests/scenarios/mission_views.dds).
run_sheet missions_landscape 1280x720 "$root/tests/scenarios/mission_views.dds" 3 480 &
run_sheet missions_portrait 720x1280 "$root/tests/scenarios/mission_views.dds" 5 240 --portrait &
wait
# The shipped missions from the mission screen to the result panels (tests/scenarios/mission_levels_screens.dds).
run_sheet mission_levels_landscape 1280x720 "$root/tests/scenarios/mission_levels_screens.dds" 4 480 &
run_sheet mission_levels_portrait 720x1280 "$root/tests/scenarios/mission_levels_screens.dds" 8 240 --portrait &
wait
# The guards' awareness marks (tests/scenarios/mission_awareness_screens.dds).
run_sheet awareness_landscape 1280x720 "$root/tests/scenarios/mission_awareness_screens.dds" 3 480 &
run_sheet awareness_portrait 720x1280 "$root/tests/scenarios/mission_awareness_screens.dds" 6 240 --portrait &
wait
if [ "${KEEP_SHOTS:-}" ]; then rm -rf "$KEEP_SHOTS"; cp -r "$shots" "$KEEP_SHOTS"; fi
