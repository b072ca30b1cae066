// Simulation and callbacks: bouncing and settling, triggers, contact records, fast balls
// against thin posts and nets, kinematic pushing, the layer matrix, leaving and rejoining
// the simulation, and destroying things from inside callbacks.
#include <cmath>

#include "platform/physics/physics_fixture.h"
#include "platform/core/type_builder.h"
#include "platform/physics/capsule_collider.h"

namespace dd {

// Each test builds a small scene with the fixture's helpers, advances it with steps(), and then
// reads positions, velocities and the counters that ContactLog gathers from the callbacks. The
// order matters: colliders, layers, velocities and logs are set up before the first step, so the
// first contact is already counted. Several tests then change the scene between runs of steps and
// check what the simulation made of the change. Expected values are worked out by hand from sizes,
// speeds and a step of 0.02 s, with room for solver error.
DD_REGISTER(ContactLog) {}

// ---- bouncing ---------------------------------------------------------------------

struct BounceCase {
    float bounciness;
    float minRebound, maxRebound;  // peak height of the ball's bottom after the first impact
};

// The fixture supplies the world and the helpers, and WithParamInterface adds GetParam(), so each
// case runs in a fresh fixture object.
class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, BallDroppedOnFloorBouncesAndSettles) {
    const BounceCase c = GetParam();
    // Floor and ball get the same bounciness, so the result does not hang on which of the two
    // surfaces counts for more.
    floor(c.bounciness);
    // With radius 0.11 and centre at 2.11, the ball's bottom starts 2 m above the floor.
    GameObject& b = ball("Ball", {0, 2.11f, 0}, 0.11f);
    b.getComponent<SphereCollider>()->material.bounciness = c.bounciness;
    Rigidbody& rb = *b.getComponent<Rigidbody>();

    bool hit = false;
    float peak = 0;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        const float y = b.transform().position().y - 0.11f;
        // An upward speed marks the first rebound. Without this gate the 2 m starting height would
        // count as the peak. A ball that does not bounce may never set it; peak then stays 0,
        // which the second case accepts.
        if (!hit && rb.velocity().y > 0.1f) hit = true;
        if (hit) peak = std::max(peak, y);
    }
    // Rebound height goes with the square of the bounciness: 0.8 * 0.8 * 2 m = 1.28 m, inside the
    // window of 0.9 to 1.6.
    EXPECT_GE(peak, c.minRebound);
    EXPECT_LE(peak, c.maxRebound);

    steps(400);  // 8 more seconds
    // At rest the centre is one radius above the floor, and the speed check below rules out a ball
    // caught in the middle of a small bounce.
    EXPECT_NEAR(b.transform().position().y, 0.11f, 0.01f);
    EXPECT_LT(rb.velocity().magnitude(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Bounciness, BounceTest,
                         ::testing::Values(BounceCase{0.8f, 0.9f, 1.6f},   // 0.64 of 2 m, give or take the solver
                                           BounceCase{0.0f, 0.0f, 0.02f}));

// ---- triggers --------------------------------------------------------------------

struct TriggerCase {
    // Becomes the test's name suffix, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    bool volumeIsTrigger;  // else the mover carries the trigger
    bool moverHasBody;
    // Also the expected number of exits, since the mover goes right through.
    int expectedEnters;
};

class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, CrossingFiresEnterAndExitOnceOnBothParties) {
    const TriggerCase c = GetParam();
    // The volume spans z from -1 to 1, so a sphere of radius 0.2 overlaps it while its centre is
    // between about -1.2 and 1.2.
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2});
    volume.getComponent<BoxCollider>()->isTrigger = c.volumeIsTrigger;
    GameObject& mover = GameObject::create("Mover");
    mover.transform().setPosition({0, 0, -3});
    auto& sphere = mover.addComponent<SphereCollider>();
    sphere.radius = 0.2f;
    // Exactly one of the two colliders is a trigger in each case.
    sphere.isTrigger = !c.volumeIsTrigger;
    Rigidbody* rb = nullptr;
    if (c.moverHasBody) {
        rb = &mover.addComponent<Rigidbody>();
        rb->useGravity = false;
        // 5 m/s over a 0.02 s step is 0.1 m, the same stride the bodiless mover gets from
        // translate() below. After 90 steps either one is near z = 6.
        rb->setVelocity({0, 0, 5});
    }
    auto& vlog = volume.addComponent<ContactLog>();
    auto& mlog = mover.addComponent<ContactLog>();
    for (int i = 0; i < 90; ++i) {
        if (!rb) mover.transform().translate({0, 0, 0.1f}, Space::World);
        steps(1);
    }
    // Proves the mover really crossed, so zero events in the bodiless case cannot come from a
    // mover that stood still.
    EXPECT_GT(mover.transform().position().z, 3.0f);
    for (ContactLog* log : {&vlog, &mlog}) {
        EXPECT_EQ(log->triggerEnter, c.expectedEnters);
        EXPECT_EQ(log->triggerExit, c.expectedEnters);
        if (c.expectedEnters) {
            EXPECT_GT(log->triggerStay, 0);
        }
        // A trigger pair must not be reported as a collision as well.
        EXPECT_EQ(log->collisionEnter, 0);
    }
    // enteredBy is empty when no event is expected, and front() on an empty container is
    // undefined.
    if (c.expectedEnters) {
        EXPECT_EQ(vlog.enteredBy.front(), "Mover");
        EXPECT_EQ(mlog.enteredBy.front(), "Volume");
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, TriggerTest,
                         ::testing::Values(TriggerCase{"BodyThroughStaticTrigger", true, true, 1},
                                           TriggerCase{"TriggerBodyThroughStaticBox", false, true, 1},
                                           TriggerCase{"NoBodyNoEvents", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerOnChildOfBodyReachesBothObjectsAndFollowsTheBody) {
    // The volume's near face is at z = 1.5.
    GameObject& volume = box("Volume", {0, 0, 2}, {2, 2, 1});
    volume.getComponent<BoxCollider>()->isTrigger = true;
    GameObject& player = GameObject::create("Player");
    auto& rb = player.addComponent<Rigidbody>();
    rb.useGravity = false;
    player.addComponent<CapsuleCollider>();
    GameObject& sensor = GameObject::create("Sensor");
    sensor.transform().setParent(&player.transform());
    // The sensor's front starts at z = 1.1. After 25 steps at 1 m/s it has moved 0.5 m to 1.6,
    // just past the near face at 1.5.
    sensor.transform().setLocalPosition({0, 0, 1});
    auto& s = sensor.addComponent<SphereCollider>();
    s.isTrigger = true;
    s.radius = 0.1f;
    // The player's own capsule touches nothing, so an enter counted here can only come from the
    // child's trigger, passed on to the object that holds the body.
    auto& plog = player.addComponent<ContactLog>();
    auto& slog = sensor.addComponent<ContactLog>();
    auto& vlog = volume.addComponent<ContactLog>();
    rb.setVelocity({0, 0, 1});
    steps(25);  // the sensor reaches into the volume, the capsule (front at z = 1) does not
    EXPECT_EQ(slog.triggerEnter, 1);
    EXPECT_EQ(plog.triggerEnter, 1);
    EXPECT_EQ(vlog.triggerEnter, 1);
    EXPECT_NEAR(sensor.transform().position().z, player.transform().position().z + 1, 1e-4f);
}

// ---- contact records ---------------------------------------------------------------

TEST_F(PhysicsTest, ContactRecordCarriesFirstContactPointAndNormal) {
    GameObject& f = floor();
    // Placed off the floor's centre so that the contact's x and z can be told from the floor's own
    // position. The bottom is 0.25 m up, which gives an impact speed of about 2.2 m/s under normal
    // gravity.
    GameObject& b = ball("Ball", {1, 0.5f, 2}, 0.25f);
    auto& flog = f.addComponent<ContactLog>();
    auto& blog = b.addComponent<ContactLog>();
    steps(40);
    // These must stop the test on failure, because the first record means nothing before an enter.
    ASSERT_EQ(blog.collisionEnter, 1);
    ASSERT_EQ(flog.collisionEnter, 1);

    const Collision& seenByBall = blog.first;
    EXPECT_EQ(seenByBall.gameObject.get(), &f);
    EXPECT_EQ(seenByBall.collider.get(), f.getComponent<BoxCollider>().get());
    // The floor has no Rigidbody, so the record names its collider and object but leaves the body
    // null.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_GE(seenByBall.contactCount(), 1);
    const ContactPoint& p = seenByBall.getContact(0);
    EXPECT_NEAR(p.point.x, 1, 0.02f);
    EXPECT_NEAR(p.point.y, 0, 0.02f);
    EXPECT_NEAR(p.point.z, 2, 0.02f);
    // The normal points from the other collider towards the one receiving the record: up for the
    // ball, down for the floor.
    EXPECT_NEAR(p.normal.y, 1, 1e-3f);
    EXPECT_LE(p.separation, 0.001f);
    EXPECT_EQ(p.thisCollider.get(), b.getComponent<SphereCollider>().get());
    EXPECT_EQ(p.otherCollider.get(), f.getComponent<BoxCollider>().get());
    // Relative velocity is the other party's minus one's own: 0 - (-2.2) = +2.2 for the ball, and
    // the opposite sign in the floor's record.
    EXPECT_GT(seenByBall.relativeVelocity.y, 2.0f);  // the floor comes up at the falling ball
    // The count is one past the last valid index.
    EXPECT_THROW(seenByBall.getContact(seenByBall.contactCount()), IndexOutOfRangeError);

    const Collision& seenByFloor = flog.first;
    EXPECT_EQ(seenByFloor.gameObject.get(), &b);
    EXPECT_EQ(seenByFloor.rigidbody.get(), b.getComponent<Rigidbody>().get());
    ASSERT_GE(seenByFloor.contactCount(), 1);
    EXPECT_NEAR(seenByFloor.getContact(0).normal.y, -1, 1e-3f);
    EXPECT_LT(seenByFloor.relativeVelocity.y, -2.0f);
    EXPECT_GT(flog.collisionStay, 0);

    steps(250);  // the ball falls asleep on the floor; the contact goes on
    EXPECT_TRUE(b.getComponent<Rigidbody>()->IsSleeping());
    // Sleep must not look like separation, nor may the contact be reported as a new one.
    EXPECT_EQ(flog.collisionExit, 0);
    EXPECT_EQ(blog.collisionEnter, 1);
}

// ---- fast balls ------------------------------------------------------------------

struct FastBallCase {
    const char* name;
    bool net;
    float fixedStep;
    CollisionDetectionMode mode;
};

class FastBallTest : public PhysicsTest, public ::testing::WithParamInterface<FastBallCase> {};

TEST_P(FastBallTest, BallAtThirtyMetresPerSecondDoesNotPassThrough) {
    const FastBallCase c = GetParam();
    // Must be set before stepping. At 30 m/s the ball covers 0.6 m in a 20 ms step and 0.24 m in
    // an 8 ms one.
    world.time().fixedDeltaTime = c.fixedStep;
    const float z = 3;
    if (c.net) {
        // Strings 2 cm thick, 15 cm apart: nothing of the 22 cm ball fits through.
        for (int i = -6; i <= 6; ++i) {
            // Thirteen strings each way cover x from -0.9 to 0.9 and y from 0.1 to 1.9, with 0.13
            // m clear between neighbours.
            box("NetV", {i * 0.15f, 1, z}, {0.02f, 2, 0.02f});
            box("NetH", {0, 1 + i * 0.15f, z}, {2, 0.02f, 0.02f});
        }
    } else {
        // Post and ball together are 0.1 + 0.22 = 0.32 m deep, less than the 0.6 m stride at 20
        // ms, so looking for overlap only at the end of each step could miss the post.
        box("Post", {0, 1, z}, {0.1f, 2, 0.1f});
    }
    // At x = 0.07 the ball flies almost midway between two upright strings but level with a
    // horizontal one. The post is struck 2 cm off its centre line.
    GameObject& b = ball("Ball", {c.net ? 0.07f : 0.02f, 1, 0}, 0.11f);
    auto& rb = *b.getComponent<Rigidbody>();
    rb.useGravity = false;
    rb.collisionDetectionMode = c.mode;
    rb.setVelocity({0, 0, 30});
    auto& log = b.addComponent<ContactLog>();
    // Half a second is 25 steps at 20 ms or 62 at 8 ms; the obstacle is reached after about 0.1 s.
    for (int i = 0; i < static_cast<int>(0.5f / c.fixedStep); ++i) {
        steps(1);
        // Checked after each step, so a ball that gets through for a moment and comes back still
        // fails.
        ASSERT_LT(b.transform().position().z, z) << "passed through at step " << i;
    }
    // At least one, since the ball may touch several strings or touch again.
    EXPECT_EQ(log.collisionEnter >= 1, true);
    EXPECT_LT(rb.velocity().z, 0.0f);  // bounced back
}

INSTANTIATE_TEST_SUITE_P(
    ThinObstacles, FastBallTest,
    ::testing::Values(FastBallCase{"PostContinuous20ms", false, 0.02f, CollisionDetectionMode::Continuous},
                      FastBallCase{"PostContinuous8ms", false, 0.008f, CollisionDetectionMode::Continuous},
                      FastBallCase{"PostDiscrete20ms", false, 0.02f, CollisionDetectionMode::Discrete},
                      FastBallCase{"NetContinuous20ms", true, 0.02f, CollisionDetectionMode::Continuous},
                      FastBallCase{"NetContinuous8ms", true, 0.008f, CollisionDetectionMode::Continuous}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- kinematic bodies -------------------------------------------------------------

class KinematicTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KinematicTest, KinematicBodyMovedByItsTransformPushesDynamicOne) {
    const bool useMovePosition = GetParam();
    floor();
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.addComponent<Rigidbody>();
    // The pusher's leading face starts at x = -1.1 and the crate's near face is at -0.5, so the
    // first 30 steps only close the gap.
    GameObject& pusher = box("Pusher", {-1.6f, 0.5f, 0}, {1, 1, 1});
    auto& krb = pusher.addComponent<Rigidbody>();
    krb.isKinematic = true;
    for (int i = 0; i < 100; ++i) {
        // Worked out from the current position, so a move that the step did not carry out in full
        // would add up to a visible error at the end.
        const Vector3 next = pusher.transform().position() + Vector3(0.02f, 0, 0);
        if (useMovePosition) krb.MovePosition(next);
        else pusher.transform().setPosition(next);
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.4f, 1e-4f);  // the kinematic body goes exactly where told
    // The pusher ends with its face at 0.4 + 0.5 = 0.9, which puts the crate's centre at 1.4 or
    // beyond; 1.3 leaves room for slight overlap.
    EXPECT_GT(crate.transform().position().x, 1.3f);             // and the crate went ahead of it
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(MoveBy, KinematicTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "MovePosition" : "Transform"); });

// ---- layers ------------------------------------------------------------------------

struct LayerCase {
    bool ignore;
    // 25 m/s is 0.5 m per step, more than the ball's 0.4 m diameter.
    float downSpeed;  // fast enough to be swept, or not
};

class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, IgnoredLayerPairsDoNotTouch) {
    const bool ignore = GetParam().ignore;
    GameObject& f = floor();
    f.setLayer(9);
    GameObject& b = ball("Ball", {0, 1, 0}, 0.2f, 1, 8);
    b.getComponent<Rigidbody>()->setVelocity({0, -GetParam().downSpeed, 0});
    auto& log = b.addComponent<ContactLog>();
    // Set once both objects exist but before the first step, so no contact has formed yet.
    Physics::ignoreLayerCollision(8, 9, ignore);
    // Asked with the layers swapped, because the matrix has to be symmetric.
    EXPECT_EQ(Physics::getIgnoreLayerCollision(9, 8), ignore);
    steps(60);
    if (ignore) {
        EXPECT_LT(b.transform().position().y, -1.0f);
        EXPECT_EQ(log.collisionEnter, 0);
    } else {
        EXPECT_NEAR(b.transform().position().y, 0.2f, 0.02f);
        EXPECT_EQ(log.collisionEnter, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerMatrixTest,
                         ::testing::Values(LayerCase{false, 0}, LayerCase{true, 0}, LayerCase{false, 25}, LayerCase{true, 25}),
                         [](const auto& info) {
                             // Gives names such as IgnoredFast, one for each of the four
                             // combinations.
                             return std::string(info.param.ignore ? "Ignored" : "Colliding") +
                                    (info.param.downSpeed > 0 ? "Fast" : "Slow");
                         });

TEST_F(PhysicsTest, IgnoringLayersAtRunTimeLetsARestingBallDrop) {
    floor();
    GameObject& b = ball("Ball", {0, 0.2f, 0}, 0.2f, 1, 8);
    steps(30);
    EXPECT_NEAR(b.transform().position().y, 0.2f, 0.02f);
    // The pair is already in contact here, so the change must also end existing contacts and let a
    // settled ball move. In 30 steps a free fall covers well over 1 m.
    Physics::ignoreLayerCollision(8, 0);
    steps(30);
    EXPECT_LT(b.transform().position().y, -0.5f);
}

// ---- leaving and rejoining the simulation ----------------------------------------------

TEST_F(PhysicsTest, SwitchedOffVolumeEndsItsPairAndRejoinsWhenSwitchedOn) {
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2});
    volume.getComponent<BoxCollider>()->isTrigger = true;
    GameObject& b = ball("Ball", {0, 0, 0}, 0.2f);
    // Without gravity the ball stays inside the volume, so each enter and exit below comes from
    // switching the volume, not from movement.
    b.getComponent<Rigidbody>()->useGravity = false;
    auto& blog = b.addComponent<ContactLog>();
    steps(3);
    EXPECT_EQ(blog.triggerEnter, 1);

    volume.setActive(false);
    steps(3);
    EXPECT_EQ(blog.triggerExit, 1);
    volume.setActive(true);
    steps(3);
    EXPECT_EQ(blog.triggerEnter, 2);

    // Same check through the collider's own switch, with the object left active.
    volume.getComponent<BoxCollider>()->enabled = false;
    steps(3);
    EXPECT_EQ(blog.triggerExit, 2);
    // Taken while the collider is out, so the later count of one more shows it came back exactly
    // once.
    const int objects = physics->simulatedObjectCount();
    volume.getComponent<BoxCollider>()->enabled = true;
    steps(3);
    EXPECT_EQ(blog.triggerEnter, 3);
    EXPECT_EQ(physics->simulatedObjectCount(), objects + 1);
}

TEST_F(PhysicsTest, MovingAStaticColliderMovesItInTheSimulation) {
    GameObject& shelf = box("Shelf", {0, -5, 0}, {4, 1, 4});
    GameObject& b = ball("Ball", {0, 0.2f, 0}, 0.2f);
    steps(10);
    // The shelf's top is now at y = 0. The ball has fallen about 0.2 m, so its centre is near that
    // height and the solver has to lift it out to rest at 0.2.
    shelf.transform().setPosition({0, -0.5f, 0});  // comes up under the falling ball
    steps(60);
    EXPECT_NEAR(b.transform().position().y, 0.2f, 0.02f);
}

TEST_F(PhysicsTest, DestroyedRigidbodyLeavesItsCollidersStatic) {
    GameObject& b = ball("Ball", {0, 3, 0}, 0.2f);
    steps(5);
    destroy(b.getComponent<Rigidbody>().get());
    steps(1);  // the body goes at the end of this frame
    // Read only after the body has gone, because the ball may still fall during the frame that
    // destroys it.
    const float y = b.transform().position().y;
    steps(20);
    EXPECT_NEAR(b.transform().position().y, y, 1e-5f);
    GameObject& other = ball("Other", {0, 4, 0}, 0.2f);
    steps(60);
    // Two radii of 0.2 separate the centres. The upper ball stays balanced because both share the
    // same x and z.
    EXPECT_NEAR(other.transform().position().y, y + 0.4f, 0.02f);  // rests on the now static ball
}

// ---- destroying from callbacks ---------------------------------------------------------

TEST_F(PhysicsTest, DestroyInsideContactCallbackIsSafeAndTheSurvivorHearsTheExit) {
    GameObject& f = floor();
    GameObject& b = ball("Ball", {0, 0.5f, 0}, 0.2f);
    auto& flog = f.addComponent<ContactLog>();
    auto& blog = b.addComponent<ContactLog>();
    // Becomes null once the object is destroyed, so it can be checked safely where the plain
    // reference b cannot.
    Ref<GameObject> ballRef(&b);
    // destroy() is put off to the end of the frame, so the ball and the contact record stay valid
    // for the rest of the callbacks.
    flog.onCollisionEnter = [&](const Collision& c) { destroy(c.gameObject.get()); };
    steps(40);
    EXPECT_EQ(ballRef, nullptr);
    EXPECT_EQ(flog.collisionEnter, 1);
    EXPECT_EQ(flog.collisionExit, 1);  // at the end of the frame, while the ball still existed
    (void)blog;
}

TEST_F(PhysicsTest, DestroyImmediateOfTheOtherPartyInsideTriggerCallbackIsSafe) {
    // Created first so that errors logged at any point in the test are counted at the end.
    log::Capture capture;
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2});
    volume.getComponent<BoxCollider>()->isTrigger = true;
    auto& vlog = volume.addComponent<ContactLog>();
    // Unlike destroy(), this frees the ball while the pair is still being reported, so other must
    // not be used afterwards.
    vlog.onTriggerEnter = [](Collider& other) { destroyImmediate(&other.gameObject()); };
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < 3; ++i) {
        // The volume's top is at y = 1. Centres at 1.3, 1.4 and 1.5 make the balls arrive in
        // different steps, and 0.5 m between them keeps them from touching each other.
        GameObject& b = ball("Ball", {i * 0.5f - 0.5f, 1.3f + i * 0.1f, 0}, 0.1f);
        // Gives each pair a second listener, one that lives on the object being freed.
        b.addComponent<ContactLog>();
        balls.emplace_back(&b);
    }
    steps(60);
    for (auto& r : balls) EXPECT_EQ(r, nullptr);
    EXPECT_EQ(vlog.triggerEnter, 3);
    EXPECT_EQ(vlog.triggerExit, 0);  // freed out of turn: the pair ends silently
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 0);
}

// ---- content -----------------------------------------------------------------------

TEST_F(PhysicsTest, SettingsAreReachableByTheirNamesAndCloned) {
    GameObject& b = ball("Ball", {0, 1, 0}, 0.2f);
    const TypeInfo* rbType = TypeRegistry::instance().find("Rigidbody");
    const TypeInfo* sphereType = TypeRegistry::instance().find("SphereCollider");
    // find() may give null, and the field lookups below dereference the result.
    ASSERT_NE(rbType, nullptr);
    ASSERT_NE(sphereType, nullptr);
    Rigidbody& rb = *b.getComponent<Rigidbody>();
    SphereCollider& sc = *b.getComponent<SphereCollider>();
    // self() turns the component into the pointer that the field's set() expects, and set()
    // reports whether the value was accepted.
    ASSERT_TRUE(rbType->field("isKinematic")->set(rbType->field("isKinematic")->self(&rb), Value(true)));
    // The constraint is given as text, and freezeRotation() below confirms it was turned into the
    // right setting.
    ASSERT_TRUE(rbType->field("constraints")->set(rbType->field("constraints")->self(&rb), Value(std::string("FreezeRotation"))));
    ASSERT_TRUE(sphereType->field("isTrigger")->set(sphereType->field("isTrigger")->self(&sc), Value(true)));
    ASSERT_TRUE(sphereType->field("radius")->set(sphereType->field("radius")->self(&sc), Value(0.7f)));
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_TRUE(rb.freezeRotation());

    GameObject& copy = instantiate(b);
    EXPECT_TRUE(copy.getComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(copy.getComponent<SphereCollider>()->isTrigger);
    EXPECT_FLOAT_EQ(copy.getComponent<SphereCollider>()->radius, 0.7f);
    steps(1);
    // A sphere's extents equal its radius at unit scale, so 0.7 instead of the original 0.2 shows
    // that the copied radius also reached the copy's bounds.
    EXPECT_NEAR(copy.getComponent<SphereCollider>()->bounds().extents.x, 0.7f, 1e-4f);
}

}  // namespace dd
