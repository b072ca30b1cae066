// Navigation: bake and cache, nearest-point sampling, paths, and crowd agents.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_system.h"

namespace dd {
namespace {

// Bakes small floors and obstacles into a navigation mesh, then checks point queries, paths,
// walking agents and the cache files a bake leaves behind. The mesh is reached through static
// calls, so a test bakes first and then samples it or adds agents. Giving an agent a destination
// starts a path search, and stepping the world finishes the search and moves the agent. Two of the
// tests leave the agents out and work on the cache folder: they damage, share, link and age its
// files and see whether the next bake loads, rebuilds or prunes them.
const Matrix4x4 kId = Matrix4x4::identity();

// gtest builds a new fixture object for each test, so world and settings start from their defaults
// and a change to settings_ in one test can't reach the next.
class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep tests that run side by side out of each
        // other's cache.
        cacheDir_ = std::filesystem::temp_directory_path() /
                    (std::string("dd-nav-test-") + info->test_suite_name() + "-" + info->name() + "-" +
                     std::to_string(::getpid()));
        // A process id can come round again. A folder left by an earlier run could hold a finished
        // bake, and a first bake would then wrongly come from the cache.
        std::filesystem::remove_all(cacheDir_);
        NavMesh::setCacheDir(cacheDir_.string());
        settings_.cellSize = 0.2f;
        settings_.cellHeight = 0.1f;
    }
    void TearDown() override { std::filesystem::remove_all(cacheDir_); }

    // Uses settings_ as it is at the moment of the call, so a test changes a field and bakes again
    // to get another mesh.
    NavBuildResult bake(const std::vector<NavSource>& sources) { return NavMesh::build(settings_, sources); }

    // A 20 x 20 m floor with a 12 m wall across its middle (z = 0), open at both ends.
    std::vector<NavSource> wallScene() {
        // The box is given by centre and size: 12 x 2 x 1 around (0, 1, 0) covers x from -6 to 6
        // and z from -0.5 to 0.5. The floor reaches 10 each way, which leaves a 4 m gap at both
        // ends.
        return {NavSource::plane(kId, Vector3::zero(), Vector3(20, 0, 20)),
                NavSource::box(kId, Vector3(0, 1, 0), Vector3(12, 2, 1), NavMesh::kNotWalkable)};
    }

    // The position is set before the component is added, because the agent looks for its place on
    // the mesh when added: tests read isOnNavMesh() without a step in between. The game object
    // owns the agent, and the caller gets a reference.
    NavMeshAgent& agentAt(Vector3 p, const char* name = "npc") {
        GameObject& go = GameObject::create(name);
        go.transform().setPosition(p);
        return go.addComponent<NavMeshAgent>();
    }

    World world_;
    NavBuildSettings settings_;
    std::filesystem::path cacheDir_;
};

TEST_F(NavTest, AgentWalksAroundWallAndArrives) {
    ASSERT_TRUE(bake(wallScene()).ok);
    NavMeshAgent& a = agentAt({0, 0, -5});
    a.stoppingDistance = 0.5f;
    ASSERT_TRUE(a.isOnNavMesh());
    EXPECT_EQ(a.remainingDistance(), 0.0f);  // no destination yet
    ASSERT_TRUE(a.setDestination({0, 0, 5}));
    EXPECT_TRUE(a.pathPending());
    // Infinity means the length isn't known while the search runs. 0 would read as having arrived.
    EXPECT_EQ(a.remainingDistance(), std::numeric_limits<float>::infinity());

    // Starting at infinity makes the first sample count as a decrease.
    float last = std::numeric_limits<float>::infinity();
    int decreases = 0, samples = 0;
    bool crossedWall = false;
    bool arrived = false;
    // Gives up after 20 simulated seconds, so an agent that gets stuck fails the test instead of
    // hanging it.
    for (int frame = 0; frame < 60 * 20 && !arrived; ++frame) {
        world_.step(1.0f / 60.0f);
        const Vector3 p = a.transform().position();
        // The wall spans |x| < 6, |z| < 0.5; the agent's body must never be inside it.
        if (std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f) crossedWall = true;
        // Samples twice a second, and not during a search, when the distance is infinite.
        if (frame % 30 == 0 && !a.pathPending()) {
            const float r = a.remainingDistance();
            // The straight line is 10 m, while going round the wall's end at x = 6 takes at least
            // 2 * sqrt(36 + 25), about 15.6 m. A limit of 12 tells the two apart and leaves room
            // for what was walked before the first sample.
            if (samples == 0) {
                EXPECT_GT(r, 12.0f) << "the path must go round the wall, not through it";
            }
            if (r < last) ++decreases;
            last = r;
            ++samples;
        }
        // hasPath() is needed because the remaining distance is also 0 when there is no
        // destination. The speed limit makes sure the agent has come to rest and isn't just
        // passing through.
        arrived = a.hasPath() && a.remainingDistance() <= a.stoppingDistance && a.velocity().magnitude() < 0.05f;
    }
    EXPECT_FALSE(crossedWall);
    ASSERT_TRUE(arrived) << "remaining " << a.remainingDistance() << " velocity " << a.velocity().magnitude();
    // Allows two samples that don't fall, since a path may be corrected on the way.
    EXPECT_GE(decreases, samples - 2) << "remaining distance should fall while walking";
    EXPECT_GT(samples, 4);
    // Round the wall the last stretch is straight, so path length and direct distance must agree.
    EXPECT_NEAR(Vector3::distance(a.transform().position(), {0, 0, 5}), a.remainingDistance(), 0.3f);
    EXPECT_LT(a.desiredVelocity().magnitude(), 0.05f);
}

TEST_F(NavTest, CalculatePathGoesAroundWall) {
    ASSERT_TRUE(bake(wallScene()).ok);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::allAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start, end and at least one turn; a straight path would have two corners.
    ASSERT_GE(path.corners.size(), 3u);
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += Vector3::distance(path.corners[i - 1], path.corners[i]);
    // The path turns about 6.5 m out: half the wall, 6, plus an agent radius of 0.5. Each half is
    // then sqrt(42.25 + 25), about 8.2 m, and the whole about 16.4 m, with 1 m taken off for the
    // coarse cells.
    EXPECT_GT(length, 2 * std::sqrt(6.5f * 6.5f + 5 * 5) - 1);
    EXPECT_NEAR(path.corners.back().z, 5, 0.2f);

    NavMeshHit hit;
    // raycast returns true when something stops the walk and false when the way is open.
    EXPECT_TRUE(NavMesh::raycast({0, 0, -5}, {0, 0, 5}, hit, NavMesh::allAreas)) << "the wall blocks the straight walk";
    EXPECT_TRUE(hit.hit);
    // The walk ends short of the wall's face at z = -0.5, because the mesh keeps an agent radius
    // away from obstacles.
    EXPECT_LT(hit.position.z, -0.5f);
    EXPECT_FALSE(NavMesh::raycast({-8, 0, -5}, {-8, 0, 5}, hit, NavMesh::allAreas)) << "past the wall's end it is open";
}

TEST_F(NavTest, SamplePositionFindsNearestOrNothing) {
    // 10 x 10 floor at the origin with a 2 x 2 obstacle in its middle, a flat not-walkable mat
    // lying on the floor, and a Jump-area pad at x = 20.
    ASSERT_TRUE(bake({NavSource::plane(kId, Vector3::zero(), Vector3(10, 0, 10)),
                      NavSource::box(kId, Vector3(0, 0.5f, 0), Vector3(2, 1, 2), NavMesh::kNotWalkable),
                      NavSource::plane(kId, Vector3(-3, 0, -3), Vector3(2, 0, 2), NavMesh::kNotWalkable),
                      NavSource::plane(kId, Vector3(20, 0, 0), Vector3(4, 0, 4), NavMesh::kJump)})
                    .ok);
    // Walkable ground ends one agent radius before an edge or obstacle, so the expected points are
    // shifted by r. With r = 0.5, the floor's edge at -5 is found at -4.5.
    const float r = settings_.agentRadius;
    struct Case {
        const char* what;
        Vector3 source;
        float maxDistance;
        int mask;
        bool found;
        Vector3 expect;
        float tolerance;
    };
    // Reach is measured to walkable ground. The obstacle's centre is about 1.5 m from its rim, so
    // a reach of 0.5 finds nothing. From x = -30 the floor starts about 25.5 m away, within the
    // reach of 30, while x = 40 is 18 m from even the bare edge of the pad and has a reach of 5.
    const Case cases[] = {
        {"above the floor", {3, 1, 3}, 2, NavMesh::allAreas, true, {3, 0, 3}, 0.15f},
        {"far beyond the edge, short reach", {40, 0, 0}, 5, NavMesh::allAreas, false, {}, 0},
        {"beyond the edge, long reach", {-30, 0, 0}, 30, NavMesh::allAreas, true, {-5 + r, 0, 0}, 0.3f},
        {"inside the obstacle, short reach", {0, 0, 0}, 0.5f, NavMesh::allAreas, false, {}, 0},
        {"inside the obstacle, long reach", {0, 0.1f, 0.8f}, 3, NavMesh::allAreas, true, {0, 0, 1 + r + 0.1f}, 0.25f},
        {"on the flat mat", {-3, 0, -3}, 1.0f, NavMesh::allAreas, false, {}, 0},
        {"on the jump pad, any area", {20, 0.5f, 0}, 2, NavMesh::allAreas, true, {20, 0, 0}, 0.15f},
        {"on the jump pad, walkable only", {20, 0.5f, 0}, 2, 1 << NavMesh::kWalkable, false, {}, 0},
        {"zero reach", {3, 0, 3}, 0, NavMesh::allAreas, false, {}, 0},
        {"negative reach", {3, 0, 3}, -1, NavMesh::allAreas, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        hit.hit = !c.found;  // must be overwritten either way
        EXPECT_EQ(NavMesh::samplePosition(c.source, hit, c.maxDistance, c.mask), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.x, c.expect.x, c.tolerance);
        EXPECT_NEAR(hit.position.y, c.expect.y, 0.2f);
        EXPECT_NEAR(hit.position.z, c.expect.z, c.tolerance);
        // The distance is measured in three dimensions from the point asked about, so the height
        // above the floor counts towards the reach.
        EXPECT_NEAR(hit.distance, Vector3::distance(c.source, hit.position), 1e-3f);
        EXPECT_LE(hit.distance, c.maxDistance);
    }
    NavMeshHit jump;
    ASSERT_TRUE(NavMesh::samplePosition({20, 0, 0}, jump, 1, NavMesh::allAreas));
    // A hit reports its area as a bit, not an index: Jump is area 2, so the mask is 1 << 2 = 4.
    EXPECT_EQ(jump.mask, 1 << NavMesh::kJump);
}

TEST_F(NavTest, AreaNamesAndEmptyMesh) {
    EXPECT_EQ(NavMesh::getAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::getAreaFromName("Not Walkable"), 1);
    EXPECT_EQ(NavMesh::getAreaFromName("Jump"), 2);
    // Names are matched by exact case, and an unknown one gives -1. Test for it before shifting to
    // build a mask, as 1 << -1 is undefined; -1 used directly as a mask means all areas.
    EXPECT_EQ(NavMesh::getAreaFromName("walkable"), -1);
    EXPECT_EQ(NavMesh::allAreas, -1);
    // Before any bake there is nothing to find, and nothing breaks.
    NavMeshHit hit;
    // When the tests share one process, this also depends on no mesh from an earlier test being
    // left in place.
    EXPECT_FALSE(NavMesh::hasData());
    EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, hit, 100, NavMesh::allAreas));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::calculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::allAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    // Only obstacles: nothing walkable comes out.
    EXPECT_FALSE(bake({NavSource::box(kId, Vector3::zero(), Vector3::one(), NavMesh::kNotWalkable)}).ok);
    // A bake that fails leaves no mesh to query.
    EXPECT_FALSE(NavMesh::hasData());
}

TEST_F(NavTest, CrossingAgentsDoNotOverlap) {
    ASSERT_TRUE(bake({NavSource::plane(kId, Vector3::zero(), Vector3(24, 0, 24))}).ok);
    // The small offsets in z, 0.05 each way, keep the two from meeting exactly head-on, where
    // neither side would be the better one to pass on.
    NavMeshAgent& a = agentAt({-6, 0, 0.05f}, "a");
    NavMeshAgent& b = agentAt({6, 0, -0.05f}, "b");
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    ASSERT_TRUE(b.setDestination({-6, 0, 0}));
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        world_.step(1.0f / 60.0f);
        const Vector3 pa = a.transform().position(), pb = b.transform().position();
        // Compares positions in the ground plane, since a difference in height would make the
        // bodies seem further apart.
        closest = std::min(closest, Vector2::distance({pa.x, pa.z}, {pb.x, pb.z}));
    }
    // Bodies merely pushed apart on contact would touch (distance = r + r); steering around each
    // other keeps a margin.
    EXPECT_GT(closest, (a.radius + b.radius) * 1.1f) << "agents did not steer around each other";
    EXPECT_LT(Vector3::distance(a.transform().position(), {6, 0, 0}), 0.3f);
    EXPECT_LT(Vector3::distance(b.transform().position(), {-6, 0, 0}), 0.3f);
}

TEST_F(NavTest, UpdatePositionOffLeavesTransform) {
    ASSERT_TRUE(bake({NavSource::plane(kId, Vector3::zero(), Vector3(20, 0, 20))}).ok);
    NavMeshAgent& a = agentAt({-5, 0, 0});
    a.updatePosition = false;
    a.updateRotation = false;
    const Vector3 start = a.transform().position();
    const Quaternion rot = a.transform().rotation();
    ASSERT_TRUE(a.setDestination({5, 0, 0}));
    // Long enough to finish the search and get well under way, but too short to reach x = 5 and
    // slow down.
    world_.runFor(1.5f);
    EXPECT_EQ(a.transform().position(), start);
    EXPECT_EQ(a.transform().rotation(), rot);
    // nextPosition() is where the simulation has the agent. With updatePosition off, the transform
    // doesn't follow it, and other code may move the body instead.
    EXPECT_GT(a.nextPosition().x, start.x + 2) << "the simulation still runs";
    EXPECT_GT(a.velocity().magnitude(), 1.0f);
    EXPECT_GT(a.desiredVelocity().x, 0.5f);
}

TEST_F(NavTest, AgentFollowsTransformMovedByOthers) {
    ASSERT_TRUE(bake(wallScene()).ok);
    NavMeshAgent& a = agentAt({-8, 0, -5});
    a.updateRotation = false;
    ASSERT_TRUE(a.setDestination({-8, 0, 5}));
    world_.stepFrames(10);

    // Root motion nudges the body sideways: the agent picks up the new spot.
    Transform& t = a.transform();
    const Vector3 nudged = t.position() + Vector3(0.3f, 0, 0);
    t.setPosition(nudged);
    world_.step(1.0f / 60.0f);
    // The tolerance of 0.1 is smaller than the nudge of 0.3, so an agent that stayed on its old
    // line at x = -8 would fail.
    EXPECT_NEAR(a.nextPosition().x, nudged.x, 0.1f);

    // A teleport across the map: the agent jumps with it and still heads for its destination.
    t.setPosition({8, 0, -8});
    world_.step(1.0f / 60.0f);
    EXPECT_NEAR(a.nextPosition().x, 8, 0.3f);
    EXPECT_NEAR(a.nextPosition().z, -8, 0.3f);
    world_.runFor(0.5f);
    EXPECT_TRUE(a.hasPath());
    // From (8, -8) to the destination at (-8, 5) is about 20.6 m in a straight line. More than 16
    // m left after half a second shows the old destination is still the goal.
    EXPECT_GT(a.remainingDistance(), 16.0f);

    // Warp keeps the destination too.
    ASSERT_TRUE(a.warp({-8, 0, 3}));
    EXPECT_NEAR(t.position().z, 3, 0.2f);
    world_.runFor(2.0f);
    EXPECT_LT(Vector3::distance(t.position(), {-8, 0, 5}), 0.3f);
}

TEST_F(NavTest, DisabledAndDestroyedAgentsLeaveTheCrowd) {
    ASSERT_TRUE(bake({NavSource::plane(kId, Vector3::zero(), Vector3(20, 0, 20))}).ok);
    NavSystem& nav = *world_.system<NavSystem>();
    NavMeshAgent& a = agentAt({-3, 0, 0}, "a");
    NavMeshAgent& b = agentAt({3, 0, 0}, "b");
    NavMeshAgent& off = agentAt({50, 0, 50}, "off");  // nowhere near the mesh
    EXPECT_EQ(nav.activeAgentCount(), 2);
    EXPECT_FALSE(off.isOnNavMesh());
    {
        // Catches log messages until the end of this block, so the count covers this one refused
        // call.
        log::Capture cap;
        EXPECT_FALSE(off.setDestination({0, 0, 0}));
        EXPECT_EQ(cap.countLevel(LogLevel::Error), 1);
    }
    // Deactivating the object or disabling the component takes the agent out of the crowd at once,
    // with no step needed, and undoing it puts the agent back.
    a.gameObject().setActive(false);
    EXPECT_EQ(nav.activeAgentCount(), 1);
    EXPECT_FALSE(a.isOnNavMesh());
    b.setEnabled(false);
    EXPECT_EQ(nav.activeAgentCount(), 0);
    b.setEnabled(true);
    EXPECT_EQ(nav.activeAgentCount(), 1);
    destroy(&b.gameObject());
    // The step lets the destruction be carried out before the count is read. b refers to a
    // destroyed agent from here on and must not be used.
    world_.stepFrames(1);
    EXPECT_EQ(nav.activeAgentCount(), 0);
    a.gameObject().setActive(true);
    EXPECT_EQ(nav.activeAgentCount(), 1);
    // The agent off the mesh joins once it is moved onto it.
    off.transform().setPosition({0, 0, 5});
    // An agent that found no mesh when added is tried again during a step, not when its transform
    // is set.
    world_.stepFrames(1);
    EXPECT_TRUE(off.isOnNavMesh());
    EXPECT_EQ(nav.activeAgentCount(), 2);
}

TEST_F(NavTest, ManyAgentsGrowTheCrowdAndRebakeKeepsThemGoing) {
    ASSERT_TRUE(bake({NavSource::plane(kId, Vector3::zero(), Vector3(40, 0, 40))}).ok);
    std::vector<NavMeshAgent*> agents;
    // Ten columns and eight rows, 1.5 m apart: x runs from -15 to -1.5 and z from -15 to -4.5.
    // Each target is 10 m further along both axes, at most (8.5, 5.5), so all of them lie on the
    // floor.
    for (int i = 0; i < 80; ++i) {
        NavMeshAgent& a = agentAt({-15.0f + static_cast<float>(i % 10) * 1.5f, 0, -15.0f + static_cast<float>(i / 10) * 1.5f});
        ASSERT_TRUE(a.setDestination(a.transform().position() + Vector3(10, 0, 10)));
        agents.push_back(&a);
    }
    EXPECT_EQ(world_.system<NavSystem>()->activeAgentCount(), 80);
    world_.runFor(0.5f);
    // A new bake of the same floor: every agent is placed again and keeps its destination.
    ASSERT_TRUE(bake({NavSource::plane(kId, Vector3::zero(), Vector3(40, 0, 40))}).ok);
    EXPECT_EQ(world_.system<NavSystem>()->activeAgentCount(), 80);
    world_.runFor(0.5f);
    // Either state will do, since an agent placed again may still be waiting for its new path.
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->hasPath() || a->pathPending());
}

TEST_F(NavTest, SecondBakeComesFromCacheAndDamagedCacheIsRebuilt) {
    const auto sources = wallScene();
    const NavBuildResult first = bake(sources);
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(first.fromCache);
    ASSERT_TRUE(std::filesystem::exists(first.cacheFile));
    const NavBuildResult second = bake(sources);
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(second.fromCache);
    // The same sources and settings lead to the same file, which is how the second bake finds the
    // first.
    EXPECT_EQ(second.cacheFile, first.cacheFile);
    EXPECT_EQ(second.polygons, first.polygons);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition({5, 0, 5}, hit, 1, NavMesh::allAreas));

    // Other settings bake anew under another key.
    settings_.agentRadius = 0.3f;
    const NavBuildResult other = bake(sources);
    EXPECT_FALSE(other.fromCache);
    EXPECT_NE(other.cacheFile, first.cacheFile);
    // Back to the radius of the first bake, so the bakes below look for first.cacheFile again.
    settings_.agentRadius = 0.5f;

    // Taken while the file is whole; the damage functions work out their offsets from it.
    const auto size = std::filesystem::file_size(first.cacheFile);
    struct Damage {
        const char* what;
        // A plain function pointer, so these lambdas can't capture anything and get the path and
        // size passed in.
        void (*apply)(const std::string& path, std::uintmax_t size);
    };
    const Damage damages[] = {
        {"flipped byte", [](const std::string& p, std::uintmax_t n) {
             // Opening for both reading and writing keeps the old contents; writing alone would
             // empty the file. The length stays the same, so a check of the size wouldn't notice
             // this damage.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(n / 2));
             f.put('\x5a');
         }},
        {"truncated", [](const std::string& p, std::uintmax_t n) { std::filesystem::resize_file(p, n / 3); }},
        {"garbage", [](const std::string& p, std::uintmax_t) { std::ofstream(p, std::ios::binary) << "not a navmesh"; }},
        {"empty", [](const std::string& p, std::uintmax_t) { std::ofstream(p, std::ios::binary | std::ios::trunc); }},
    };
    // Every round needs an intact file to damage. The last check of the round before has shown
    // that the rebuilt one loads.
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        d.apply(first.cacheFile, size);
        log::Capture cap;
        const NavBuildResult r = bake(sources);
        EXPECT_TRUE(r.ok);
        EXPECT_FALSE(r.fromCache);
        EXPECT_TRUE(cap.contains("damaged"));
        EXPECT_EQ(r.polygons, first.polygons);
        EXPECT_TRUE(NavMesh::samplePosition({5, 0, 5}, hit, 1, NavMesh::allAreas));
        EXPECT_TRUE(bake(sources).fromCache) << "the rebuilt file is good again";
    }

    // A folder other users may write to is not trusted with files the bake loads.
    std::filesystem::permissions(cacheDir_, std::filesystem::perms::all, std::filesystem::perm_options::replace);
    {
        log::Capture cap;
        const NavBuildResult shared = bake(sources);
        EXPECT_TRUE(shared.ok);
        EXPECT_FALSE(shared.fromCache);
        // An empty cacheFile tells the caller that the bake succeeded without the cache.
        EXPECT_TRUE(shared.cacheFile.empty());
        EXPECT_TRUE(cap.contains("only this user"));
    }

    // Nor is a symbolic link, even to a folder of this user's own: it could be swapped under us.
    std::filesystem::permissions(cacheDir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    // The link lies beside the cache folder, not inside it, so TearDown wouldn't remove it; the
    // test does so itself.
    const std::filesystem::path link = cacheDir_.string() + "-link";
    std::filesystem::remove(link);
    std::filesystem::create_directory_symlink(cacheDir_, link);
    NavMesh::setCacheDir(link.string());
    {
        log::Capture cap;
        const NavBuildResult linked = bake(sources);
        EXPECT_TRUE(linked.ok);
        EXPECT_FALSE(linked.fromCache) << "a cache reached through a link is not read";
        EXPECT_TRUE(linked.cacheFile.empty());
        EXPECT_TRUE(cap.contains("only this user"));
    }
    std::filesystem::remove(link);

    NavMesh::setCacheDir("");
    const NavBuildResult uncached = bake(sources);
    EXPECT_TRUE(uncached.ok);
    EXPECT_FALSE(uncached.fromCache);
    EXPECT_TRUE(uncached.cacheFile.empty());
}

// Stale bakes go, so the cache does not grow without end: a bake not used for a month, the
// half-written file a crash left, and the oldest ones past the size cap; a bake in use is
// marked fresh by its load, and nothing that is not a bake of the folder's own is touched.
TEST_F(NavTest, PruningRemovesStaleBakesAndKeepsTheOnesInUse) {
    namespace fs = std::filesystem;
    const NavBuildResult used = bake(wallScene());
    ASSERT_TRUE(used.ok);
    const auto now = fs::file_time_type::clock::now();
    // 86400 seconds make a day, and fractions work: 0.5 is twelve hours and 0.001 about a minute
    // and a half.
    const auto daysAgo = [&](double d) { return now - std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::duration<double>(d * 86400)); };
    // Writes filler instead of a real bake, so pruning has to go by name, age and size. The stream
    // is a temporary and closes at the end of its statement; the age is set after that, as a later
    // write would make the file new again.
    auto make = [&](const std::string& name, double ageDays, std::size_t bytes = 16) {
        const fs::path p = cacheDir_ / name;
        std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
        fs::last_write_time(p, daysAgo(ageDays));
        return p;
    };
    // The bake in use is old on disk, but loading it marks it fresh.
    fs::last_write_time(used.cacheFile, daysAgo(40));
    // Must run before pruning: the load renews the file's time, and at 40 days old it would
    // otherwise be removed.
    ASSERT_TRUE(bake(wallScene()).fromCache);
    const fs::path stale = make("navmesh-00000000000000aa.bin", 31);
    const fs::path recent = make("navmesh-00000000000000bb.bin", 2);
    // Two unfinished files: one twelve hours old, which no running bake would still be writing,
    // and one about 86 seconds old, which might be in use and has to stay.
    const fs::path leftover = make("navmesh-00000000000000cc.bin.tmp123", 0.5);
    const fs::path writing = make("navmesh-00000000000000dd.bin.tmp456", 0.001);
    const fs::path stranger = make("notes.txt", 400);
    fs::create_symlink(stranger, cacheDir_ / "navmesh-00000000000000ee.bin");
    fs::last_write_time(cacheDir_ / "navmesh-00000000000000ee.bin", daysAgo(400));

    // The two are the 31-day-old bake and the older unfinished file.
    EXPECT_EQ(NavMesh::pruneCache(), 2);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(leftover));
    // symlink_status looks at the link itself, so the check sees whether the link is still there,
    // whatever it points to.
    for (const fs::path& p : {fs::path(used.cacheFile), recent, writing, stranger, cacheDir_ / "navmesh-00000000000000ee.bin"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << p;

    // Over the size cap the least recently used go first.
    const fs::path older = make("navmesh-00000000000000f1.bin", 5, 4000);
    const fs::path newer = make("navmesh-00000000000000f2.bin", 1, 4000);
    NavMesh::PruneRules small;
    // Room for the used bake, one file of 4000 bytes and 100 to spare for the 16-byte ones. From
    // newest to oldest come the used bake, newer (1 day), recent (2 days) and older (5 days), so
    // older is the one that no longer fits.
    small.maxBytes = fs::file_size(used.cacheFile) + 4000 + 100;
    NavMesh::pruneCache(small);
    EXPECT_TRUE(fs::exists(used.cacheFile));
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(newer));
}

TEST_F(NavTest, SceneSourcesBakeWithSurfaceSettings) {
    GameObject& ground = GameObject::create("ground");
    auto& g = ground.addComponent<NavMeshSource>();
    g.shape = NavShape::Box;
    g.size = {20, 1, 20};
    // The box is 1 m high, so a centre at -0.5 puts its top at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});

    GameObject& crate = GameObject::create("crate");
    auto& c = crate.addComponent<NavMeshSource>();
    c.walkable = false;
    c.size = {1, 1, 1};
    crate.transform().setPosition({4, 1, 0});
    // Scale multiplies the source's size: around (4, 1, 0) the block covers x from 2.5 to 5.5, z
    // from -1.5 to 1.5 and y from 0 to 2.
    crate.transform().setLocalScale({3, 2, 3});  // a 3 x 2 x 3 block

    // A ramp built as a mesh shape, mirrored by a negative scale: its top must stay walkable.
    GameObject& pad = GameObject::create("pad");
    auto& p = pad.addComponent<NavMeshSource>();
    p.shape = NavShape::Mesh;
    p.vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    // Index 9 is past the four vertices. Triangles are counted from 0, so the warning names
    // triangle 2.
    p.triangles = {0, 1, 2, 0, 2, 3, 0, 9, 2};  // the last triangle is broken and skipped
    pad.transform().setPosition({-6, 0.05f, -6});
    // A negative scale on one axis reverses the triangles' winding, and without a correction the
    // pad would seem to face down. Its sides become 2 * 2 = 4 m.
    pad.transform().setLocalScale({-2, 1, 2});

    GameObject& hidden = GameObject::create("hidden");
    hidden.addComponent<NavMeshSource>().size = {4, 1, 4};
    hidden.transform().setPosition({0, 5, 0});
    hidden.setActive(false);

    GameObject& surface = GameObject::create("surface");
    auto& s = surface.addComponent<NavMeshSurface>();
    // Keeps the surface from baking by itself, so the mesh tested is the one from buildFromScene()
    // below.
    s.buildOnStart = false;
    s.agentRadius = 0.25f;
    s.cellSize = 0.125f;

    log::Capture cap;
    // Ground, crate and pad; the hidden object is inactive and isn't collected.
    EXPECT_EQ(NavMesh::collectSceneSources().size(), 3u);
    EXPECT_TRUE(cap.contains("triangle 2"));
    const NavBuildResult r = NavMesh::buildFromScene();
    ASSERT_TRUE(r.ok);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::samplePosition({4, 0, 0}, hit, 1.5f, NavMesh::allAreas)) << "the crate carves a hole";
    ASSERT_TRUE(NavMesh::samplePosition({4, 0, 0}, hit, 3, NavMesh::allAreas));
    // The rim is 1.5 + 0.25 = 1.75 m from the centre. With a radius of 0.5 it would be about 2 m,
    // outside the tolerance of 0.2, so the surface's own setting must have been used.
    EXPECT_NEAR(hit.distance, 1.5f + s.agentRadius, 0.2f) << "the hole's rim follows the surface's agent radius";
    ASSERT_TRUE(NavMesh::samplePosition({-6, 0.5f, -6}, hit, 1, NavMesh::allAreas));
    EXPECT_NEAR(hit.position.y, 0.05f, 0.15f);
    EXPECT_FALSE(NavMesh::samplePosition({0, 5.5f, 0}, hit, 1, NavMesh::allAreas)) << "inactive sources are left out";
}

TEST_F(NavTest, StopAndResetPath) {
    ASSERT_TRUE(bake({NavSource::plane(kId, Vector3::zero(), Vector3(30, 0, 30))}).ok);
    NavMeshAgent& a = agentAt({-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    world_.runFor(1.0f);
    EXPECT_GT(a.velocity().magnitude(), 2.0f);
    a.isStopped = true;
    world_.runFor(1.5f);
    // isStopped brakes the agent to a halt but keeps its path, so clearing the flag is enough to
    // walk on.
    EXPECT_LT(a.velocity().magnitude(), 0.05f);
    EXPECT_TRUE(a.hasPath()) << "stopping keeps the path";
    const float x = a.transform().position().x;
    a.isStopped = false;
    world_.runFor(0.5f);
    EXPECT_GT(a.transform().position().x, x + 0.3f);
    a.setVelocity(Vector3::zero());
    EXPECT_EQ(a.velocity(), Vector3::zero());
    // Unlike stopping, this drops the path, and the remaining distance falls back to the 0 of an
    // agent without a destination.
    a.resetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0.0f);
    world_.runFor(1.0f);
    EXPECT_LT(a.velocity().magnitude(), 0.05f);
    // Repeating the same destination every frame (a chased target) does not restart the search.
    ASSERT_TRUE(a.setDestination({10, 0, 5}));
    // Lets the first search finish, so a pending path in the loop could only come from a new one.
    world_.runFor(0.2f);
    for (int i = 0; i < 30; ++i) {
        // The target drifts 2 cm a frame and ends at 5 + 29 * 0.02 = 5.58. If each call started a
        // new search, the agent would keep waiting for a path behind a moving target.
        ASSERT_TRUE(a.setDestination({10, 0, 5.0f + static_cast<float>(i) * 0.02f}));
        EXPECT_FALSE(a.pathPending());
        world_.step(1.0f / 60.0f);
    }
    // The stored destination must have followed the drift; ignoring the small changes would leave
    // it at 5.
    EXPECT_NEAR(a.destination().z, 5.58f, 0.05f);
}

}  // namespace
}  // namespace dd
