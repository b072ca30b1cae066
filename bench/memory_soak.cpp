// Memory soak runs, too long for the test suite (which runs short versions of both):
//
//   memory_soak loads [--loads N] [SCENE ...]
//       N loads of each scene (default 1,000 of "GamePlay", "TownPractice" and every family
//       environment), each followed by a load of "MainMenu", in one process. Resident memory
//       is read after each return to the menu; after ten warm-up rounds it may grow by no
//       more than 100 KB a load (the least-squares slope over the rest).
//   memory_soak archery [--seconds S]
//       "ArcheryGamePlay" played by the bench archer for S seconds of game time (default
//       1,800: half an hour), Next or Restart on every result; resident memory is read every
//       60 s of play and its slope over the last two thirds may be no more than 100 KB a
//       minute.
//
// Prints every reading and a verdict line; exits 1 when a bound is broken.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "archery_bot.h"
#include "memory_probe.h"
#include "platform/core/log.h"

namespace {

constexpr double kBytesPerStep = 100 * 1024;

// Least-squares slope of y over x = 0, 1, 2...
double slope(const std::vector<double>& y) {
    const double n = static_cast<double>(y.size());
    if (n < 2) return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

double mb(double bytes) { return bytes / (1024.0 * 1024.0); }

struct Game {
    std::string dir;
    std::unique_ptr<dd::Engine> engine;
    explicit Game(const char* first) {
        dir = (std::filesystem::temp_directory_path() / ("dadsday-memory-soak-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        dd::LaunchOptions o;
        o.headless = true;
        o.scene = first;
        o.seed = 3;
        o.ads = "off";
        o.dataDir = dir;
        engine = std::make_unique<dd::Engine>(o);
        std::string error;
        if (!engine->start(error) || !engine->loadFirstScene(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(2);
        }
        dd::log::setEcho(false);
    }
    ~Game() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

bool soakLoads(const std::string& scene, int loads) {
    Game g("MainMenu");
    constexpr int kWarmUp = 10;
    std::vector<double> rss;
    dd::bench::Holdings settled;
    for (int i = 0; i < kWarmUp + loads; ++i) {
        if (!dd::bench::loadScene(*g.engine, scene) || !dd::bench::loadScene(*g.engine, "MainMenu")) {
            std::fprintf(stderr, "%s: the load failed\n", scene.c_str());
            return false;
        }
        if (i == kWarmUp - 1) settled = dd::bench::holdings();
        if (i < kWarmUp) continue;
        rss.push_back(static_cast<double>(dd::bench::residentBytes()));
        const int done = i - kWarmUp + 1;
        if (done % 100 == 0 || done == loads)
            std::printf("  %-20s load %5d: resident %.1f MB (%s)\n", scene.c_str(), done, mb(rss.back()),
                        dd::bench::describe(dd::bench::holdings()).c_str());
        std::fflush(stdout);
    }
    const double perLoad = slope(rss);
    const bool held = dd::bench::holdings() == settled;
    const bool ok = perLoad <= kBytesPerStep && held;
    std::printf("%s %-20s %d loads: %.1f -> %.1f MB, %.1f KB a load (bound 100); the menu holds %s%s\n", ok ? "ok  " : "FAIL",
                scene.c_str(), loads, mb(rss.front()), mb(rss.back()), perLoad / 1024, dd::bench::describe(dd::bench::holdings()).c_str(),
                held ? " as after the warm-up" : (" against " + dd::bench::describe(settled) + " after the warm-up").c_str());
    return ok;
}

bool soakArchery(double seconds) {
    Game g("ArcheryGamePlay");
    dd::bench::ArcheryBot archer(*g.engine);
    dd::World& w = g.engine->world();
    const float dt = w.headlessFrameTime();
    const long long perMinute = static_cast<long long>(60 / dt + 0.5);
    const long long frames = static_cast<long long>(seconds / dt + 0.5);
    std::vector<double> rss;
    for (long long i = 1; i <= frames; ++i) {
        archer.beforeFrame();
        g.engine->stepFrame(dt);
        if (i % perMinute) continue;
        rss.push_back(static_cast<double>(dd::bench::residentBytes()));
        std::printf("  archery %5.0f s: resident %.1f MB, %d arrows, %d levels (%s)\n", static_cast<double>(i) * dt, mb(rss.back()),
                    archer.shots, archer.levels, dd::bench::describe(dd::bench::holdings()).c_str());
        std::fflush(stdout);
    }
    const std::vector<double> tail(rss.begin() + static_cast<long>(rss.size() / 3), rss.end());
    const double perMinuteGrowth = slope(tail);
    const bool ok = perMinuteGrowth <= kBytesPerStep && archer.shots > 0;
    std::printf("%s archery %.0f s played, %d arrows over %d levels: %.1f -> %.1f MB, %.1f KB a minute over the last two thirds"
                " (bound 100)\n",
                ok ? "ok  " : "FAIL", seconds, archer.shots, archer.levels, rss.empty() ? 0 : mb(rss.front()),
                rss.empty() ? 0 : mb(rss.back()), perMinuteGrowth / 1024);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: memory_soak loads [--loads N] [SCENE ...] | archery [--seconds S]\n");
        return 2;
    }
    const std::string what = argv[1];
    int loads = 1000;
    double seconds = 1800;
    std::vector<std::string> scenes;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--loads" && i + 1 < argc) loads = std::max(2, std::atoi(argv[++i]));
        else if (a == "--seconds" && i + 1 < argc) seconds = std::max(180.0, std::atof(argv[++i]));
        else scenes.push_back(a);
    }
    bool ok = true;
    if (what == "loads") {
        if (scenes.empty())
            scenes = {"GamePlay", "TownPractice", "HomeEnvironment", "TownEnvironment", "SchoolEnvironment", "OfficeEnvironment",
                      "MarketEnvironment"};
        for (const std::string& s : scenes) ok = soakLoads(s, loads) && ok;
    } else if (what == "archery") {
        ok = soakArchery(seconds);
    } else {
        std::fprintf(stderr, "memory_soak: unknown run '%s'\n", what.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
