// Headless speed of every mode: each scene loaded through the real engine on the headless back
// ends and run for 300 s of game time at the game's 1/60 s frames (a scenario's "load X;
// run 300" less its "load X; step 1": the load is not counted), best of three runs. The town
// scenes are left running (guards patrol, townsfolk walk); "FootBallGame" is played (a swipe
// every 3 s, Next or Retry on each result) and "ArcheryGamePlay" too (an archer shoots the
// fruit through the finger path, Next or Restart on each result). Reports game seconds per
// wall second (goal 1,000) and, as the baseline in the same run, the engine's floor: "MainMenu"
// left running for as many frames; a played mode is also set against itself left running.
//
//   headless_bench [--seconds S] [--runs N] [MODE ...]     (modes: town, gameplay, mission,
//                                                            football, archery; default all)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "archery_bot.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/launch/engine.h"

namespace {

using Clock = std::chrono::steady_clock;

// One frame's input before it runs; frame is the number of frames since timing began.
using Player = std::function<void(dd::Engine&, long long frame)>;

// A swipe up the screen every 3 s (a third of a second of finger movement, as the scenario
// scripts swipe); a result panel is answered with Next (won) or Retry (lost).
void footballSwipes(dd::Engine& e, long long i) {
    const long long k = i % 180;
    if (k == 0)
        for (const char* path : {"/Canvas/WinPanel/Card/Next", "/Canvas/LosePanel/Card/Restart"}) {
            std::string error;
            if (dd::GameObject* b = dd::GameObject::find(path); b && b->activeInHierarchy()) e.pointerPressAt(*b, error);
        }
    if (k == 60) e.touch(0, 640, 96);
    else if (k > 60 && k <= 80) e.touch(1, 640 - 4.0f * static_cast<float>(k - 60), 96 + 12.0f * static_cast<float>(k - 60));
    else if (k == 81) e.touch(2, 560, 336);
}

struct Mode {
    const char* key;
    const char* scene;
    bool played;
};

const Mode kModes[] = {
    {"town", "TownPractice", false},     {"gameplay", "GamePlay", false},  {"mission", "MissionLevel1", false},
    {"football", "FootBallGame", true},  {"archery", "ArcheryGamePlay", true},
};

struct Run {
    double wall = 0;   // seconds for the timed frames
    double game = 0;   // game seconds they covered (unscaled)
    long long frames = 0;
    int actions = 0;   // shots, swipes or presses the player made
};

// Loads the scene, runs one frame, then times `frames` frames with the player's input.
Run runOnce(const std::string& scene, const std::string& key, bool played, long long frames) {
    dd::log::setEcho(false);
    dd::LaunchOptions o;
    o.headless = true;
    o.scene = scene;
    o.seed = 17;
    o.ads = "off";
    o.dataDir = (std::filesystem::temp_directory_path() / ("dadsday-headless-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(o.dataDir);
    Run r;
    {
        dd::Engine engine(o);
        std::string error;
        if (!engine.start(error) || !engine.loadFirstScene(error)) {
            std::fprintf(stderr, "%s: %s\n", scene.c_str(), error.c_str());
            std::exit(1);
        }
        dd::log::setEcho(false);
        dd::World& w = engine.world();
        const float dt = w.headlessFrameTime();
        engine.stepFrame(dt);
        std::unique_ptr<dd::bench::ArcheryBot> archer;
        Player player;
        if (played && key == "football") player = footballSwipes;
        if (played && key == "archery") {
            archer = std::make_unique<dd::bench::ArcheryBot>(engine);
            player = [&](dd::Engine&, long long) { archer->beforeFrame(); };
        }
        const auto began = Clock::now();
        for (long long i = 0; i < frames; ++i) {
            if (player) player(engine, i);
            engine.stepFrame(dt);
        }
        r.wall = std::chrono::duration<double>(Clock::now() - began).count();
        r.game = static_cast<double>(frames) * dt;
        r.frames = frames;
        if (archer) r.actions = archer->shots;
    }
    std::filesystem::remove_all(o.dataDir);
    return r;
}

Run best(const std::string& scene, const std::string& key, bool played, long long frames, int runs) {
    Run b;
    for (int i = 0; i < runs; ++i) {
        Run r = runOnce(scene, key, played, frames);
        if (i == 0 || r.wall < b.wall) b = r;
    }
    return b;
}

double loadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

void row(const char* what, const Run& r, const Run& floor) {
    std::printf("%-44s %9.1f %12.0fx %12.2f\n", what, r.wall * 1e6 / static_cast<double>(r.frames), r.game / r.wall,
                r.wall / floor.wall);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 300;
    int runs = 3;
    std::vector<std::string> want;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else want.push_back(a);
    }
    const long long frames = static_cast<long long>(seconds * 60 + 0.5);
    std::printf("headless speed: %.0f s of game time in 1/60 s frames, best of %d runs; load average %.1f\n", seconds, runs,
                loadAverage());
    std::printf("%-44s %9s %13s %12s\n", "mode", "us/frame", "x real time", "vs floor");
    const Run floor = best("MainMenu", "menu", false, frames, runs);
    row("\"MainMenu\" left running (the floor)", floor, floor);
    std::vector<std::pair<std::string, double>> ratios;
    for (const Mode& m : kModes) {
        if (!want.empty() && std::find(want.begin(), want.end(), m.key) == want.end()) continue;
        const Run r = best(m.scene, m.key, m.played, frames, runs);
        const std::string name = std::string("\"") + m.scene + "\" " + (m.played ? "played" : "left running");
        row(name.c_str(), r, floor);
        ratios.push_back({name + " / floor", r.wall / floor.wall});
        if (m.played) {
            const Run idle = best(m.scene, m.key, false, frames, runs);
            const std::string idleName = std::string("\"") + m.scene + "\" left running";
            row(idleName.c_str(), idle, floor);
            ratios.push_back({name + " / left running", r.wall / idle.wall});
            if (r.actions > 0) std::printf("  (%d arrows loosed)\n", r.actions);
        }
    }
    for (auto& [name, ratio] : ratios) std::printf("ratio %s = %.2f\n", name.c_str(), ratio);
    std::printf("load average at the end %.1f\n", loadAverage());
    return 0;
}
