// Frame cost of the OpenGL back end at 1280x720: a scene of 500 lit primitives (a tenth of
// them blended) with 100 screen-space elements, against the same draws issued directly (the
// frame's draw lists gathered once, then handed straight to the renderer every frame: what
// the frame loop and the gathering add), and a frame that only clears, copies and swaps —
// all in the same run. Needs a display: run it under `xvfb-run -a -s "-screen 0 1280x720x24"`
// for Mesa's software GL. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include "bench_ratio.h"

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace dd {
namespace {

std::unique_ptr<Renderer> openWindow(benchmark::State& state) {
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto r = createGlRenderer(o, error);
    if (!r) state.SkipWithError(error.c_str());
    return r;
}

// 100 overlay elements a frame: 50 panels and 50 labels, as a busy HUD would submit.
struct Hud final : WorldSystem {
    void render() override {
        for (int i = 0; i < 50; ++i) {
            const float x = 20 + (i % 10) * 124.0f, y = 20 + (i / 10) * 60.0f;
            Draw2D::rect({x, y, 110, 44}, {0.1f, 0.2f + 0.01f * i, 0.5f, 0.8f}, 0);
            Draw2D::text({x, y, 110, 44}, "<color=#ffd040>" + std::to_string(i) + "</color> Score", 18, Color::white(),
                         TextAnchor::MiddleCenter, true, 1);
        }
    }
    int order() const override { return 10; }
};

void buildScene() {
    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 12, -30});
    cam.transform().setEulerAngles({20, 0, 0});
    cam.addComponent<Camera>();
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>();
    const PrimitiveType types[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder};
    Ref<Material> mats[8];
    for (int i = 0; i < 8; ++i)
        mats[i] = makeColorMaterial({0.3f + 0.08f * i, 0.8f - 0.07f * i, 0.4f, i == 7 ? 0.5f : 1.0f},
                                    i == 7 ? "Transparent/Diffuse" : "Diffuse");
    mats[6]->setMainTexture("Uniform/UniformFootball_Brazil");
    for (int i = 0; i < 500; ++i) {
        GameObject& g = createPrimitive(types[i % 4]);
        g.transform().setPosition({(i % 25) * 2.0f - 24, (i % 3) * 0.5f, (i / 25) * 2.0f});
        g.transform().setEulerAngles({0, i * 7.0f, 0});
        g.getComponent<MeshRenderer>()->setSharedMaterial(mats[i % 10 == 0 ? 7 : i % 7]);
    }
    GameObject& ground = createPrimitive(PrimitiveType::Plane, "Ground");
    ground.transform().setLocalScale({6, 1, 6});
    ground.transform().setPosition({0, -0.5f, 15});
}

void BM_ClearAndSwapBaseline(benchmark::State& state) {
    log::setEcho(false);
    World world;
    auto r = openWindow(state);
    if (!r) return;
    world.addSystem(std::make_unique<RenderSystem>(std::move(r)));
    for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(BM_ClearAndSwapBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The window with the scene and the HUD, two frames in (meshes and textures uploaded); null
// (the benchmark skipped) without a display.
RenderSystem* openScene(benchmark::State& state, World& world) {
    log::setEcho(false);
    auto r = openWindow(state);
    if (!r) return nullptr;
    auto& rs = world.addSystem(std::make_unique<RenderSystem>(std::move(r)));
    world.addSystem(std::make_unique<Hud>());
    buildScene();
    world.stepFrames(2);
    return &rs;
}

void BM_Scene500PrimitivesAnd100Overlay(benchmark::State& state) {
    World world;
    RenderSystem* scene = openScene(state, world);
    if (!scene) return;
    RenderSystem& rs = *scene;
    for (auto _ : state) world.step(1.0f / 60);
    state.counters["draws"] = static_cast<double>(rs.lastFrame().cameras.empty() ? 0 : rs.lastFrame().cameras[0].opaque.size() +
                                                                                           rs.lastFrame().cameras[0].transparent.size());
    if (const char* dir = std::getenv("DD_SCREENSHOT_DIR")) rs.screenshot(std::string(dir) + "/render_bench.png");
}
BENCHMARK(BM_Scene500PrimitivesAnd100Overlay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same draws issued directly: the scene's draw lists and overlay commands as the render
// system gathered them, handed to the renderer every frame with no world step around them.
void BM_SameDrawsIssuedDirectly(benchmark::State& state) {
    World world;
    RenderSystem* scene = openScene(state, world);
    if (!scene) return;
    RenderSystem& rs = *scene;
    const FrameData frame = rs.lastFrame();
    const std::vector<DrawCommand> overlay = rs.lastOverlay();
    Renderer& renderer = rs.renderer();
    for (auto _ : state) {
        renderer.beginFrame();
        renderer.drawScene(frame);
        renderer.drawOverlay(overlay);
        renderer.present();
    }
}
BENCHMARK(BM_SameDrawsIssuedDirectly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same scene without the window: what gathering, culling and sorting cost on their own.
void BM_Scene500Headless(benchmark::State& state) {
    log::setEcho(false);
    World world;
    world.addSystem(std::make_unique<RenderSystem>());
    world.addSystem(std::make_unique<Hud>());
    buildScene();
    for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(BM_Scene500Headless)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dd

int main(int argc, char** argv) {
    return dd::bench::runBenchmarksWithRatios(argc, argv,
                                              {{"BM_Scene500PrimitivesAnd100Overlay", "BM_SameDrawsIssuedDirectly"},
                                               {"BM_Scene500PrimitivesAnd100Overlay", "BM_ClearAndSwapBaseline"}});
}
