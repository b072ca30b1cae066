// Open-world benchmark: the town practice ground played headless through the real engine with
// the player, 30 guards patrolling and looking and 10 townsfolk (the practice scene's own four
// plus clones of the guard and townsfolk templates on routes and wandering spots all over the
// town). Reports, all measured in the same run:
//   - milliseconds a frame;
//   - the vision loop's and the behaviour loop's cost per guard per second (each guard's tick
//     run for every guard, times its rate: 10 and 5 a second), split into our code, the
//     physics world's sync with the scene before its queries, and Bullet's ray tests;
//   - one frame's share in our component layer (every game and platform behaviour hook and
//     timed sequence, less the physics queries they make, plus our bridge to Bullet: the
//     scene syncs before queries and steps, the write-back and the contact callbacks) against
//     the libraries beneath it: Bullet (its simulation and the ray and overlap tests), Detour
//     (the navigation system's crowd update with its sync) and the animator maths (the
//     animation system's pass).
// The component layer should cost no more than those libraries together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "archery/archery_manager_updated.h"
#include "characters/ai.h"
#include "characters/enemy.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/launch/engine.h"
#include "platform/physics/physics.h"
#include "platform/scene/templates.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Timestamps around the engine systems of every phase, taken by systems placed first and last
// in each phase: what lies between two phases is hook and sequence time (the component layer).
struct PhaseClock {
    Clock::time_point frameStart, phaseStart, animMark;
    double systems = 0, physics = 0, nav = 0, anim = 0, frame = 0;
    int frames = 0;
};

class Opener final : public dd::WorldSystem {
public:
    explicit Opener(PhaseClock& c) : c_(c) {}
    void beginFrame() override { c_.frameStart = c_.phaseStart = Clock::now(); }
    void activatePending() override { open(); }
    void physicsStep(float) override { open(); }
    void animate(float) override { open(); }
    void render() override { open(); }
    void endFrame() override { open(); }
    int order() const override { return -100000; }

private:
    void open() { c_.phaseStart = Clock::now(); }
    PhaseClock& c_;
};

class Closer final : public dd::WorldSystem {
public:
    explicit Closer(PhaseClock& c) : c_(c) {}
    void beginFrame() override { close(); }
    void activatePending() override { close(); }
    void physicsStep(float) override { c_.physics += close(); }
    void animate(float) override { close(); }
    void render() override { close(); }
    void endFrame() override {
        close();
        c_.frame += since(c_.frameStart);
        ++c_.frames;
    }
    int order() const override { return 100000; }

private:
    double close() {
        const double d = since(c_.phaseStart);
        c_.systems += d;
        return d;
    }
    PhaseClock& c_;
};

// In the animation phase: the navigation system runs at order -100, the animation system at 50.
class NavEnd final : public dd::WorldSystem {
public:
    explicit NavEnd(PhaseClock& c) : c_(c) {}
    void animate(float) override { c_.nav += since(c_.phaseStart); }
    int order() const override { return -99; }

private:
    PhaseClock& c_;
};
class AnimStart final : public dd::WorldSystem {
public:
    explicit AnimStart(PhaseClock& c) : c_(c) {}
    void animate(float) override { c_.animMark = Clock::now(); }
    int order() const override { return 49; }

private:
    PhaseClock& c_;
};
class AnimEnd final : public dd::WorldSystem {
public:
    explicit AnimEnd(PhaseClock& c) : c_(c) {}
    void animate(float) override { c_.anim += since(c_.animMark); }
    int order() const override { return 51; }

private:
    PhaseClock& c_;
};

const char* kGuardTypes[] = {"Warrior", "Knight", "Brute", "BruteKnight", "other"};

struct Town {
    std::unique_ptr<dd::Engine> engine;
    PhaseClock clock;
    int guards = 0, townsfolk = 0;

    Town() {
        dd::log::setEcho(false);
        dd::LaunchOptions o;
        o.headless = true;
        o.scene = "TownPractice";
        o.seed = 5;
        o.dataDir = "/tmp/dadsday-mission-bench";
        engine = std::make_unique<dd::Engine>(o);
        std::string error;
        if (!engine->start(error) || !engine->loadFirstScene(error)) throw std::runtime_error(error);
        dd::World& w = engine->world();
        for (int i = 0; i < 120; ++i) engine->stepFrame(w.headlessFrameTime());  // GamePlay joins, the mesh bakes
        // 27 more guards on routes round the town's edge and 9 more townsfolk around its middle.
        for (int i = 0; i < 27; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 27.0f;
            const dd::Vector3 at(std::sin(a) * 42.0f, 0.02f, std::cos(a) * 42.0f);
            dd::GameObject* g = dd::Templates::load(std::string("Characters/Guard_") + kGuardTypes[i % 5], at,
                                                   dd::Quaternion::euler(0, a * 57.29578f + 90, 0));
            if (g)
                if (auto e = g->getComponent<dd::Enemy>()) {
                    e->patrollingRadius = 10;
                    e->patrollIdleStateTime = 2;
                }
        }
        for (int i = 0; i < 9; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 9.0f;
            dd::Templates::load("Characters/Townsperson_" + std::to_string(i % 5),
                                dd::Vector3(std::sin(a) * 14.0f, 0.02f, 12 + std::cos(a) * 14.0f), dd::Quaternion::identity());
        }
        // The player stands aside, out of every guard's sight, so the guards keep patrolling.
        if (auto hub = dd::ArcheryManagerUpdated::Instance; hub && hub->Player)
            hub->Player->transform().setPosition(dd::Vector3(0, 0.02f, -62));
        for (int i = 0; i < 30; ++i) engine->stepFrame(w.headlessFrameTime());
        guards = static_cast<int>(dd::findObjectsOfType<dd::Enemy>().size());
        townsfolk = static_cast<int>(dd::findObjectsOfType<dd::AI>().size()) - guards;
        w.addSystem(std::make_unique<Opener>(clock));
        w.addSystem(std::make_unique<NavEnd>(clock));
        w.addSystem(std::make_unique<AnimStart>(clock));
        w.addSystem(std::make_unique<AnimEnd>(clock));
        w.addSystem(std::make_unique<Closer>(clock));
        for (int i = 0; i < 300; ++i) engine->stepFrame(w.headlessFrameTime());  // every NPC walking
    }
};

Town& town() {
    static Town t;
    return t;
}

// One frame of the whole open world.
void BM_TownFrame(benchmark::State& state) {
    Town& t = town();
    dd::World& w = t.engine->world();
    t.clock = {};
    dd::Physics::resetQueryStats();
    dd::Physics::setQueryStatsEnabled(true);
    for (auto _ : state) t.engine->stepFrame(w.headlessFrameTime());
    dd::Physics::setQueryStatsEnabled(false);
    const PhaseClock& c = t.clock;
    const double n = c.frames > 0 ? c.frames : 1;
    const dd::PhysicsQueryStats q = dd::Physics::queryStats();
    const double frame = c.frame / n, physics = c.physics / n, nav = c.nav / n, anim = c.anim / n, queries = q.seconds / n;
    const double systems = c.systems / n;
    const double hooks = frame - systems;  // behaviour hooks and timed sequences, queries included
    // A query first brings the physics world up to date with the scene, and a step syncs,
    // writes the bodies back and delivers contacts around Bullet's own simulation: those are
    // our bridge to the library, so they count as ours. Bullet is its simulation and the ray
    // and overlap tests.
    const double querySync = q.syncSeconds / n, bulletStep = q.bulletStepSeconds / n;
    const double hookCode = hooks - queries;
    const double bridge = querySync + (physics - bulletStep);
    const double ours = hookCode + bridge;
    const double bullet = bulletStep + (queries - querySync);
    const double libraries = bullet + nav + anim;
    const double others = systems - physics - nav - anim;
    state.counters["ms_frame"] = frame * 1e3;
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["bullet_ms"] = bullet * 1e3;
    state.counters["detour_ms"] = nav * 1e3;
    state.counters["anim_ms"] = anim * 1e3;
    std::printf("town frame: %d guards, %d townsfolk, player: %.3f ms a frame\n", t.guards, t.townsfolk, frame * 1e3);
    std::printf("  component layer %.3f ms (%.0f%%): hooks and sequences %.3f ms, physics bridge %.3f ms (%.0f query syncs"
                " %.3f ms, step sync, write-back and contacts %.3f ms)\n",
                ours * 1e3, 100 * ours / frame, hookCode * 1e3, bridge * 1e3, static_cast<double>(q.syncs) / n,
                querySync * 1e3, (physics - bulletStep) * 1e3);
    std::printf("  beneath %.3f ms (%.0f%%): Bullet %.3f ms (simulation %.3f ms, %.0f ray and overlap tests %.3f ms),"
                " Detour crowd %.3f ms, animator maths %.3f ms\n",
                libraries * 1e3, 100 * libraries / frame, bullet * 1e3, bulletStep * 1e3, static_cast<double>(q.queries) / n,
                (queries - querySync) * 1e3, nav * 1e3, anim * 1e3);
    std::printf("  other engine systems (input, interface, tweens, audio, scenes): %.3f ms\n", others * 1e3);
    std::printf("ratio component layer / libraries beneath = %.2f\n", ours / libraries);
}
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// Each guard's vision tick (cone check with its sight rays and the cone mesh), for every guard.
void BM_VisionTicks(benchmark::State& state) {
    Town& t = town();
    auto guards = dd::findObjectsOfType<dd::Enemy>();
    dd::Physics::resetQueryStats();
    dd::Physics::setQueryStatsEnabled(true);
    const auto began = Clock::now();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        for (auto& g : guards) {
            g->FindVisibleTargets();
            g->DrawFieldOfView();
        }
        ticks += static_cast<std::int64_t>(guards.size());
    }
    const double total = since(began);
    dd::Physics::setQueryStatsEnabled(false);
    const dd::PhysicsQueryStats q = dd::Physics::queryStats();
    const double perTick = total / static_cast<double>(ticks), queriesPerTick = q.seconds / static_cast<double>(ticks);
    state.counters["us_per_guard_s"] = perTick * 10 * 1e6;
    const double syncPerTick = q.syncSeconds / static_cast<double>(ticks);
    std::printf("vision loop: %.1f us a guard a second (10 ticks of %.2f us: ours %.2f us and %.1f world syncs %.2f us,"
                " %.1f Bullet queries %.2f us)\n",
                perTick * 10 * 1e6, perTick * 1e6, (perTick - queriesPerTick) * 1e6,
                static_cast<double>(q.syncs) / static_cast<double>(ticks), syncPerTick * 1e6,
                static_cast<double>(q.queries) / static_cast<double>(ticks), (queriesPerTick - syncPerTick) * 1e6);
    (void)t;
}
BENCHMARK(BM_VisionTicks)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Each guard's behaviour tick (patrol decision and state table), for every guard.
void BM_BehaviourTicks(benchmark::State& state) {
    Town& t = town();
    auto guards = dd::findObjectsOfType<dd::Enemy>();
    const auto began = Clock::now();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        for (auto& g : guards) {
            if (g->Waypoints) g->FollowWaypoints();
            else g->RandomMovement();
            g->applyStateTable();
        }
        ticks += static_cast<std::int64_t>(guards.size());
    }
    const double perTick = since(began) / static_cast<double>(ticks);
    state.counters["us_per_guard_s"] = perTick * 5 * 1e6;
    std::printf("behaviour loop: %.2f us a guard a second (5 ticks of %.3f us)\n", perTick * 5 * 1e6, perTick * 1e6);
    (void)t;
}
BENCHMARK(BM_BehaviourTicks)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
