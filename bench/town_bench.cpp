// Town benchmark: the open-world town as the family environments load it, headless.
//  - building the town template (its ~1,900 objects made from the file, their meshes built,
//    the blocks merged) against the same objects cloned from an unwoken copy in memory and
//    woken (the same values, meshes and merges without the file), and, as a floor, parsing
//    the template's text alone;
//  - baking the town's navigation mesh into an empty cache against loading the same bake
//    from the cache;
//  - one frame of the loaded town (physics, culling loop, render gather of every camera)
//    against the same world with the town switched off.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bench_ratio.h"
#include "platform/anim/playable_director.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/templates.h"

namespace dd {
namespace {

std::filesystem::path scratch(const std::string& leaf) {
    return std::filesystem::temp_directory_path() / ("dd-town-bench-" + std::to_string(::getpid())) / leaf;
}

struct TownWorld {
    std::unique_ptr<World> world;
    explicit TownWorld(bool render) {
        log::setEcho(false);
        Screen::setSize(1280, 720);
        world = std::make_unique<World>();
        PhysicsWorld::install(*world);
        if (render) world->addSystem(std::make_unique<RenderSystem>());
        SceneManager::loadSceneNow("TownEnvironment");
        world->stepFrames(2);
    }
};

// The town template built into a world that already holds an unwoken copy of it, then woken
// (its Awake and Start: meshes built, blocks merged), against the same copy cloned and woken:
// the same objects, components and authored values, the same meshes and merges, without the
// file read and the loader's work.
struct TownBuilds {
    World world;
    GameObject* holder = nullptr;
    GameObject* copy = nullptr;
    TownBuilds() {
        log::setEcho(false);
        Screen::setSize(1280, 720);
        PhysicsWorld::install(world);
        holder = &GameObject::create("Unwoken");
        holder->setActive(false);
        copy = Templates::load("Town", &holder->transform());
    }
};

void buildTowns(benchmark::State& state, bool fromFile) {
    NavMesh::setCacheDir(scratch("load").string());
    TownBuilds t;
    if (!t.copy) {
        state.SkipWithError("the town template did not load");
        return;
    }
    for (auto _ : state) {
        GameObject* town = fromFile ? Templates::load("Town") : &instantiate(*t.copy, Vector3::zero(), Quaternion::identity());
        if (town && !fromFile) town->setActive(true);
        t.world.stepFrames(2);
        state.PauseTiming();
        if (town) destroyImmediate(town);
        state.ResumeTiming();
    }
}
void BM_TownLoad(benchmark::State& state) { buildTowns(state, true); }
void BM_TownClonedFromMemory(benchmark::State& state) { buildTowns(state, false); }
BENCHMARK(BM_TownLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TownClonedFromMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TownTemplateParse(benchmark::State& state) {
    std::ifstream in(std::string(DD_SOURCE_ASSETS) + "/templates/Town.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (auto _ : state) {
        auto j = nlohmann::ordered_json::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_TownTemplateParse)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TownNavBakeCold(benchmark::State& state) {
    TownWorld t(false);
    int i = 0;
    for (auto _ : state) {
        NavMesh::setCacheDir(scratch("cold" + std::to_string(i++)).string());
        benchmark::DoNotOptimize(NavMesh::buildFromScene().ok);
    }
    std::filesystem::remove_all(scratch(""));
}
BENCHMARK(BM_TownNavBakeCold)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TownNavBakeCached(benchmark::State& state) {
    TownWorld t(false);
    NavMesh::setCacheDir(scratch("cached").string());
    NavMesh::buildFromScene();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::buildFromScene().fromCache);
    std::filesystem::remove_all(scratch(""));
}
BENCHMARK(BM_TownNavBakeCached)->Unit(benchmark::kMillisecond)->Iterations(20);

void frames(benchmark::State& state, bool townOn) {
    NavMesh::setCacheDir(scratch("frames").string());
    TownWorld t(true);
    if (!townOn) findByScenePath("/Town")->setActive(false);
    t.world->stepFrames(2);
    for (auto _ : state) t.world->stepFrames(1);
}
void BM_TownFrame(benchmark::State& state) { frames(state, true); }
void BM_TownFrameTownOff(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_TownFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownFrameTownOff)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dd

int main(int argc, char** argv) {
    return dd::bench::runBenchmarksWithRatios(argc, argv,
                                              {{"BM_TownLoad", "BM_TownClonedFromMemory"},
                                               {"BM_TownLoad", "BM_TownTemplateParse"},
                                               {"BM_TownNavBakeCold", "BM_TownNavBakeCached"},
                                               {"BM_TownFrame", "BM_TownFrameTownOff"}});
}
