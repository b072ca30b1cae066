#!/usr/bin/env bash
# Builds and runs every test: the normal build and its tests, then the sanitizer build
# (clang, AddressSanitizer + UndefinedBehaviorSanitizer) with its tests and a bounded run of the
# fuzz targets, which that build makes from the same objects. Exits non-zero on any failure and
# ends with what each step took (the README gives the figures).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
# The machine is shared with other builds: at most 8 jobs unless DD_JOBS says otherwise.
jobs=${DD_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

# The tests keep to the checkout: their caches (navigation meshes), stored games and temporary
# files go into a fresh folder beside each build, never into ~/.cache, ~/.local/share,
# ~/.local/state, ~/.config or the shared /tmp, so a run depends on nothing an earlier run or another checkout left behind.
in_test_home() {
  local home="$PWD/$1/test-home"
  shift
  rm -rf "$home"
  mkdir -p "$home/cache" "$home/data" "$home/config" "$home/state" "$home/tmp"
  XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" \
    TMPDIR="$home/tmp" "$@"
}

started=$(date +%s)
step_start=$started
steps=()
step() {
  local now
  now=$(date +%s)
  [ -n "${step_name:-}" ] && steps+=("$(printf '%-54s %3dm%02ds' "$step_name" $(( (now - step_start) / 60 )) $(( (now - step_start) % 60 )))")
  step_name=$1
  step_start=$now
  [ "$1" = "done" ] || echo "== $1"
}

step "build (RelWithDebInfo)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"

step "test (RelWithDebInfo)"
in_test_home build/test ctest --test-dir build/test --output-on-failure -j"$jobs"

# One sanitizer build for the tests and the fuzz targets. Its tests leave out the slow windowed
# screenshot scenarios (label normal_only, dd_normal_build_only in cmake/modules.cmake), which
# the normal build has just run.
step "build (AddressSanitizer + UndefinedBehaviorSanitizer)"
CC=clang-14 CXX=clang++-14 cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDD_SANITIZE=ON -DDD_FUZZ=ON \
  -DDD_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"

step "test (AddressSanitizer + UndefinedBehaviorSanitizer)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  in_test_home build/asan ctest --test-dir build/asan --output-on-failure -j"$jobs" -LE normal_only

step "fuzz targets (bounded)"
shopt -s nullglob
for f in build/asan/tests/fuzz/*_fuzz; do
  name=$(basename "$f")
  work="build/asan/corpus/$name"  # what earlier runs found, kept between runs
  mkdir -p "$work"
  # Seeds: a committed corpus where there is one and the inputs the tests already use; the
  # scene loader's dictionary of keys.
  flags=()
  seeds=()
  [ -d "tests/fuzz/corpus/$name" ] && seeds+=("tests/fuzz/corpus/$name")
  case "$name" in
    scene_loader_fuzz) seeds+=(tests/fixtures/scenes/scenes); flags+=(-dict=tests/fuzz/scene_loader.dict) ;;
    script_parser_fuzz) seeds+=(tests/scenarios) ;;
  esac
  echo "-- $name"
  if ! "$f" -max_total_time="${DD_FUZZ_SECONDS:-30}" -print_final_stats=0 -artifact_prefix="build/asan/$name-" \
      "${flags[@]}" "$work" "${seeds[@]}" >"build/asan/$name.log" 2>&1; then
    tail -n 80 "build/asan/$name.log"
    echo "$name failed: the input that does it is build/asan/$name-crash-* (or -leak-, -timeout-, -oom-)"
    exit 1
  fi
  tail -n 3 "build/asan/$name.log"
done

step "done"
echo "== what each step took ($jobs jobs)"
printf '  %s\n' "${steps[@]}"
total=$(( $(date +%s) - started ))
printf '  %-54s %3dm%02ds\n' "all" $(( total / 60 )) $(( total % 60 ))
echo "all tests passed"
