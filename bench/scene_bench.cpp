// Scene benchmark: loading a generated 2,000-object scene file (parse, build objects and
// components, set fields, resolve references and event lists, wake everything) against
// parsing the same text with nlohmann-json alone, set up as the loader sets it up (an
// ordered document, so fields are set in file order, and comments allowed). The ratio
// load/parse is printed at the end; the goal is to stay within 1.3.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench_ratio.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/scene/scene_loader.h"

namespace dd {

enum class BenchMood { Calm = 0, Busy = 1 };
DD_ENUM(BenchMood, {"Calm", 0}, {"Busy", 1})

class BenchPart : public Behaviour {
    DD_OBJECT(BenchPart, Behaviour)
public:
    float speed = 0;
    int count = 0;
    std::string label;
    Vector3 offset;
    BenchMood mood = BenchMood::Calm;
    Ref<Transform> target;
    List<int> ids;
    EventList<> onHit;
    int awakes = 0;
    void Awake() override { ++awakes; }
    void Hit() {}
};
DD_REGISTER(BenchPart) {
    t.field("speed", &BenchPart::speed);
    t.field("count", &BenchPart::count);
    t.field("label", &BenchPart::label);
    t.field("offset", &BenchPart::offset);
    t.field("mood", &BenchPart::mood);
    t.field("target", &BenchPart::target);
    t.field("ids", &BenchPart::ids);
    t.field("onHit", &BenchPart::onHit);
    t.op("Hit", &BenchPart::Hit);
}

namespace {

// 200 roots with 9 children each; every object carries one component whose reference and
// event entry point at its root.
std::string makeScene(int roots, int childrenPerRoot) {
    nlohmann::json objects = nlohmann::json::array();
    for (int r = 0; r < roots; ++r) {
        const std::string rootName = "Root" + std::to_string(r);
        auto part = [&](int i) {
            return nlohmann::json{{"type", "BenchPart"},
                                  {"fields",
                                   {{"speed", 1.5 + i},
                                    {"count", i},
                                    {"label", "part " + std::to_string(i)},
                                    {"offset", {i, 0.5, -i}},
                                    {"mood", i % 2 ? "Busy" : "Calm"},
                                    {"target", "/" + rootName},
                                    {"ids", {i, i + 1, i + 2}},
                                    {"onHit", {{{"target", "/" + rootName}, {"component", "BenchPart"}, {"op", "Hit"}}}}}}};
        };
        nlohmann::json children = nlohmann::json::array();
        for (int c = 0; c < childrenPerRoot; ++c)
            children.push_back({{"name", "Child" + std::to_string(c)},
                                {"position", {c, 0, 0}},
                                {"rotation", {0, c * 10, 0}},
                                {"components", {part(c)}}});
        objects.push_back({{"name", rootName},
                           {"tag", "Untagged"},
                           {"layer", r % 32},
                           {"position", {r, 0, 0}},
                           {"components", {part(r)}},
                           {"children", children}});
    }
    return nlohmann::json{{"name", "Bench"}, {"objects", objects}}.dump(2);
}

const std::string& sceneText() {
    static const std::string text = makeScene(200, 9);
    return text;
}

void BM_SceneLoad(benchmark::State& state) {
    World world;
    const std::string& text = sceneText();
    for (auto _ : state) {
        const int scene = world.createScene("Bench", 0);
        LoadResult r = SceneLoader::loadText(text, "bench.json", scene);
        if (!r.ok || r.roots.size() != 200) state.SkipWithError(r.error.c_str());
        state.PauseTiming();
        world.unloadScene(scene);
        state.ResumeTiming();
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State& state) {
    const std::string& text = sceneText();
    for (auto _ : state) {
        // The loader's parser set-up: ordered objects, exceptions on errors, comments allowed.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, true, true);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dd

int main(int argc, char** argv) {
    dd::log::setEcho(false);
    return dd::bench::runBenchmarksWithRatios(argc, argv, {{"BM_SceneLoad", "BM_JsonParse"}});
}
