#!/usr/bin/env bash
# Builds the Release benchmarks and runs every one of them, each against its baseline in the
# same run, then prints the speed table of docs/benchmarks.md (Markdown) with the machine's
# load before and after. The raw output of each benchmark is kept in build/release/bench-logs/.
#
#   scripts/bench.sh [--quick] [--only NAME ...]
#
# --quick runs one repetition of each and shorter headless runs (a check that the table
# builds, not figures to quote). The windowed benchmarks (render_bench, frame_times) run under
# xvfb-run when it is installed and are left out otherwise. DD_JOBS sets the build's jobs;
# DD_BENCH_CPUS (e.g. "4-14") pins every benchmark to those processors with taskset.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
only=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --only) shift; only+=("$1") ;;
    *) echo "usage: scripts/bench.sh [--quick] [--only NAME ...]" >&2; exit 2 ;;
  esac
  shift
done

jobs=${DD_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDD_TESTS=OFF >/dev/null
cmake --build build/release -j"$jobs" >/dev/null
bin=build/release/bench
logs=build/release/bench-logs
rm -rf "$logs"
mkdir -p "$logs"
home="$PWD/build/release/bench-home"  # caches and stores of its own, as the tests do
rm -rf "$home"
mkdir -p "$home/cache" "$home/data" "$home/config" "$home/tmp"
export XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" TMPDIR="$home/tmp"

pin=()
[ -n "${DD_BENCH_CPUS:-}" ] && pin=(taskset -c "$DD_BENCH_CPUS")
reps=5
headless_runs=3
headless_seconds=300
if [ "$quick" = 1 ]; then reps=1; headless_runs=1; headless_seconds=30; fi
gb=(--benchmark_repetitions="$reps" --benchmark_color=false)
[ "$reps" -gt 1 ] && gb+=(--benchmark_report_aggregates_only=true)

wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local n
  for n in "${only[@]}"; do [ "$n" = "$1" ] && return 0; done
  return 1
}

loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
started="$(date -u '+%Y-%m-%d %H:%M UTC'), load $(loadavg), $(nproc) processors"

run() {  # run NAME COMMAND...: its output into the log, a note when it fails
  local name=$1
  shift
  wanted "$name" || return 0
  echo "-- $name" >&2
  if ! "${pin[@]}" "$@" >"$logs/$name.log" 2>"$logs/$name.err"; then
    echo "$name exited with an error (see $logs/$name.err)" >>"$logs/$name.log"
  fi
}

run core_bench "$bin/core_bench" "${gb[@]}"
run scene_bench "$bin/scene_bench" "${gb[@]}"
run store_bench "$bin/store_bench" "${gb[@]}"
run physics_bench "$bin/physics_bench" "${gb[@]}"
run nav_bench "$bin/nav_bench" "${gb[@]}"
run anim_bench "$bin/anim_bench" "${gb[@]}"
run town_bench "$bin/town_bench" --benchmark_color=false
run football_bench "$bin/football_bench" --benchmark_color=false --benchmark_out="$logs/football_bench.json" --benchmark_out_format=json
run mission_bench "$bin/mission_bench" --frames $(( quick ? 240 : 600 ))
run headless_bench "$bin/headless_bench" --runs "$headless_runs" --seconds "$headless_seconds"
if command -v xvfb-run >/dev/null; then
  xvfb=(xvfb-run -a -s "-screen 0 1280x720x24")
  run render_bench "${xvfb[@]}" "$bin/render_bench" "${gb[@]}"
  run frame_times "${xvfb[@]}" env LP_NUM_THREADS=4 "$bin/frame_times" --frames $(( quick ? 120 : 600 )) \
    MainMenu FootBallGame ArcheryGamePlay TownPractice GamePlay MissionLevel1
fi
finished="$(date -u '+%H:%M UTC'), load $(loadavg)"

python3 - "$logs" "$started" "$finished" <<'EOF'
import json, os, re, sys

logs, started, finished = sys.argv[1:4]

def text(name):
    p = os.path.join(logs, name + ".log")
    return open(p).read() if os.path.exists(p) else None

def ratios(name):
    t = text(name) or ""
    return {f"{m.group(1)} / {m.group(2)}": (float(m.group(3)), float(m.group(4)))
            for m in re.finditer(r"ratio (\S+) / (\S+) = ([\d.]+) \(wall clock ([\d.]+)\)", t)}

rows = []
def row(bench, ours, baseline, result):
    rows.append(f"| {bench} | {ours} | {baseline} | {result} |")

# (benchmark, ratio, what ours does, what the baseline does, goal)
TABLE = [
    ("core_bench", "BM_FrameDispatch / BM_PlainLoopSameObjects", "frame dispatch: 10,000 behaviours of four classes with Update",
     "the same Update calls on the same objects from a plain vector", "1.1"),
    ("core_bench", "BM_FrameDispatch / BM_PlainVirtualLoop", "(same)",
     "compact plain objects of four classes allocated back to back, virtual calls", None),
    ("core_bench", "BM_FrameDispatch / BM_PlainMemberPointerLoop", "(same)",
     "the same compact objects called through a member pointer, as the frame loop calls", None),
    ("core_bench", "BM_SequenceResume / BM_BareCoroutineResume", "10,000 sequences waiting on seconds, all resumed",
     "resuming 10,000 bare coroutine handles", "1.5"),
    ("core_bench", "BM_SequenceResume / BM_PlainCallbacks", "(same)", "10,000 `std::function` calls", None),
    ("scene_bench", "BM_SceneLoad / BM_JsonParse", "loading a 2,000-object scene file",
     "the same file parsed by nlohmann-json as the loader sets it up", "1.3"),
    ("store_bench", "BM_StoreSetInt / BM_RawSqliteSetInt", "one durable store write", "raw SQLite, own transaction, same pragmas", "1.1"),
    ("store_bench", "BM_StoreGetInt / BM_RawSqliteGetInt", "one store read", "raw SQLite", "1.1"),
    ("physics_bench", "BM_PhysicsWorldPile / BM_PlainBulletPile", "200 bodies falling into a pile",
     "a plain Bullet world with the same bodies", "1.1"),
    ("nav_bench", "BM_NavSystemTown / BM_RawCrowdTown", "100 crowd agents across a town",
     "raw Detour crowd, same mesh and agents, braking near targets as ours do", "1.1"),
    ("anim_bench", "BM_AnimatePass / BM_SamePoseWrites", "200 animated figures (blend tree, damped parameters, root motion, an event, cross-faded attack, a layer fading in)",
     "the same poses, damping, cross-fades, event and root motion done by hand in plain loops", "1.5"),
    ("anim_bench", "BM_AnimatePass / BM_BaselineBoneWrites", "(same)", "one fixed rotation per bone (a floor)", None),
    ("town_bench", "BM_TownLoad / BM_TownClonedFromMemory", "the town template built from its file (~1,900 objects, meshes built, blocks merged)",
     "the same objects cloned from an unwoken copy in memory and woken (same values, meshes and merges, no file)", None),
    ("town_bench", "BM_TownLoad / BM_TownTemplateParse", "(same)", "the template's text parsed (a floor)", None),
    ("town_bench", "BM_TownNavBakeCold / BM_TownNavBakeCached", "the town's navigation bake", "the same bake read back from the cache", None),
    ("town_bench", "BM_TownFrame / BM_TownFrameTownOff", "a headless frame of the town (physics, culling, render gather)",
     "the same world with the town switched off", None),
    ("render_bench", "BM_Scene500PrimitivesAnd100Overlay / BM_SameDrawsIssuedDirectly", "500 primitives + 100 screen elements (Xvfb, Mesa)",
     "the same draws issued straight to the renderer (wall clock)", None),
    ("render_bench", "BM_Scene500PrimitivesAnd100Overlay / BM_ClearAndSwapBaseline", "(same)", "clear, copy and swap only (wall clock)", None),
]
last, lastOurs = None, None
for bench, key, ours, base, goal in TABLE:
    if ours != "(same)":
        said = ours
    r = ratios(bench).get(key)
    if r is None:
        continue
    wall = bench == "render_bench"
    value = r[1] if wall else r[0]
    result = f"{value:.2f}×" + (f" (goal {goal})" if goal else "")
    same = bench == last and said == lastOurs
    row(f"`{bench}`" if bench != last else "", "(same)" if same else said, base, result)
    last, lastOurs = bench, said

# Football: game seconds per wall second from the benchmark's counters.
fj = os.path.join(logs, "football_bench.json")
if os.path.exists(fj):
    runs = {b["name"]: b for b in json.load(open(fj)).get("benchmarks", []) if b.get("run_type") == "iteration"}
    def speed(n):
        b = runs.get(n + "/iterations:1/real_time") or runs.get(n)
        return b.get("game_s_per_wall_s") if b else None
    pairs = [("BM_FootballAIShots", "BM_FootballIdleScene", "AI-shooter demo, 1,000 computer shots", "the same scene left idle as many frames"),
             ("BM_FootballGameSwipes", "BM_FootballGameIdle", "\"FootBallGame\" played: a swipe every 3 s, Next / Retry on each result", "\"FootBallGame\" left to run")]
    first = True
    for ours, base, what, bwhat in pairs:
        a, b = speed(ours), speed(base)
        if a and b:
            row("`football_bench`" if first else "", what + " (game seconds per wall second; goal 1,000)", bwhat,
                f"{a:,.0f}× real time vs {b:,.0f}× ({b / a:.2f}× the cost)")
            first = False

# Headless speed of every mode, and the open world's scaling: their own tables.
extra = []
h = text("headless_bench")
if h:
    lines = [l for l in h.splitlines() if l.startswith('"')]
    first = True
    for l in lines:
        m = re.match(r'("[^"]+" [a-z ]+?)\s+([\d.]+)\s+(\d+)x\s+([\d.]+)$', l)
        if not m:
            continue
        row("`headless_bench`" if first else "", m.group(1) + ", 300 s of game time (goal 1,000× real time)",
            "\"MainMenu\" left running as many frames (the engine's floor)",
            f"{int(m.group(3)):,}× real time ({m.group(2)} µs a frame, {m.group(4)}× the floor)")
        first = False
m = text("mission_bench")
if m:
    first = True
    for l in m.splitlines():
        mm = re.match(r"\s*(\d+) (guards|townsfolk)\s+added .*: ([\d.]+) ms a frame, ([\d.]+) us a frame a (\S+)", l)
        if mm:
            row("`mission_bench`" if first else "", f"\"TownPractice\" headless with {mm.group(1)} {mm.group(2)} added",
                "the same scene with none added, same run", f"{mm.group(3)} ms a frame, {mm.group(4)} µs a frame a {mm.group(5)}")
            first = False
        mm = re.match(r"ratio cost a (\S+), most / least over the counts = ([\d.]+)", l)
        if mm:
            row("", f"cost a {mm.group(1)} as the count grows", "the smallest count's", f"{mm.group(2)}× (goal 1.5)")
ft = text("frame_times")
if ft:
    extra.append("Window frame times (`frame_times`, Xvfb, Mesa llvmpipe, 1280×720, 600 frames):")
    extra.append("")
    extra += ["    " + l for l in ft.splitlines() if " p50 " in l]

print(f"Measured {started}; finished {finished}.")
print()
print("| benchmark (`build/release/bench/…`) | ours | baseline, same run | ours / baseline |")
print("|---|---|---|---|")
for r in rows:
    print(r)
if extra:
    print()
    print("\n".join(extra))
failed = [n for n in sorted(os.listdir(logs)) if n.endswith(".log") and "exited with an error" in open(os.path.join(logs, n)).read()]
if failed:
    print()
    print("Not measured (failed): " + ", ".join(n[:-4] for n in failed))
EOF
