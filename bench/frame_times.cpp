// Frame-time distribution of the real window: loads each scene named on the command line
// into the game's own engine with the OpenGL back end, lets it settle, then times every
// frame (update, render and swap: the swap waits for the software rasteriser, so the wall
// time is what the player waits) with a fixed 1/60 s step and no frame limiter. Prints the
// percentiles, the worst frame, the share of frames over the 60 fps budget and the process
// CPU time per frame (the GL driver's worker threads included). Baseline in the same run and
// window: the same scene with every root object switched off (clear, copy and swap only).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0-3 env LP_NUM_THREADS=4
//       build/test/bench/frame_times --frames 600 MainMenu FootBallGame [--set render.msaa=0]
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/launch/engine.h"
#include "platform/render/camera.h"
#include "cast/figures.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Stats {
    std::vector<double> ms;
    double cpuMs = 0;
};

std::uint64_t overlayHash(const std::vector<dd::DrawCommand>& cmds) {
    std::uint64_t h = 1469598103934665603ull;
    auto mixIn = [&](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    for (const dd::DrawCommand& c : cmds) {
        mixIn(&c.type, sizeof c.type);
        mixIn(&c.rect, sizeof c.rect);
        mixIn(&c.color, sizeof c.color);
        mixIn(c.text.data(), c.text.size());
        mixIn(c.texture.data(), c.texture.size());
        mixIn(&c.radius, sizeof c.radius);
    }
    return h;
}

Stats measure(dd::Engine& engine, int frames) {
    using Clock = std::chrono::steady_clock;
    Stats s;
    s.ms.reserve(frames);
    const double cpu0 = cpuSeconds();
    std::uint64_t last = 0;
    int changed = 0;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        engine.stepFrame(1.0f / 60.0f);
        s.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (dd::RenderSystem* rs = engine.world().system<dd::RenderSystem>()) {
            const std::uint64_t h = overlayHash(rs->lastOverlay());
            changed += h != last;
            last = h;
        }
    }
    if (std::getenv("DD_UI_CHANGES")) std::printf("  interface changed in %d of %d frames\n", changed, frames);
    s.cpuMs = (cpuSeconds() - cpu0) * 1000.0 / frames;
    return s;
}

double pct(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p / 100.0 * (v.size() - 1) + 0.5));
    return v[i];
}

void print(const std::string& name, const Stats& s) {
    const double over = static_cast<double>(std::count_if(s.ms.begin(), s.ms.end(), [](double m) { return m > 1000.0 / 60; }));
    std::printf("%-28s p50 %6.2f  p90 %6.2f  p95 %6.2f  p99 %6.2f  max %6.2f ms   over 16.7 ms %5.1f %%   cpu %6.2f ms/frame\n",
                name.c_str(), pct(s.ms, 50), pct(s.ms, 90), pct(s.ms, 95), pct(s.ms, 99), pct(s.ms, 100),
                100.0 * over / s.ms.size(), s.cpuMs);
    std::fflush(stdout);
}

// People in rows in front of the main camera, facing it, in varied shirts.
void addPeople(int n) {
    dd::Camera* cam = dd::Camera::main().get();
    if (!cam) return;
    const dd::Vector3 eye = cam->transform().position();
    dd::Vector3 fwd = cam->transform().forward();
    fwd.y = 0;
    fwd = fwd.normalized();
    const dd::Vector3 right{fwd.z, 0, -fwd.x};
    const int perRow = 8;
    for (int i = 0; i < n; ++i) {
        const int row = i / perRow, col = i % perRow;
        dd::GameObject& g = dd::GameObject::create("Bench Person");
        const dd::Vector3 p = eye + fwd * (6.0f + row * 2.5f) + right * ((col - (perRow - 1) * 0.5f) * (1.0f + row * 0.35f));
        g.transform().setPosition({p.x, 0, p.z});
        g.transform().setRotation(dd::Quaternion::lookRotation(-fwd));
        const float h = static_cast<float>(i * 37 % 100) / 100.0f;
        dd::Figures::buildCharacter(g, {0.3f + 0.6f * h, 0.8f - 0.5f * h, 0.4f + 0.3f * (1 - h), 1}, {0.93f, 0.76f, 0.62f, 1});
    }
}

// What the last frame drew: draws per camera, shadow casters, and the interface's big layers.
void describe(dd::Engine& engine) {
    dd::RenderSystem* rs = engine.world().system<dd::RenderSystem>();
    if (!rs) return;
    const dd::FrameData& f = rs->lastFrame();
    for (const dd::CameraView& v : f.cameras) {
        std::string name = "?";
        for (dd::Camera* c : dd::Camera::allCameras())
            if (c->instanceId() == v.camera) name = c->gameObject().name();
        std::printf("  camera '%s' (%.0fx%.0f): %zu opaque, %zu blended, %zu effect batches\n", name.c_str(), v.pixelRect.width,
                    v.pixelRect.height, v.opaque.size(), v.transparent.size(), v.effects.size());
    }
    std::printf("  shadow casters %zu, skinning matrices %zu, instances %zu, occluders %zu\n", f.shadow.casters.size(),
                f.bones.size(), f.instances.size(), f.overlayOccluders.size());
    // The heaviest meshes of the last camera and of the shadow map, by triangles.
    auto heaviest = [](const std::vector<dd::MeshDraw>& draws, const char* what) {
        std::map<std::string, std::pair<long, int>> byMesh;
        long total = 0;
        for (const dd::MeshDraw& d : draws) {
            const long t = d.mesh->getTriangles(d.submesh).count() / 3 * std::max(1, d.instanceCount);
            auto& e = byMesh[d.mesh->name()];
            e.first += t;
            e.second += 1;
            total += t;
        }
        std::vector<std::pair<long, std::string>> v;
        for (auto& [n, e] : byMesh) v.push_back({e.first, n + " x" + std::to_string(e.second)});
        std::sort(v.rbegin(), v.rend());
        std::printf("  %s: %ld triangles;", what, total);
        for (std::size_t i = 0; i < v.size() && i < (std::getenv("DD_DUMP_ALL") ? 40 : 6); ++i) std::printf(" %s %ld;", v[i].second.c_str(), v[i].first);
        std::printf("\n");
    };
    if (!f.cameras.empty()) heaviest(f.cameras.back().opaque, "last camera");
    for (const dd::CameraView& v : f.cameras)
        if (v.opaque.size() > 100) heaviest(v.opaque, "a big camera");
    heaviest(f.shadow.casters, "shadow map");
    // DD_DUMP_MESH=NAME: the objects that draw that mesh in the big cameras.
    if (const char* which = std::getenv("DD_DUMP_MESH"))
        for (const dd::CameraView& v : f.cameras)
            for (const dd::MeshDraw& d : v.opaque)
                if (d.mesh->name() == which)
                    for (dd::RendererComponent* r : dd::RendererComponent::all())
                        if (r->instanceId() == d.owner) {
                            std::string path = r->gameObject().name();
                            for (dd::Transform* t = r->transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
                            std::printf("  %s drawn by %s\n", which, path.c_str());
                        }
    const auto& o = rs->lastOverlay();
    double blended = 0;
    std::set<std::string> textures;
    for (const dd::DrawCommand& c : o) {
        const double area = std::fabs(c.rect.width * c.rect.height) / (double(f.width) * f.height);
        if (c.type == dd::DrawCommand::Type::Image) textures.insert(c.texture);
        if (area > (std::getenv("DD_DUMP_ALL") ? 0.005 : 0.1)) std::printf("  overlay layer %.1f%% of the screen, alpha %.2f, radius %.0f, soft %.0f, layer %d, %s '%s'\n", area * 100, c.color.a, c.radius, c.softness, c.layer,
                                    c.type == dd::DrawCommand::Type::Text ? "text" : c.type == dd::DrawCommand::Type::Image ? "image" : "rect",
                                    c.texture.c_str());
        blended += area;
    }
    std::printf("  overlay: %zu commands, %zu image textures, %.2f screens of quads\n", o.size(), textures.size(), blended);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, warmup = 120;
    bool portrait = false, dump = false;
    int people = 0;  // --people N: N extra figures standing in front of the main camera
    std::vector<std::string> scenes, overrides, off;  // --off NAME: root objects switched off (to see what they cost)
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
        else if (a == "--warmup" && i + 1 < argc) warmup = std::max(0, std::atoi(argv[++i]));
        else if (a == "--portrait") portrait = true;
        else if (a == "--set" && i + 1 < argc) overrides.push_back(argv[++i]);
        else if (a == "--off" && i + 1 < argc) off.push_back(argv[++i]);
        else if (a == "--dump") dump = true;
        else if (a == "--people" && i + 1 < argc) people = std::max(0, std::atoi(argv[++i]));
        else scenes.push_back(a);
    }
    if (scenes.empty()) scenes = {"MainMenu", "FootBallGame"};
    dd::log::setEcho(false);
    dd::LaunchOptions o;
    o.windowed = true;
    o.portrait = portrait;
    if (portrait) std::swap(o.width, o.height);
    o.seed = 7;
    o.ads = "off";
    o.dataDir = "/tmp/dadsday-frame-times";
    o.scene = scenes.front();
    o.overrides = overrides;  // e.g. --set render.msaa=0 --set render.shadows=false
    dd::Engine engine(o);
    std::string error;
    if (!engine.start(error) || !engine.loadFirstScene(error)) {
        std::fprintf(stderr, "frame_times: %s\n", error.c_str());
        return 1;
    }
    std::printf("%d frames a scene at %dx%d, fixed 1/60 s steps, no limiter\n", frames, o.width, o.height);
    for (const std::string& name : scenes) {
        if (dd::SceneManager::getActiveScene().name != name && !dd::SceneManager::loadSceneNow(name).isValid()) {
            std::fprintf(stderr, "frame_times: cannot load '%s'\n", name.c_str());
            return 1;
        }
        for (const auto& g : engine.world().objects())
            if (g && std::find(off.begin(), off.end(), g->name()) != off.end()) g->setActive(false);
        if (people > 0) addPeople(people);
        for (int i = 0; i < warmup; ++i) engine.stepFrame(1.0f / 60.0f);
        print(name + (people > 0 ? " +" + std::to_string(people) + " people" : ""), measure(engine, frames));
        if (dump) describe(engine);
        // Baseline: nothing in the scene is active, so the frame is the window's own cost.
        std::vector<dd::GameObject*> roots;
        for (const auto& g : engine.world().objects())
            if (g && !g->transform().parent()) roots.push_back(g.get());
        for (dd::GameObject* g : roots) g->setActive(false);
        for (int i = 0; i < 30; ++i) engine.stepFrame(1.0f / 60.0f);
        print(name + " (baseline: empty)", measure(engine, frames / 2));
    }
    return 0;
}
