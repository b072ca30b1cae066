// Queries: ray casts with layer masks, the "Ignore Raycast" layer and trigger handling,
// ray-cast-all ordering, sphere casts, sphere overlaps, line casts, and layer names.
#include <functional>

#include "platform/physics/physics_fixture.h"
#include "platform/physics/mesh_collider.h"

namespace dd {

namespace {

// Boxes on a line in front of the origin, each 1 m, facing the ray with their -z side.
class QueryTest : public PhysicsTest {
protected:
    // Along +z from the origin the near faces lie at 0.9, 1.9, 4.5 and 9.5 (centre minus half the
    // depth, so 1 - 0.1 and 5 - 0.5). The expected distances in the tests below come from these
    // numbers, so moving or resizing a box here means updating them.
    QueryTest() {
        box("IgnoreMe", {0, 0, 1}, {1, 1, 0.2f}, Physics::kIgnoreRaycastLayer);
        box("Trigger", {0, 0, 2}, {1, 1, 0.2f}).getComponent<BoxCollider>()->isTrigger = true;
        box("Wall", {0, 0, 5}, {1, 1, 1});
        box("Far", {0, 0, 10}, {1, 1, 1}, 8);
    }
};

// One row of the ray table. `globalTriggers` decides the outcome only when `triggers` is
// UseGlobal, and `distance` goes unread when `expected` is null.
struct RayCase {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    bool globalTriggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    float distance;
};

class RaycastMaskTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

}  // namespace

TEST_P(RaycastMaskTest, HonoursMaskIgnoreLayerAndTriggers) {
    const RayCase c = GetParam();
    // The setting is global to Physics, so it is written for each row before the cast instead of
    // relying on what an earlier test left.
    Physics::setQueriesHitTriggers(c.globalTriggers);
    RaycastHit hit;
    const bool found = Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
        // The streamed name is evaluated only when the expectation fails, that is when something
        // was hit, so `hit.collider` is not dereferenced on a proper miss.
        EXPECT_FALSE(found) << hit.collider->gameObject().name();
        // The overload without a hit result must agree with the one that fills it in.
        EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers));
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at z = 0 and runs along +z with unit length, so the hit point's z equals the
    // distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    // With no rigidbody above the collider, the reported transform is the collider's own;
    // HitOnABodyReportsTheBodyAndItsTransform covers the other case.
    EXPECT_EQ(hit.transform.get(), &hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// Rows differ in few settings at a time, so a failure points at one rule. TooShort stops at 4.0,
// before the Wall's face at 4.5, and OnlyLayer8 passes three nearer boxes to reach Far at 9.5. The
// lambda turns each row's name into the test's name, so names must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastMaskTest,
    ::testing::Values(
        RayCase{"DefaultSkipsIgnoreRaycastHitsTrigger", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, mathf::Infinity, "Trigger", 1.9f},
        RayCase{"GlobalTriggersOff", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, mathf::Infinity, "Wall", 4.5f},
        RayCase{"CollideOverridesGlobal", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, false, mathf::Infinity, "Trigger", 1.9f},
        RayCase{"IgnoreTriggers", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, mathf::Infinity, "Wall", 4.5f},
        RayCase{"AllLayersHitsIgnoreRaycast", Physics::AllLayers, QueryTriggerInteraction::Ignore, true, mathf::Infinity, "IgnoreMe", 0.9f},
        RayCase{"OnlyLayer8", 1 << 8, QueryTriggerInteraction::Collide, true, mathf::Infinity, "Far", 9.5f},
        RayCase{"NoLayers", 0, QueryTriggerInteraction::Collide, true, mathf::Infinity, nullptr, 0},
        RayCase{"TooShort", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, 4.0f, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    const List<RaycastHit> hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, QueryTriggerInteraction::Collide);
    // Fatal on purpose: the loop below indexes four entries.
    ASSERT_EQ(hits.count(), 4);
    const char* order[] = {"IgnoreMe", "Trigger", "Wall", "Far"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hits[i].collider->gameObject().name(), order[i]);
    EXPECT_THROW((void)hits[4], IndexOutOfRangeError);
    // The trigger box still counts here although no trigger argument is given: Trigger, Wall and
    // Far make the 3.
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100).count(), 3);  // default mask skips "IgnoreMe"
}

// A character's ground probe is a short ray just above a town's ground, a box a kilometre
// and more across: every one must land, whatever the size of the box.
TEST_F(QueryTest, AShortRayReachesTheTopOfAVeryLargeBox) {
    for (float size : {40.0f, 400.0f, 1400.0f}) {
        GameObject& ground = GameObject::create("Ground");
        ground.transform().setPosition({0, -50, 0});
        BoxCollider& box = ground.addComponent<BoxCollider>();
        box.size = Vector3(size, 1, size);
        // The box is 1 high and centred half a metre below its object, which puts its top exactly
        // at the object's y of -50 for each size.
        box.center = Vector3(0, -0.5f, 0);
        Physics::syncTransforms();
        // The offsets stay inside the smallest box, whose half width is 20, and mix the centre
        // with off-centre points.
        for (float x : {0.0f, 17.3f, -19.9f})
            for (float z : {0.0f, -18.0f, 5.5f}) {
                RaycastHit hit;
                // The ray starts 0.1 above the top and may travel 0.3, so a hit that is lost or
                // shifted by rounding on a large box shows up at once.
                ASSERT_TRUE(Physics::raycast({x, -49.9f, z}, Vector3::down(), hit, 0.3f)) << size << " at " << x << ", " << z;
                EXPECT_NEAR(hit.distance, 0.1f, 1e-3f);
                EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
            }
        // Each ground has its top at the same height, so one left behind would answer the next
        // size's rays and hide a miss.
        destroyImmediate(&ground);
    }
}

TEST_F(QueryTest, RayStartingInsideAColliderSkipsIt) {
    RaycastHit hit;
    // The origin is the Wall's centre, inside its span of 4.5 to 5.5, so the first face met from
    // outside is Far's.
    ASSERT_TRUE(Physics::raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
}

TEST_F(QueryTest, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // This line ends 0.1 short of the Wall's face at 4.5. The next one crosses it, 1.5 from its
    // start at z = 3.
    EXPECT_FALSE(Physics::linecast({0, 0, 3}, {0, 0, 4.4f}, hit));
    ASSERT_TRUE(Physics::linecast({0, 0, 3}, {0, 0, 6}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(QueryTest, SphereCastHitsWhatAThinRayMisses) {
    RaycastHit hit;
    // The Wall ends at x = 0.5, so the ray passes 0.3 beside it, while a sphere of radius 0.4
    // overlaps its edge by 0.1.
    const Vector3 origin{0.8f, 0, 3};
    EXPECT_FALSE(Physics::raycast(origin, {0, 0, 1}, hit, 5));
    ASSERT_TRUE(Physics::sphereCast(origin, 0.4f, {0, 0, 1}, hit, 5));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit.point.z, 4.5f, 0.02f);
    // The distance is how far the sphere's centre travels, not the depth of the contact point. The
    // sphere meets the Wall's edge 0.3 to its side, so its centre is sqrt(0.16 - 0.09), about
    // 0.26, short of z = 4.5: roughly 1.24 from the start.
    EXPECT_GT(hit.distance, 1.0f);
    EXPECT_LT(hit.distance, 1.5f);
    // The mask leaves only Far, whose face at 9.5 is out of reach: the cast ends with the centre
    // at z = 8.
    EXPECT_FALSE(Physics::sphereCast(origin, 0.4f, {0, 0, 1}, hit, 5, 1 << 8));
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersByMask) {
    // The sphere reaches back to z = 5.4, just inside the Wall's rear face at 5.5. With radius 0.2
    // it stops at 5.6 and touches nothing.
    const auto near = Physics::overlapSphere({0, 0, 5.8f}, 0.4f);
    ASSERT_EQ(near.count(), 1);
    EXPECT_EQ(near[0]->gameObject().name(), "Wall");
    EXPECT_EQ(Physics::overlapSphere({0, 0, 5.8f}, 0.2f).count(), 0);
    // The sphere spans z from -4.5 to 10.5 and so touches all four boxes. Unlike a ray cast, an
    // overlap without a mask also counts the box on the Ignore Raycast layer.
    EXPECT_EQ(Physics::overlapSphere({0, 0, 3}, 7.5f).count(), 4);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 3}, 7.5f, 1 << 8).count(), 1);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 3}, 7.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore).count(), 3);
    EXPECT_TRUE(Physics::checkSphere({0, 0, 5}, 0.1f));
    EXPECT_FALSE(Physics::checkSphere({0, 3, 5}, 0.1f));
}

TEST_F(PhysicsTest, QueriesSeeObjectsMovedAndCreatedSinceTheLastStep) {
    GameObject& target = box("Target", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));  // before any step
    target.transform().setPosition({3, 0, 5});
    // The box now spans x from 2.5 to 3.5, so a ray at x = 0 can hit only a stale copy of it.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    target.setActive(false);
    EXPECT_FALSE(Physics::raycast({3, 0, 0}, {0, 0, 1}, hit));
    target.setActive(true);
    EXPECT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}, hit));
}

// After a frame's first query only bodies are brought up to date, unless something else
// changed: every kind of change a later query in the same frame must still see.
TEST_F(PhysicsTest, LaterQueriesInAFrameSeeEveryMoveAndSwitchSinceTheFirst) {
    GameObject& block = GameObject::create("Block");
    GameObject& wall = box("Wall", {0, 0, 5}, {1, 1, 1});
    wall.transform().setParent(&block.transform());
    GameObject& mover = box("Mover", {10, 0, 5}, {1, 1, 1});
    // Kinematic, so gravity does not pull it off the height of the rays during the step.
    mover.addComponent<Rigidbody>().isKinematic = true;
    steps(1);
    auto hits = [](float x) { return Physics::raycast({x, 0, 0}, {0, 0, 1}, 20.0f); };
    ASSERT_TRUE(hits(0));  // the frame's first query
    struct Case {
        const char* what;
        std::function<void()> change;
        // The x of a ray that must hit after the change, and of one that must miss; the miss is
        // often the place just left, which catches a stale pose.
        float hitAt, missAt;
    };
    // The wall's world x is its parent's plus its own: the block moves to 3, then the wall's local
    // 3, 5 and 7 give 6, 8 and 10. MovePosition takes a world position, hence 12, and the arm 3
    // further along ends at 15.
    const Case cases[] = {
        {"a body moved", [&] { mover.transform().setPosition({20, 0, 5}); }, 20, 10},
        {"a static collider's parent moved", [&] { block.transform().setPosition({3, 0, 0}); }, 3, 0},
        {"a static collider moved itself", [&] { wall.transform().setLocalPosition({3, 0, 5}); }, 6, 3},
        {"a static collider created", [&] { box("New", {-4, 0, 5}, {1, 1, 1}); }, -4, -8},
        {"a static collider switched off", [&] { wall.setActive(false); }, -4, 6},
        {"a static collider switched on", [&] { wall.setActive(true); }, 6, -8},
        {"a body destroyed", [&] { destroyImmediate(&mover); }, 6, 20},
        {"a static collider made a body", [&] { wall.addComponent<Rigidbody>().isKinematic = true; }, 6, 20},
        {"that body moved", [&] { wall.transform().setLocalPosition({5, 0, 5}); }, 8, 6},
        {"that body moved again", [&] { wall.transform().setLocalPosition({7, 0, 5}); }, 10, 8},
        {"that body told to move", [&] { wall.getComponent<Rigidbody>()->MovePosition({12, 0, 5}); }, 12, 10},
        {"a collider on a child of that body moved",
         [&] {
             GameObject& arm = box("Arm", {0, 0, 0}, {1, 1, 1});
             arm.transform().setParent(&wall.transform(), false);
             // This query takes in the new arm before it moves, so the check at 15 tests a move
             // and not a creation. A failed assertion here leaves only the lambda; the loop
             // carries on.
             ASSERT_TRUE(hits(12));
             arm.transform().setLocalPosition({3, 0, 0});
         },
         15, -8},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(hits(c.hitAt)) << c.what;
        EXPECT_FALSE(hits(c.missAt)) << c.what;
    }
    // Had a step slipped in among the cases, it could have refreshed the colliders and made the
    // checks above prove nothing.
    EXPECT_EQ(world.time().frameCount, 1) << "all within one frame";

}

// The physics world passes over static colliders while nothing that could change one has
// happened, frame after frame. Every kind of change to a settled static collider must still
// reach the very next query, and the next step: a ball resting on a settled shelf falls when
// the shelf goes.
TEST_F(PhysicsTest, ASettledStaticCollidersChangedSettingsReachTheNextQueryAndStep) {
    GameObject& post = box("Post", {0, 0, 5}, {1, 1, 1});
    BoxCollider& c = *post.getComponent<BoxCollider>();
    // Needed by the case that writes the size through the type's field table instead of through
    // the member.
    const TypeInfo* boxType = TypeRegistry::instance().find("BoxCollider");
    ASSERT_NE(boxType, nullptr);
    // Only the default layer is in the mask, so moving the post to layer 8 hides it from the ray.
    auto hits = [](float x) { return Physics::raycast({x, 0, 0}, {0, 0, 1}, 20.0f, 1 << 0); };
    struct Case {
        const char* what;
        std::function<void()> change;
        // A `hitAt` of 100 marks a change after which nothing should be hit; the loop then checks
        // only `missAt`.
        float hitAt, missAt;
    };
    // Each case starts from the state the last one left. Size 4 spans x from -2 to 2; centre 3
    // shifts that to 1 to 5, so 4.5 hits and -1 misses; size 1 then narrows it to 2.5 to 3.5, so 3
    // hits and 4.5 misses.
    const Case cases[] = {
        {"its size written", [&] { c.size = {4, 1, 1}; }, 1.5f, 2.5f},
        {"its centre written", [&] { c.center = {3, 0, 0}; }, 4.5f, -1},
        {"switched off", [&] { c.enabled = false; }, 100, 4.5f},
        {"switched on", [&] { c.enabled = true; }, 4.5f, -1},
        {"its size set by name", [&] { ASSERT_TRUE(boxType->field("size")->set(boxType->field("size")->self(&c), Value(Vector3{1, 1, 1}))); }, 3, 4.5f},
        {"moved to a layer the ray skips", [&] { post.setLayer(8); }, 100, 3},
        {"back on the default layer", [&] { post.setLayer(0); }, 3, 4.5f},
        {"made a trigger", [&] { c.isTrigger = true; }, 100, 3},
    };
    // The rays pass no trigger argument, so the "made a trigger" case misses only while this
    // setting is off.
    Physics::setQueriesHitTriggers(false);
    for (const Case& k : cases) {
        steps(3);  // settled: these frames' steps pass over it
        k.change();
        if (k.hitAt < 100) EXPECT_TRUE(hits(k.hitAt)) << k.what;
        EXPECT_FALSE(hits(k.missAt)) << k.what;
    }
    Physics::setQueriesHitTriggers(true);

    GameObject& ground = GameObject::create("Ground");
    ground.transform().setPosition({20, 0, 0});
    auto& mesh = ground.addComponent<MeshCollider>();
    // A flat 2 by 2 square at the object's height, both triangles facing up towards the ball.
    mesh.setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    // Centred at -0.5 and 1 high, so its top is at y = 0, level with the mesh.
    GameObject& shelf = box("Shelf", {30, -0.5f, 0}, {2, 1, 2});
    GameObject& b1 = ball("OnMesh", {20, 0.2f, 0}, 0.2f);
    GameObject& b2 = ball("OnShelf", {30, 0.2f, 0}, 0.2f);
    steps(60);
    // Both balls must first be shown at rest, one radius above their support; otherwise the falls
    // checked below could have begun before the change.
    ASSERT_NEAR(b1.transform().position().y, 0.2f, 0.03f);
    ASSERT_NEAR(b2.transform().position().y, 0.2f, 0.03f);
    mesh.setMesh({{-1, -5, -1}, {1, -5, -1}, {1, -5, 1}, {-1, -5, 1}}, {0, 2, 1, 0, 3, 2});
    shelf.getComponent<BoxCollider>()->enabled = false;
    steps(30);
    EXPECT_LT(b1.transform().position().y, -0.5f) << "the mesh it rested on was lowered";
    EXPECT_LT(b2.transform().position().y, -0.5f) << "the shelf it rested on was switched off";
}

TEST_F(PhysicsTest, QueriesOfABatchSeeTheSceneAsAtItsFirstQuery) {
    GameObject& target = box("Target", {0, 0, 5}, {1, 1, 1});
    target.transform().setPosition({3, 0, 5});  // moved before the batch: its first query sees it
    {
        const Physics::QueryBatch batch;
        EXPECT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}));
        // The real position is now x = 0, but for the rest of the batch the queries still see the
        // box at 3.
        target.transform().setPosition({0, 0, 5});
        EXPECT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}));  // still where the batch found it
        {
            const Physics::QueryBatch inner;  // nested: part of the same batch
            EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
        }
        // The end of the inner batch must not end the outer one: a sync here would find the box at
        // x = 0.
        EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
    }
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));  // after it, every query syncs again
    {
        const Physics::QueryBatch next;  // a new batch syncs at its first query
        EXPECT_FALSE(Physics::raycast({3, 0, 0}, {0, 0, 1}));
    }
}

TEST_F(PhysicsTest, HitOnABodyReportsTheBodyAndItsTransform) {
    GameObject& player = GameObject::create("Player");
    player.transform().setPosition({0, 0, 4});
    auto& rb = player.addComponent<Rigidbody>();
    rb.isKinematic = true;
    GameObject& head = GameObject::create("Head");
    head.transform().setParent(&player.transform());
    head.transform().setLocalPosition({0, 1.5f, 0});
    head.addComponent<SphereCollider>().radius = 0.3f;
    RaycastHit hit;
    // The head's centre is at (0, 1.5, 4), so the ray meets its 0.3 sphere at 3.7.
    ASSERT_TRUE(Physics::raycast({0, 1.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Head");
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    // The collider names the child that was struck, while the transform is that of the body which
    // owns it.
    EXPECT_EQ(hit.transform.get(), &player.transform());
    EXPECT_NEAR(hit.distance, 3.7f, 1e-3f);
}

TEST_F(PhysicsTest, MeshColliderIsHitOnItsTriangles) {
    GameObject& ground = GameObject::create("Ground");
    auto& mesh = ground.addComponent<MeshCollider>();
    mesh.setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 2, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 2, 1e-3f);
    // The point (1, 1) lies on the diagonal both triangles share, so either index is a fair answer
    // and only a valid one is asked for.
    EXPECT_GE(hit.triangleIndex, 0);
    GameObject& b = ball("Ball", {1, 1, 1}, 0.2f);
    steps(60);
    EXPECT_NEAR(b.transform().position().y, 0.2f, 0.03f);
}

TEST_F(PhysicsTest, MeshWithBadIndicesDropsThoseTriangles) {
    // Must exist before `setMesh`, which logs the dropped triangle as it takes the indices.
    log::Capture capture;
    GameObject& ground = GameObject::create("Ground");
    auto& mesh = ground.addComponent<MeshCollider>();
    // With three vertices the valid indices are 0 to 2. The 7 spoils the second triangle, and the
    // first one's three indices remain.
    mesh.setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, {0, 2, 1, 0, 7, 2});
    EXPECT_EQ(mesh.indices().size(), 3u);
    EXPECT_EQ(capture.count("dropped 1 triangle"), 1);
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::nameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::nameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::nameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::nameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::layerToName(1), "TransparentFX");
    EXPECT_EQ(LayerMask::layerToName(40), "");
    // Layer 9 takes the name and layer 3 refuses one. The masks below rely on "Enemy" being set
    // here first.
    EXPECT_TRUE(LayerMask::setLayerName(9, "Enemy"));
    EXPECT_FALSE(LayerMask::setLayerName(3, "Taken"));
    // An unknown name adds no bit and does not spoil the others: 1 + 512 = 513.
    EXPECT_EQ(LayerMask::getMask("Default", "Enemy", "Unknown"), (1 << 0) | (1 << 9));
    // Literals and std::string may be mixed in one call.
    EXPECT_EQ(LayerMask::getMask("Water", std::string("UI")), (1 << 4) | (1 << 5));
    // `contains` takes a layer's index, 9, and not its bit, 1 << 9.
    EXPECT_TRUE(LayerMask(LayerMask::getMask("Enemy")).contains(9));
}

}  // namespace dd
