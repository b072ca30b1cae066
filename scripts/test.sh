#!/usr/bin/env bash
# Builds and runs every test: the normal build, the AddressSanitizer + UndefinedBehavior-
# Sanitizer build, and a bounded run of the fuzz targets. Exits non-zero on any failure.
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

echo "== build and test (RelWithDebInfo)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"
in_test_home build/test ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== build and test (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDD_SANITIZE=ON -DDD_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  in_test_home build/asan ctest --test-dir build/asan --output-on-failure -j"$jobs"

echo "== fuzz targets (bounded)"
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDD_FUZZ=ON \
  -DDD_TESTS=OFF -DDD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target fuzzers
shopt -s nullglob
for f in build/fuzz/tests/fuzz/*_fuzz; do
  name=$(basename "$f")
  work="build/fuzz/corpus/$name"  # what earlier runs found, kept between runs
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
  if ! "$f" -max_total_time="${DD_FUZZ_SECONDS:-30}" -print_final_stats=0 -artifact_prefix="build/fuzz/$name-" \
      "${flags[@]}" "$work" "${seeds[@]}" >"build/fuzz/$name.log" 2>&1; then
    tail -n 80 "build/fuzz/$name.log"
    echo "$name failed: the input that does it is build/fuzz/$name-crash-* (or -leak-, -timeout-, -oom-)"
    exit 1
  fi
  tail -n 3 "build/fuzz/$name.log"
done
echo "all tests passed"
