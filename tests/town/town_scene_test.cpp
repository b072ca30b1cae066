// The town as the game loads it (a family environment that instances the template): its
// navigation mesh bakes (and comes from the cache the second time), the streets connect the
// far corners, there is ground under every step of the play area, every named spot stands on
// the navigation mesh and can be walked to, the scenery sits on the layers the guards' sight
// and the map cameras use, the culling groups are tight enough for the haze to hide their
// edge, and the whole stays within a phone's budget.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/playable_director.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "story/mission_hub.h"
#include "story/optimizer.h"
#include "town/town_layers.h"
#include "town/town_mesh.h"
#include "town/town_patch.h"
#include "platform/render/light.h"

namespace dd {

// The mission hub as far as the town's culler cares: it knows the player.
struct TownTestHub : Behaviour, MissionHub {
    DD_OBJECT(TownTestHub, Behaviour)
public:
    // Set by the culling test before the hub is put in place, and the one real answer this hub
    // gives. playerObject() hands it out on each call, so moving the object is enough to move the
    // centre of the culling.
    Ref<GameObject> player;
    Ref<GameObject> playerObject() const override { return player; }
    // From here on the interface answers with empty references, false or nothing at all; a test
    // that needs more than the player must fill these in.
    Ref<Camera> mainCamera() const override { return {}; }
    Ref<PostEffect> cameraEffect() const override { return {}; }
    Ref<UIManager> uiManager() const override { return {}; }
    Ref<ParticlesManager> particlesManager() const override { return {}; }
    void Coins(int) override {}
    void Adds() override {}
    void playSound(HubSound) override {}
    bool Detect() const override { return false; }
    void setDetect(bool) override {}
};
DD_REGISTER(TownTestHub) {}

namespace {

using Clock = std::chrono::steady_clock;

// One world and one loaded town serve the whole suite, since loading and baking are slow. The
// tests therefore see each other's changes: one that moves, adds or switches off something in the
// town has to put it back before it ends.
class TownSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log::setEcho(false);
        Screen::setSize(1280, 720);
        // The process id keeps test runs going on side by side out of each other's cache, and
        // clearing the directory first makes the cold bake really cold even if an earlier process
        // with the same id left files behind.
        cacheDir() = std::filesystem::temp_directory_path() / ("dd-town-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(cacheDir());
        // Has to come before the first bake, or that bake would not read from and write to the
        // directory just emptied.
        NavMesh::setCacheDir(cacheDir().string());
        world() = std::make_unique<World>();
        PhysicsWorld::install(*world());
        // A fixed sixtieth of a second per frame, so the simulated time in the tests does not
        // depend on how fast the machine runs.
        world()->setHeadlessFrameTime(1.0f / 60);
        const auto t0 = Clock::now();
        SceneManager::loadSceneNow("TownEnvironment");
        loadSeconds() = std::chrono::duration<double>(Clock::now() - t0).count();
        town() = findByScenePath("/Town");
        // Bake before the first frame: once into the empty cache, once from it.
        const auto t1 = Clock::now();
        cold() = NavMesh::buildFromScene();
        coldSeconds() = std::chrono::duration<double>(Clock::now() - t1).count();
        const auto t2 = Clock::now();
        cached() = NavMesh::buildFromScene();
        cachedSeconds() = std::chrono::duration<double>(Clock::now() - t2).count();
        // Frames run only after both bakes, so the two bakes see the scene in the same state, as
        // loaded.
        world()->stepFrames(2);
        std::printf("[ town ] load %.0f ms, nav bake cold %.0f ms (%d tiles, %d polygons), cached %.0f ms\n",
                    loadSeconds() * 1000, coldSeconds() * 1000, cold().tiles, cold().polygons, cachedSeconds() * 1000);
    }
    static void TearDownTestSuite() {
        // The world goes here and not with the other statics at process exit, where the order of
        // destruction would be harder to rely on. The pointer in town() is not valid after this.
        world().reset();
        std::filesystem::remove_all(cacheDir());
        log::setEcho(true);
    }

    // Suite state sits in function-local statics returned by reference: each is created on first
    // use, SetUpTestSuite assigns through the reference, and no definitions are needed outside the
    // class.
    static std::unique_ptr<World>& world() {
        static std::unique_ptr<World> w;
        return w;
    }
    // Does not own the object; the town belongs to the world and lives as long as it does.
    static GameObject*& town() {
        static GameObject* t = nullptr;
        return t;
    }
    static std::filesystem::path& cacheDir() {
        static std::filesystem::path p;
        return p;
    }
    static NavBuildResult& cold() {
        static NavBuildResult r;
        return r;
    }
    static NavBuildResult& cached() {
        static NavBuildResult r;
        return r;
    }
    static double& loadSeconds() {
        static double s = 0;
        return s;
    }
    static double& coldSeconds() {
        static double s = 0;
        return s;
    }
    static double& cachedSeconds() {
        static double s = 0;
        return s;
    }

    // Throws instead of returning null, so callers can use the result directly; the test framework
    // reports the exception, with the missing path, as a failure of that test.
    static GameObject& at(const std::string& path) {
        GameObject* go = findByScenePath(path);
        if (!go) throw std::runtime_error("no object " + path);
        return *go;
    }
    /// Every named spot: spawns, waypoints, wander origins, hiding spots, destinations.
    static std::vector<Transform*> spots() {
        std::vector<Transform*> out;
        for (const char* g : {"Spawns", "Wander", "HidingSpots", "Destinations"}) {
            Transform& t = at(std::string("/Town/") + g).transform();
            for (int i = 0; i < t.childCount(); ++i) out.push_back(&t.getChild(i));
        }
        // Routes are nested one level deeper than the other groups: the waypoints are the children
        // of each route, and the route objects themselves are not counted as spots.
        Transform& routes = at("/Town/GuardRoutes").transform();
        for (int r = 0; r < routes.childCount(); ++r)
            for (int i = 0; i < routes.getChild(r).childCount(); ++i) out.push_back(&routes.getChild(r).getChild(i));
        return out;
    }
    // Adds up the straight pieces between neighbouring corners: corners at (0,0), (3,0) and (3,4)
    // give 3 + 4 = 7. A path with fewer than two corners has length 0.
    static float pathLength(const NavMeshPath& p) {
        float len = 0;
        for (int i = 1; i < p.corners.count(); ++i) len += Vector3::distance(p.corners[i - 1], p.corners[i]);
        return len;
    }
};

// Only looks at what SetUpTestSuite recorded; nothing is baked here, so the order of the tests
// does not matter.
TEST_F(TownSceneTest, TheNavigationMeshBakesOnceAndComesFromTheCacheAfterwards) {
    ASSERT_NE(town(), nullptr);
    ASSERT_TRUE(cold().ok);
    EXPECT_FALSE(cold().fromCache);
    // Catches a bake that reports success but covers next to nothing.
    EXPECT_GT(cold().polygons, 100);
    ASSERT_TRUE(cached().ok);
    EXPECT_TRUE(cached().fromCache) << "the same town bakes to the same cache entry";
    EXPECT_TRUE(NavMesh::hasData());
    // Times are recorded and not checked, because they depend on the machine.
    RecordProperty("bake_cold_ms", static_cast<int>(coldSeconds() * 1000));
    RecordProperty("bake_cached_ms", static_cast<int>(cachedSeconds() * 1000));
}

TEST_F(TownSceneTest, TheStreetsConnectTheFarCorners) {
    // From the south-west end of one avenue to the north-east end of another, and across.
    const std::pair<Vector3, Vector3> trips[] = {{{-120, 0, -150}, {120, 0, 150}}, {{150, 0, -120}, {-150, 0, 120}},
                                                 {{-150, 0.14f, -150}, {150, 0.14f, 150}}};
    for (const auto& [from, to] : trips) {
        NavMeshHit a, b;
        // The trip ends are round numbers that need not lie exactly on the mesh, so each is first
        // moved to the nearest point within 3 m, and the path is asked for between those points.
        ASSERT_TRUE(NavMesh::samplePosition(from, a, 3, NavMesh::allAreas)) << from.x << "," << from.z;
        ASSERT_TRUE(NavMesh::samplePosition(to, b, 3, NavMesh::allAreas)) << to.x << "," << to.z;
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::calculatePath(a.position, b.position, NavMesh::allAreas, path));
        // The status is checked as well as the return value, since a path may be found that stops
        // short of its goal.
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << from.x << "," << from.z << " to " << to.x << "," << to.z;
        EXPECT_LT(Vector3::distance(path.corners[path.corners.count() - 1], b.position), 0.1f);
        // No path can be shorter than the straight line; for the first trip that is about 384 m.
        // The centimetre allows for rounding in the sum.
        EXPECT_GE(pathLength(path), Vector3::distance(a.position, b.position) - 0.01f);
    }
}

TEST_F(TownSceneTest, ThereIsGroundUnderEveryStepOfThePlayArea) {
    int misses = 0, checked = 0;
    // From -158 in steps of 2.5 the last value is 157, so each axis has 127 samples and the grid
    // 16,129 rays.
    for (float x = -158; x <= 158; x += 2.5f)
        for (float z = -158; z <= 158; z += 2.5f) {
            // Each ray starts 30 m up and is 60 m long, so it ends at -30. A hit counts only
            // between -0.01 and 0.2 m, which turns down both a hole to something deeper and a roof
            // or prop left on layer 0.
            RaycastHit hit;
            ++checked;
            // Ground only: the streets, the blocks and the land under them.
            if (!Physics::raycast({x, 30, z}, Vector3::down(), hit, 60, 1 << 0) || hit.point.y < -0.01f || hit.point.y > 0.2f) {
                // Only the first four misses are reported one by one; a large hole would otherwise
                // flood the output. The total is checked after the loops.
                if (++misses < 5) ADD_FAILURE() << "no ground at " << x << ", " << z;
            }
        }
    EXPECT_EQ(misses, 0) << "of " << checked;
}

TEST_F(TownSceneTest, EverySpotStandsOnTheNavigationMeshAndCanBeReachedFromHome) {
    const Vector3 home = at("/Town/Spawns/Player").transform().position();
    NavMeshHit start;
    // Every path below starts from this point, so the test stops here if home itself is off the
    // mesh.
    ASSERT_TRUE(NavMesh::samplePosition(home, start, 0.5f, NavMesh::allAreas));
    const auto all = spots();
    // Without a lower limit, emptied groups would let the loop pass with nothing checked.
    EXPECT_GE(all.size(), 30u);
    for (Transform* t : all) {
        const std::string name = t->gameObject().name();
        const Vector3 p = t->position();
        NavMeshHit hit;
        // The search radius is wider than the tolerances that follow, so a spot slightly out of
        // place is reported as an offset and only a badly placed one as off the mesh. The latter
        // ends the test, as the hit could not be used further.
        ASSERT_TRUE(NavMesh::samplePosition(p, hit, 0.6f, NavMesh::allAreas)) << name << " is off the navigation mesh";
        EXPECT_LT(Vector2(hit.position.x - p.x, hit.position.z - p.z).magnitude(), 0.3f) << name;
        EXPECT_LT(std::fabs(hit.position.y - p.y), 0.25f) << name << " floats or sinks";
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::calculatePath(start.position, hit.position, NavMesh::allAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << name << " cannot be walked to";
    }
}

TEST_F(TownSceneTest, GuardRoutesAreWalkableLoops) {
    Transform& routes = at("/Town/GuardRoutes").transform();
    ASSERT_GE(routes.childCount(), 3);
    for (int r = 0; r < routes.childCount(); ++r) {
        Transform& route = routes.getChild(r);
        ASSERT_GE(route.childCount(), 3) << route.gameObject().name();
        for (int i = 0; i < route.childCount(); ++i) {
            // The remainder closes the loop: with four waypoints, the leg from child 3 leads back
            // to child 0. Waypoints go in as placed, without being moved onto the mesh first.
            const Vector3 a = route.getChild(i).position(), b = route.getChild((i + 1) % route.childCount()).position();
            NavMeshPath path;
            ASSERT_TRUE(NavMesh::calculatePath(a, b, NavMesh::allAreas, path));
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << route.gameObject().name() << " leg " << i + 1;
            // A leg of 40 m may take up to 66 m. Turning one right-angled corner costs at most
            // about 1.41 times the straight line, so that passes while a long detour does not; the
            // extra 2 m gives short legs some room.
            EXPECT_LT(pathLength(path), Vector3::distance(a, b) * 1.6f + 2) << route.gameObject().name() << ": a leg goes round the houses";
        }
    }
}

TEST_F(TownSceneTest, SceneryBlocksSightAndTheMapIsDrawnOnlyByMapCameras) {
    int solid = 0;
    for (const Ref<Collider>& c : town()->getComponentsInChildren<Collider>(true)) {
        const std::string name = c->gameObject().name();
        // These two are told apart by name, so renaming either object makes it fail as scenery.
        // Layer 0 is also the only layer the ground rays in this suite look for.
        if (name == "Streets" || name == "Ground") {
            EXPECT_EQ(c->gameObject().layer(), 0) << "ground must not cut the guards' cones at their feet";
            continue;
        }
        EXPECT_EQ(c->gameObject().layer(), town::kObstaclesLayer) << name;
        EXPECT_FALSE(c->isTrigger) << name;
        ++solid;
    }
    // Shows that the loop really met the scenery, not just the ground.
    EXPECT_GT(solid, 500);
    GameObject& map = at("/Town/MapPlane/Map");
    EXPECT_EQ(map.layer(), town::kMapLayer);
    EXPECT_LT(map.transform().position().y, -10) << "below the town, out of the main cameras' sight";
    EXPECT_FALSE(map.getComponent<MeshRenderer>()->sharedMaterial()->lit());
    // (The cameras that look at the town come with the scenes that stand in it: the family
    // scene's and the missions' each leave the map layer to their map cameras.)
}

TEST_F(TownSceneTest, CullingGroupsAreTightEnoughForTheHazeToHideTheirEdge) {
    Ref<Optimizer> opt = at("/Town/Blocks").getComponent<Optimizer>();
    ASSERT_TRUE(opt);
    // Radius and interval are fixed here because the next test relies on them: it compares
    // distances with a literal 150 and runs the world for about one interval before looking.
    EXPECT_FLOAT_EQ(opt->OptimizerRadius, 150);
    EXPECT_FLOAT_EQ(opt->Timer, 1);
    const float fogEnd = town()->getComponent<RenderEnvironment>()->fogEnd;
    Transform& blocks = opt->transform();
    ASSERT_GT(blocks.childCount(), 40);
    // The greatest horizontal distance from any group's centre to a piece of that group, over all
    // groups; height is left out.
    float widest = 0;
    for (int g = 0; g < blocks.childCount(); ++g) {
        Transform& group = blocks.getChild(g);
        auto reach = [&](Vector3 p) {
            const Vector3 d = p - group.position();
            widest = std::max(widest, Vector2(d.x, d.z).magnitude());
        };
        for (int i = 0; i < group.childCount(); ++i) {
            GameObject& piece = group.getChild(i).gameObject();
            // The rectangle's y is the world's z. The point of a rectangle farthest from any given
            // point is always a corner, so measuring the four corners is enough.
            if (Ref<TownPatch> patch = piece.getComponent<TownPatch>()) {
                // A stretch of street stands at the grid's origin and reaches over its rectangle.
                for (float x : {patch->min.x, patch->max.x})
                    for (float z : {patch->min.y, patch->max.y}) reach(piece.transform().localToWorldMatrix().multiplyPoint3x4({x, 0, z}));
            } else if (piece.getComponent<TownMesh>()) {
                reach(piece.transform().position());
            }
        }
    }
    // A group switches off as a whole once its centre is 150 m away: everything nearer than
    // 150 m less its reach is always on, and that must lie beyond the haze.
    EXPECT_LE(fogEnd, opt->OptimizerRadius - widest) << "widest group reaches " << widest << " m";
}

TEST_F(TownSceneTest, WithAPlayerInTownTheFarBlocksSwitchOffAndTheNearOnesStay) {
    GameObject& player = GameObject::create("Player");
    player.transform().setPosition(at("/Town/Spawns/Player").transform().position());
    auto& hub = GameObject::create("Hub").addComponent<TownTestHub>();
    hub.player = &player;
    // The hub is registered only once its player is set, so whoever looks it up finds the player
    // at once.
    LiveService<MissionHub>::set(hub);
    Transform& blocks = at("/Town/Blocks").transform();
    // Works out afresh which groups should be on, instead of asking the Optimizer. The player is
    // captured by reference, so the second call measures from the new position.
    auto expectCulledAround = [&](const char* where) {
        int on = 0, off = 0;
        for (int g = 0; g < blocks.childCount(); ++g) {
            Transform& group = blocks.getChild(g);
            const bool near = Vector3::distance(group.position(), player.transform().position()) <= 150;
            EXPECT_EQ(group.gameObject().activeSelf(), near) << group.gameObject().name() << " with the player " << where;
            (near ? on : off) += 1;
        }
        // Both kinds must occur in some number, or the comparison above would say little about
        // switching.
        EXPECT_GT(on, 5) << where;
        EXPECT_GT(off, 5) << where;
    };
    // A little more than the one-second interval, so at least one culling pass has run.
    world()->runFor(1.1f);
    expectCulledAround("at home");
    // The ground and the streets never switch off, so nothing far away falls through the town.
    EXPECT_TRUE(at("/Town/Ground").activeInHierarchy());
    EXPECT_TRUE(at("/Town/Streets").activeInHierarchy());
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast({150, 30, 150}, Vector3::down(), hit, 60, 1 << 0));
    // The player walks to the far corner: the blocks follow at the next pass.
    player.transform().setPosition({120, 0, 150});
    world()->runFor(1.0f);
    expectCulledAround("in the far corner");
    // Hub and player are removed at once, the hub first because it refers to the player, so the
    // tests that follow find no trace of them.
    destroyImmediate(&hub.gameObject());
    destroyImmediate(&player);
    // Groups switched off by the last pass would stay off in the shared town, so all are switched
    // on again.
    for (int g = 0; g < blocks.childCount(); ++g) blocks.getChild(g).gameObject().setActive(true);
}

TEST_F(TownSceneTest, TheTownStaysWithinAPhonesBudget) {
    int objects = 0;
    // Walks the tree with its own stack instead of recursion; the town object itself is counted
    // too.
    std::vector<Transform*> stack{&town()->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        ++objects;
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(&t->getChild(i));
    }
    long triangles = 0, light = 0;
    // Totals for one type of piece: the full mesh, the lighter one, and what stands in at the
    // farthest distance.
    struct Kind {
        int pieces = 0;
        long triangles = 0, light = 0, far = 0;
    };
    std::map<std::string, Kind> byKind;
    for (const Ref<TownMesh>& m : town()->getComponentsInChildren<TownMesh>(true)) {
        // Three indices make a triangle; a piece without a light mesh adds 0.
        const long lt = m->lightMesh() ? m->lightMesh()->triangles().count() / 3 : 0;
        TownCard card;
        // A piece that can be shown as a card counts as 8 triangles; otherwise its far mesh is
        // counted, and a piece with neither adds 0.
        const long ft = m->farCard(card) ? 8 : (m->farMesh() ? m->farMesh()->triangles().count() / 3 : 0);
        triangles += m->triangleCount();
        light += lt;
        Kind& k = byKind[m->type().name];
        ++k.pieces;
        k.triangles += m->triangleCount();
        k.light += lt;
        k.far += ft;
    }
    std::printf("[ town ] %d objects, %ld triangles (%ld seen from afar), %d shared meshes\n", objects, triangles, light,
                TownMesh::sharedMeshCount());
    for (const auto& [kind, k] : byKind)
        std::printf("[ town ]   %-15s %4d pieces %7ld triangles, %7ld from afar, %7ld from farthest\n", kind.c_str(), k.pieces,
                    k.triangles, k.light, k.far);
    RecordProperty("objects", objects);
    RecordProperty("triangles", static_cast<int>(triangles));
    // Only the object count and the full-detail triangles are limits; the lighter totals and the
    // table by kind are printed to show where the budget goes.
    EXPECT_LT(objects, 3000);
    EXPECT_LT(triangles, 600000);
}

}  // namespace
}  // namespace dd
