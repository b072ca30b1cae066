// What the town costs to draw at the player's usual view: the camera 4 m behind and 1.65 m
// above a player walking the pavements of every street, both ways, looking a little down
// (the free-look rig's framing), in landscape and portrait. Each view's triangles and draw
// calls (draws of the same mesh, submesh, texture and shader make one call, as the window back
// end batches them) stay within what a software rasteriser draws at 60 frames a second.
// DD_TOWN_VIEW_KINDS=1 prints what a view draws, by kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"

namespace dd {
namespace {

struct ViewCost {
    long triangles = 0;
    int calls = 0;
};

// The draws of one camera as the back end sends them: equal mesh, submesh, texture, shader
// and texture placement make one instanced call.
ViewCost costOf(const CameraView& v) {
    ViewCost c;
    std::set<std::tuple<const Mesh*, int, const Texture*, std::string, float, float, float>> calls;
    auto add = [&](const MeshDraw& d, bool batched) {
        c.triangles += static_cast<long>(d.mesh->getTriangles(d.submesh).count() / 3) * std::max(1, d.instanceCount);
        const Material& m = *d.material;
        if (!batched) {
            ++c.calls;
            return;
        }
        calls.insert({d.mesh, d.submesh, m.mainTexture().get(), m.shader(), m.mainTextureScale.x, m.getFloat("_Offset", 0),
                      d.bones >= 0 ? 1.0f : 0.0f});
    };
    for (const MeshDraw& d : v.opaque) add(d, true);
    for (const MeshDraw& d : v.transparent) add(d, false);
    c.calls += static_cast<int>(calls.size());
    return c;
}

struct Summary {
    std::vector<ViewCost> views;
    ViewCost worst;
    std::string worstAt;
    long p50Triangles() const { return pct(50, [](const ViewCost& v) { return static_cast<double>(v.triangles); }); }
    long p90Triangles() const { return pct(90, [](const ViewCost& v) { return static_cast<double>(v.triangles); }); }
    long p50Calls() const { return pct(50, [](const ViewCost& v) { return static_cast<double>(v.calls); }); }
    long p90Calls() const { return pct(90, [](const ViewCost& v) { return static_cast<double>(v.calls); }); }
    template <class F>
    long pct(double p, F f) const {
        std::vector<double> x;
        for (const ViewCost& v : views) x.push_back(f(v));
        std::sort(x.begin(), x.end());
        return x.empty() ? 0 : static_cast<long>(x[std::min(x.size() - 1, static_cast<std::size_t>(p / 100 * (x.size() - 1) + 0.5))]);
    }
};

class TownViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log::setEcho(false);
        cache() = std::filesystem::temp_directory_path() / ("dd-town-view-test-" + std::to_string(::getpid()));
        NavMesh::setCacheDir(cache().string());
        world() = std::make_unique<World>();
        PhysicsWorld::install(*world());
        render() = &world()->addSystem(std::make_unique<RenderSystem>());
        world()->setHeadlessFrameTime(1.0f / 60);
        Screen::setSize(1280, 720);
        SceneManager::loadSceneNow("TownEnvironment");
        // The camera and the sun come with the scene that stands in the town (the family
        // scene, a mission): here a camera and a morning sun of their own.
        GameObject& eye = GameObject::create("Main Camera");
        eye.setTag("MainCamera");
        eye.addComponent<Camera>().cullingMask = ~(1 << 11);
        GameObject& sun = GameObject::create("Sun");
        sun.transform().setRotation(Quaternion::euler(48, -38, 0));
        sun.addComponent<Light>().intensity = 0.85f;
        world()->stepFrames(2);  // the blocks merge before the first frame
    }
    static void TearDownTestSuite() {
        world().reset();
        std::filesystem::remove_all(cache());
        log::setEcho(true);
    }
    static std::unique_ptr<World>& world() {
        static std::unique_ptr<World> w;
        return w;
    }
    static RenderSystem*& render() {
        static RenderSystem* r = nullptr;
        return r;
    }
    static std::map<std::string, std::pair<long, long>>& kinds() {
        static std::map<std::string, std::pair<long, long>> k;
        return k;
    }
    static std::filesystem::path& cache() {
        static std::filesystem::path p;
        return p;
    }

    // The player's camera: 4 m behind the player's head height, tilted 8 degrees down.
    static Summary walkTheStreets(int width, int height) {
        Screen::setSize(width, height);
        Camera* cam = Camera::main().get();
        if (!cam) return {};
        cam->fieldOfView = 60;
        cam->farClipPlane = 140;
        cam->nearClipPlane = 0.1f;
        Summary s;
        const float streets[] = {-120, -40, 40, 120};
        const float pitch = 8, head = 0.14f + 1.65f;
        for (float street : streets)
            for (float side : {-5.5f, 5.5f})
                for (float t = -150; t <= 150; t += 15)
                    for (int dir : {1, -1})
                        for (bool alongZ : {true, false}) {
                            const Vector3 player = alongZ ? Vector3{street + side, 0, t} : Vector3{t, 0, street + side};
                            const Vector3 fwd = alongZ ? Vector3{0, 0, static_cast<float>(dir)} : Vector3{static_cast<float>(dir), 0, 0};
                            const float yaw = std::atan2(fwd.x, fwd.z) * mathf::Rad2Deg;
                            const Quaternion rot = Quaternion::euler(pitch, yaw, 0);
                            const Vector3 eye = player + Vector3{0, head, 0} - rot * Vector3::forward() * 4;
                            cam->transform().setPosition(eye);
                            cam->transform().setRotation(rot);
                            const FrameData f = render()->buildFrame();
                            for (const CameraView& v : f.cameras) {
                                if (v.camera != cam->instanceId()) continue;
                                const ViewCost c = costOf(v);
                                if (std::getenv("DD_TOWN_VIEW_KINDS")) {
                                    std::set<std::pair<const Mesh*, int>> seen;
                                    for (const MeshDraw& d : v.opaque) {
                                        std::string n = d.mesh->name();
                                        if (n.find("(merged)") != std::string::npos) n = "merged";
                                        else if (n.find("(far)") != std::string::npos) n = "far";
                                        else if (n.find("(light)") != std::string::npos && n.rfind("Block", 0) == 0) n = "light";
                                        else n = n.substr(0, n.find(':'));
                                        kinds()[n].first += d.mesh->getTriangles(d.submesh).count() / 3 * std::max(1, d.instanceCount);
                                        if (seen.insert({d.mesh, d.submesh}).second) ++kinds()[n].second;
                                    }
                                }
                                s.views.push_back(c);
                                if (c.triangles > s.worst.triangles) {
                                    s.worst = c;
                                    char at[96];
                                    std::snprintf(at, sizeof at, "(%.0f, %.0f) facing %s%s", player.x, player.z, dir > 0 ? "+" : "-",
                                                  alongZ ? "z" : "x");
                                    s.worstAt = at;
                                }
                            }
                        }
        const long nv = static_cast<long>(std::max<std::size_t>(1, s.views.size()));
        for (auto& [k, n] : kinds()) std::printf("  %-20s %6ld triangles %4ld calls a view\n", k.c_str(), n.first / nv, n.second / nv);
        kinds().clear();
        std::printf("[ town view %dx%d ] %zu views: triangles p50 %ld p90 %ld, calls p50 %ld p90 %ld; worst %ld triangles in %d calls at %s\n",
                    width, height, s.views.size(), s.p50Triangles(), s.p90Triangles(), s.p50Calls(), s.p90Calls(), s.worst.triangles,
                    s.worst.calls, s.worstAt.c_str());
        return s;
    }
};

TEST_F(TownViewTest, WalkingTheStreetsStaysWithinTheDrawBudget) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        const Summary s = walkTheStreets(w, h);
        ASSERT_GT(s.views.size(), 100u);
        // About 25,000 triangles and 150 calls leave a software rasteriser room for the rest of
        // a 60 fps frame (people, interface, shadows).
        EXPECT_LE(s.p50Triangles(), 26000) << w << "x" << h;
        EXPECT_LE(s.p90Triangles(), 34000) << w << "x" << h;
        EXPECT_LE(s.p50Calls(), 150) << w << "x" << h;
        EXPECT_LE(s.p90Calls(), 170) << w << "x" << h;
    }
}

}  // namespace
}  // namespace dd
