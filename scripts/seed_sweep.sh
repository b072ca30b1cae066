#!/usr/bin/env bash
# Plays scenario scripts headless with every seed from 1 to 30 (or SEEDS="a b ..."): what a
# scenario checks must hold whatever the random draws (a guard's dodge, a wander point, an
# idle mood). The test suite plays each script once, with the default seed; this is the sweep
# to run after changing the fighters, the guards or their scenarios.
# Usage: scripts/seed_sweep.sh [BUILD_DIR] [SCRIPT ...]   (default build/test, the open world's
# scenarios); DD_JOBS runs that many at once (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
shift || true
scripts=("$@")
if [ ${#scripts[@]} -eq 0 ]; then
  scripts=("$root"/tests/scenarios/mission_{walk_jump,guards,lockon,archery,stealth_death,look_release,guard_fight,guard_memory,takedown,awareness}.dds)
fi
seeds=${SEEDS:-$(seq 1 30)}
jobs=${DD_JOBS:-4}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cache"  # the navigation bake is shared; each run keeps its own store
play() {  # play SCRIPT SEED: its verdict in the run's folder
  local name seedDir
  name=$(basename "$1" .dds)
  seedDir="$work/runs/$name-$(printf %02d "$2")"
  mkdir -p "$seedDir/data" "$seedDir/tmp"
  if XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$seedDir/data" TMPDIR="$seedDir/tmp" \
      "$build/src/dadsday" --headless --script "$1" --seed "$2" > "$seedDir/log.txt" 2>&1; then
    echo "ok" > "$seedDir/verdict"
  else
    { echo "FAIL $name seed $2"; grep -E "failed|timed out" "$seedDir/log.txt" | head -5 | sed 's/^/     /'; } > "$seedDir/verdict"
  fi
}
export -f play
export build work
for s in "${scripts[@]}"; do for seed in $seeds; do echo "$s $seed"; done; done |
  xargs -P "$jobs" -n 2 bash -c 'play "$0" "$1"'
total=0 failed=0
for v in "$work"/runs/*/verdict; do
  total=$((total + 1))
  if [ "$(head -c 2 "$v")" != "ok" ]; then failed=$((failed + 1)); cat "$v"; fi
done
echo "$((total - failed)) of $total runs passed"
[ "$failed" -eq 0 ]
