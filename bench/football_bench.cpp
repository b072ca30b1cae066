// Football benchmark: the AI-shooter test scene played headless through the real engine for
// 1,000 computer shots against the computer keeper (shots 0.2 s into each turn, the next turn
// 0.3 s after each decision, slow motion off so game time runs at full speed). Reports game
// seconds simulated per wall second and the share of frame time spent outside the physics
// system's step (Bullet's step with our sync, write-back and contact dispatch around it),
// both measured in the same run. Baseline in the same run: the same scene standing idle for
// the same number of frames, so the ratio says what the shots themselves cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <memory>

#include "bench_ratio.h"
#include "football/auto_reset_after_shoot_finish.h"
#include "football/demo_shoot_ai.h"
#include "football/goal_determine.h"
#include "football/shoot.h"
#include "football/slow_motion.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/launch/engine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Brackets the physics system's step: one system just before it, one just after.
struct PhysicsTimer {
    double seconds = 0;
    Clock::time_point began;
};
class PhysicsStart final : public dd::WorldSystem {
public:
    explicit PhysicsStart(PhysicsTimer& t) : t_(t) {}
    void physicsStep(float) override { t_.began = Clock::now(); }
    int order() const override { return -1000; }

private:
    PhysicsTimer& t_;
};
class PhysicsEnd final : public dd::WorldSystem {
public:
    explicit PhysicsEnd(PhysicsTimer& t) : t_(t) {}
    void physicsStep(float) override { t_.seconds += std::chrono::duration<double>(Clock::now() - t_.began).count(); }
    int order() const override { return 1000; }

private:
    PhysicsTimer& t_;
};

struct Game {
    std::unique_ptr<dd::Engine> engine;
    PhysicsTimer timer;
    int shots = 0;
    int decisions = 0;
    dd::Connection shot, decided;

    explicit Game(bool shooting, const char* scene = "FootBallDemoShootAI") {
        dd::log::setEcho(false);
        dd::LaunchOptions o;
        o.headless = true;
        o.scene = scene;
        o.seed = 11;
        o.dataDir = std::string("/tmp/dadsday-football-bench-") + scene;
        std::filesystem::remove_all(o.dataDir);  // every run starts from a fresh progress store
        engine = std::make_unique<dd::Engine>(o);
        std::string error;
        if (!engine->start(error) || !engine->loadFirstScene(error)) throw std::runtime_error(error);
        dd::World& w = engine->world();
        w.addSystem(std::make_unique<PhysicsStart>(timer));
        w.addSystem(std::make_unique<PhysicsEnd>(timer));
        for (int i = 0; i < 3; ++i) engine->stepFrame(w.headlessFrameTime());
        shot = dd::Shoot::EventShoot.connect([this] { ++shots; });
        decided = dd::GoalDetermine::EventFinishShoot.connect([this](bool, dd::Area) { ++decisions; });
        if (std::string(scene) != "FootBallDemoShootAI") return;
        auto demo = dd::findObjectOfType<dd::DemoShootAI>();
        demo->shootAfter = 0.2f;
        demo->setAutoShoot(shooting);
        dd::findObjectOfType<dd::AutoResetAfterShootFinish>()->resetAfter = 0.3f;
        dd::findObjectOfType<dd::SlowMotion>()->_slowMotionAfterCount = -1;
    }
    void frame() { engine->stepFrame(engine->world().headlessFrameTime()); }
};

constexpr int kShots = 1000;
long long g_framesForShots = 0;

void BM_FootballAIShots(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Game game(true);
        const double game0 = dd::Time::time();
        state.ResumeTiming();
        const auto wall0 = Clock::now();
        long long frames = 0;
        while (game.decisions < kShots && frames < 2'000'000) {
            game.frame();
            ++frames;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        state.PauseTiming();
        g_framesForShots = frames;
        state.counters["shots"] = game.shots;
        state.counters["decisions"] = game.decisions;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["us_per_frame"] = wall * 1e6 / static_cast<double>(frames);
        state.counters["game_s_per_wall_s"] = (dd::Time::time() - game0) / wall;
        state.counters["share_outside_physics"] = 1.0 - game.timer.seconds / wall;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FootballAIShots)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_FootballIdleScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Game game(false);
        const double game0 = dd::Time::time();
        const long long frames = g_framesForShots > 0 ? g_framesForShots : 60'000;
        state.ResumeTiming();
        const auto wall0 = Clock::now();
        for (long long i = 0; i < frames; ++i) game.frame();
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        state.PauseTiming();
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["game_s_per_wall_s"] = (dd::Time::time() - game0) / wall;
        state.counters["share_outside_physics"] = 1.0 - game.timer.seconds / wall;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FootballIdleScene)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The football game scene, a swipe up the screen every 3 s of game time (a third of a second
// of finger movement, as the scenario scripts swipe); a result panel is answered with Next
// (won) or Retry (lost), so play goes on through the levels.
constexpr double kGameSeconds = 600;
constexpr int kShotEveryFrames = 180;

void playFootballGame(benchmark::State& state, bool swiping) {
    for (auto _ : state) {
        state.PauseTiming();
        Game game(false, "FootBallGame");
        const float dt = game.engine->world().headlessFrameTime();
        const auto frames = static_cast<long long>(kGameSeconds / dt);
        state.ResumeTiming();
        const auto wall0 = Clock::now();
        long long presses = 0;
        for (long long i = 0; i < frames; ++i) {
            const long long k = i % kShotEveryFrames;
            if (swiping && k == 0) {
                for (const char* path : {"/Canvas/WinPanel/Card/Next", "/Canvas/LosePanel/Card/Restart"}) {
                    std::string error;
                    if (dd::GameObject* b = dd::GameObject::find(path); b && game.engine->pointerPressAt(*b, error)) ++presses;
                }
            }
            if (swiping && k == 60) game.engine->touch(0, 640, 96);
            else if (swiping && k > 60 && k <= 80) game.engine->touch(1, 640 - 4.0f * static_cast<float>(k - 60), 96 + 12.0f * static_cast<float>(k - 60));
            else if (swiping && k == 81) game.engine->touch(2, 560, 336);
            game.frame();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        state.PauseTiming();
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["shots"] = game.shots;
        state.counters["panel_presses"] = static_cast<double>(presses);
        state.counters["us_per_frame"] = wall * 1e6 / static_cast<double>(frames);
        state.counters["game_s_per_wall_s"] = static_cast<double>(frames) * dt / wall;
        state.counters["share_outside_physics"] = 1.0 - game.timer.seconds / wall;
        state.ResumeTiming();
    }
}
void BM_FootballGameSwipes(benchmark::State& state) { playFootballGame(state, true); }
void BM_FootballGameIdle(benchmark::State& state) { playFootballGame(state, false); }
BENCHMARK(BM_FootballGameSwipes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FootballGameIdle)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return dd::bench::runBenchmarksWithRatios(argc, argv,
                                              {{"BM_FootballAIShots", "BM_FootballIdleScene"}, {"BM_FootballGameSwipes", "BM_FootballGameIdle"}});
}
