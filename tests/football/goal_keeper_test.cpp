// The goalkeeper: placement on the bisector of the goal mouth, the target's offset as
// animation parameters, the moment and kind of the dive, the level ladder and who keeps
// goal, and the planned sideways flight.
#include "football/goal_keeper_clone.h"
#include "mechanics_fixture.h"

namespace dd::test {

namespace {

// Sets up a computer goalkeeper on the pitch and checks his placing, dive timing, levels and
// sideways flight. SetUp first builds the pitch, judge and ball target, then a measuring clone
// with two reach points, then the keeper with his GoalKeeper, flight and level components. A test
// usually picks a level, steps once, and calls launch, which places the ball, resets the keeper
// and announces the shot; the next step lets him decide. Other tests move the ball target by hand
// and call evaluateTarget, followed by planFlight where the flight needs the offset just worked
// out.
class KeeperTest : public MechanicsTest {
protected:
    void SetUp() override {
        pitch();
        judge();
        ballTarget();
        // The measuring copy: reach points 1.0 m to its left (+x) and 1.2 m to its right.
        GameObject& clone = GameObject::create("KeeperClone");
        clone.transform().setPosition({0, -20, 0});
        GameObject& pl = GameObject::create("ReachLeft");
        pl.transform().setParent(&clone.transform(), false);
        pl.transform().setLocalPosition({1.0f, 1, 0});
        GameObject& pr = GameObject::create("ReachRight");
        pr.transform().setParent(&clone.transform(), false);
        pr.transform().setLocalPosition({-1.2f, 1, 0});
        // The reach points are assigned before the batch closes, so the component is fully wired
        // when it ends.
        world.beginBatch();
        clone.addComponent<Animator>().controller = "GoalKeeperClone";
        GoalKeeperClone& gc = clone.addComponent<GoalKeeperClone>();
        gc._pointLeft = Ref<Transform>(pl.transform());
        gc._pointRight = Ref<Transform>(pr.transform());
        world.endBatch();

        GameObject& k = GameObject::create("Keeper");
        k.setTag("Player");
        // Turned to face negative z, where the ball comes from, which puts his left side towards
        // +x.
        k.transform().setEulerAngles({0, 180, 0});
        world.beginBatch();
        Animator& a = k.addComponent<Animator>();
        a.controller = "GoalKeeper_L12";
        gk = Ref<GoalKeeper>(k.addComponent<GoalKeeper>());
        // The curve spans 0.8 s, the same length as the dive the tests expect.
        gk->baseFreeHitWeight = AnimationCurve::easeInOut(0, 0, 0.8f, 1);
        // Constant 1, so distance has no influence on the hit weight in these tests.
        gk->distanceWeight = AnimationCurve::linear(0, 1, 10, 1);
        fly = Ref<GoalKeeperHorizontalFly>(k.addComponent<GoalKeeperHorizontalFly>());
        fly->_curve = AnimationCurve::linear(0, 0, 0.8f, 1);
        level = Ref<GoalKeeperLevel>(k.addComponent<GoalKeeperLevel>());
        // One controller per level, with the level number as the index; the list must reach level
        // 13, the player's own.
        for (int i = 0; i < 14; ++i) level->_animatorControllers.push_back("GoalKeeper_L" + std::to_string(i));
        for (int i = 0; i < 14; ++i) level->_animatorControllerClones.push_back("GoalKeeperClone");
        world.endBatch();
        world.stepFrames(2);  // starts, end-of-frame switch to the computer keeper
        body->useGravity = false;
        body->drag = 0;
    }
    /// Launches the ball from (x, 1, z) towards +z at speed, as a kick would announce it.
    void launch(float x, float z, float speed, float vx = 0) {
        shoot->transform().setPosition({x, 1, z});
        Physics::syncTransforms();
        // The reset places the keeper according to where the ball is, so it has to follow the
        // move.
        gk->reset();
        body->setVelocity({vx, 0, speed});
        // Raised last, so listeners find the ball already in place and moving.
        Shoot::EventShoot();
    }
    AnimatorStateInfo state() const { return gk->_animator->getCurrentAnimatorStateInfo(0); }
    Ref<GoalKeeper> gk;
    Ref<GoalKeeperHorizontalFly> fly;
    Ref<GoalKeeperLevel> level;
};

namespace {
struct PlaceCase {
    Vector3 ball;
};
}  // namespace

namespace {
class KeeperPlaceTest : public KeeperTest, public ::testing::WithParamInterface<PlaceCase> {};
}  // namespace

}  // namespace

TEST_P(KeeperPlaceTest, StandsOnTheBisectorOfTheGoalMouth) {
    const Vector3 b = GetParam().ball;
    shoot->transform().setPosition(b);
    gk->reset();
    // He stands half a metre in front of the line. For a ball at (-10, -10) the bisector meets z =
    // -0.5 at about x = -1.13, much nearer the centre than the ball.
    const Vector3 k = gk->transform().position();
    EXPECT_NEAR(k.z, -0.5f, 1e-4f);
    EXPECT_NEAR(k.y, 0, 1e-4f);
    // Equal angles to both posts, seen from the ball.
    const Vector3 flat(b.x, 0, b.z);
    const float toLeft = Vector3::angle(Vector3(-3.72f, 0, 0) - flat, k - flat);
    const float toRight = Vector3::angle(Vector3(3.72f, 0, 0) - flat, k - flat);
    EXPECT_NEAR(toLeft, toRight, 0.05f);
    EXPECT_TRUE(logs.contains("<color=#c3ff44>Place GK Pos = ("));
}

INSTANTIATE_TEST_SUITE_P(Table, KeeperPlaceTest,
                         ::testing::Values(PlaceCase{{0, 0.16f, -22}}, PlaceCase{{-10, 0.16f, -10}},
                                           PlaceCase{{12, 0.16f, -25}}, PlaceCase{{-3, 0.16f, -16.5f}}));

namespace {
struct TargetCase {
    // Sideways offset from the keeper and height of the target.
    float dx, y;
    float direction, distance, height;
};
}  // namespace

namespace {
class KeeperTargetTest : public KeeperTest, public ::testing::WithParamInterface<TargetCase> {};
}  // namespace

TEST_P(KeeperTargetTest, TargetOffsetBecomesDirectionDistanceHeight) {
    const TargetCase c = GetParam();
    const float kx = gk->transform().position().x;
    gk->_ballTarget->setPosition({kx + c.dx, c.y, 0});
    gk->evaluateTarget();
    EXPECT_NEAR(gk->_direction, c.direction, 1e-4f);
    EXPECT_NEAR(gk->_distance, c.distance, 1e-4f);
    EXPECT_NEAR(gk->_height, c.height, 1e-4f);
}

// The rows fit three clamped ramps: direction is 0.5 + dx / 0.8, distance is (|dx| - 0.4) / 2 and
// height is (y - 0.3) / 1.5. For the last row that gives 0, (2.4 - 0.4) / 2 = 1 and 0.36 / 1.5 =
// 0.24. An offset of up to 0.4 therefore counts as no distance at all.
INSTANTIATE_TEST_SUITE_P(Table, KeeperTargetTest,
                         ::testing::Values(TargetCase{0, 0.3f, 0.5f, 0, 0}, TargetCase{0.4f, 1.8f, 1, 0, 1},
                                           TargetCase{-0.2f, 1.05f, 0.25f, 0, 0.5f}, TargetCase{-1.4f, 0, 0, 0.5f, 0},
                                           TargetCase{3, 5, 1, 1, 1}, TargetCase{-2.4f, 0.66f, 0, 1, 0.24f}));

TEST_F(KeeperTest, DivesOneDiveLengthBeforeTheBallArrivesAndStartsLateDivesFurtherIn) {
    ASSERT_EQ(level->_level, 0) << "the computer keeper starts at the last computer level";
    // Level 12 has a delay factor of 1, so the whole dive length counts; at level 0 the same ball
    // would still be too far off.
    level->setLevel(12);
    world.step(1.0f / 60);
    // 16 m at 20 m/s: exactly one dive length (0.8 s) away at the first check.
    launch(2, -16, 20);
    world.step(1.0f / 60);
    EXPECT_TRUE(gk->_isJumped);
    EXPECT_NEAR(gk->_jumpDuration, 0.8f, 1e-4f);
    EXPECT_NEAR(gk->_startTime, 0, 0.02f);
    EXPECT_TRUE(state().isName("save")) << state().name;

    // 10 m at 20 m/s: 0.3 s late, started (0.8 - 0.5) x 2 into the clip.
    launch(2, -10, 20);
    world.step(1.0f / 60);
    EXPECT_NEAR(gk->_startTime, 0.6f, 0.02f);
    EXPECT_TRUE(state().isName("save"));
    // The clip itself has been entered at the late start, not played from its beginning.
    EXPECT_GE(state().normalizedTime, 0.6f);
}

TEST_F(KeeperTest, NoDiveBeforeTheBallIsWithinOneDiveLength) {
    // Level 0 is in force here, with a window of 0.8 x 0.3 = 0.24 s, but 1.25 s is beyond even the
    // full 0.8 s.
    launch(2, -25, 20);  // 1.25 s away
    world.step(1.0f / 60);
    EXPECT_FALSE(gk->_isJumped);
    EXPECT_TRUE(state().isName("idle"));
}

TEST_F(KeeperTest, ABallStraightAtTheKeeperGivesTheCentreSave) {
    level->setLevel(12);
    world.step(1.0f / 60);
    // The offset is taken from where he stands before launch places him again. What remains must
    // be within 0.4 for the distance to be exactly 0, which selects the centre clip.
    launch(gk->transform().position().x + 0.2f, -12, 20);
    world.step(1.0f / 60);
    EXPECT_EQ(gk->_distance, 0);
    EXPECT_TRUE(state().isName("save center")) << state().name;
}

TEST_F(KeeperTest, ABallWithoutForwardSpeedNeverStartsADive) {
    // A speed of 0 gives no arrival time and -5 gives -1 s, which a bare comparison with the dive
    // length would accept.
    for (float speed : {0.0f, -5.0f}) {
        launch(1, -5, speed);
        world.stepFrames(30);
        EXPECT_FALSE(gk->_isJumped) << speed;
    }
}

TEST_F(KeeperTest, LowLevelsDiveLater) {
    struct Case {
        int level;
        float factor;
    };
    for (Case c : {Case{0, 0.3f}, Case{1, 0.7f}, Case{2, 1}, Case{12, 1}}) {
        level->setLevel(c.level);
        world.step(1.0f / 60);
        launch(2, -12, 20);  // 0.6 s away
        world.step(1.0f / 60);
        EXPECT_FLOAT_EQ(gk->_delayFactor, c.factor);
        // The windows are 0.24, 0.56, 0.8 and 0.8 s. The ball is 0.6 s away, or 0.583 s after one
        // frame, so levels 0 and 1 still wait and levels 2 and 12 dive. Either time gives the same
        // answers.
        EXPECT_EQ(gk->_isJumped, 0.6f - 1.0f / 60 * 20 / 20 <= 0.8f * c.factor + 1e-3f) << c.level;
    }
}

TEST_F(KeeperTest, TouchingTheBallFreezesHeightAndStopsTheHands) {
    level->setLevel(12);
    world.step(1.0f / 60);
    launch(2, -10, 20);
    // A third of a second brings the ball to about z = -3.3, with the dive under way and no save
    // made yet.
    world.stepFrames(20);
    ASSERT_TRUE(gk->isSaveState());
    EXPECT_GT(gk->getHitWeight(gk->baseFreeHitWeight), 0);
    int hits = 0;
    Connection c = GoalKeeper::EventBallHitGK.connect([&] { ++hits; });
    // The contact is made by hand, so the test does not depend on the animated hands meeting the
    // ball.
    Collision col;
    col.gameObject = Ref<GameObject>(shoot->gameObject());
    gk->OnCollisionEnter(col);
    // Here 0 means touched, the reverse of what the name suggests. The hit weight falls to 0 with
    // it.
    EXPECT_EQ(gk->_isTouchedTheBall, 0);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(gk->getHitWeight(gk->baseFreeHitWeight), 0);
    const float height = gk->_animator->getFloat("height");
    // Height 2.4 would normally drive the parameter to its maximum of 1, so an unchanged value
    // shows that it is frozen.
    gk->_ballTarget->setPosition({0, 2.4f, 0});
    world.stepFrames(3);
    EXPECT_EQ(gk->_animator->getFloat("height"), height);
}

TEST_F(KeeperTest, LevelLadderAndItsWarning) {
    const List<LevelGK> table = GoalKeeperLevel::defaultLevels();
    // Levels 0 to 12 grow steadily in flight distance. The last entry is the player's level and
    // drops back to 1.1, so the table must not be taken as rising to its end.
    const float flyTable[] = {0.5f, 0.9f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2, 2.1f, 1.1f};
    const float move[] = {0.2f, 0.5f, 0.8f, 1.1f, 1.4f, 1.7f, 2, 2.3f, 2.6f, 2.9f, 3, 3, 3, 2.6f};
    ASSERT_EQ(table.count(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_FLOAT_EQ(table[i]._flyDistance, flyTable[i]) << i;
        EXPECT_FLOAT_EQ(table[i]._moveSpeed, move[i]) << i;
    }
    EXPECT_EQ(level->getMaxLevel(), 13);

    int announced = -1;
    float flyAnnounced = -1;
    Connection a = GoalKeeperLevel::EventChangeLevel.connect([&](LevelGK, int l) { announced = l; });
    Connection b = GoalKeeperHorizontalFly::EventChangeFlyDistance.connect([&](float v) { flyAnnounced = v; });
    level->setLevel(7);
    EXPECT_EQ(announced, 7);
    EXPECT_FLOAT_EQ(fly->_deltaDistance, 1.6f);
    // The event carries a converted figure, 0.4 for a distance of 1.6, so listeners must not read
    // it as the distance itself.
    EXPECT_FLOAT_EQ(flyAnnounced, 0.4f);
    EXPECT_EQ(gk->_animator->controller, "GoalKeeper_L7");

    // Back to a value no level has, so an event from a refused change would show.
    announced = -1;
    // Valid levels are 0 to 13. The 14 in the message is the number of levels, not the highest
    // one.
    level->setLevel(14);
    EXPECT_TRUE(logs.contains("Level 14 excceed tha max level : 14"));
    EXPECT_EQ(level->_level, 7);
    EXPECT_EQ(announced, -1);
    level->setLevel(-1);
    EXPECT_EQ(level->_level, 7);
}

TEST_F(KeeperTest, ThePlayerKeeperIsLevelThirteenAndTheComputerGetsItsLevelBack) {
    level->setLevel(5);
    bool ai = true;
    Connection c = GoalKeeperHorizontalFly::EventChangeIsAIControl.connect([&](bool v) { ai = v; });
    fly->setIsAIControl(false);
    EXPECT_EQ(level->_level, 13);
    EXPECT_FALSE(ai);
    fly->setIsAIControl(true);
    EXPECT_EQ(level->_level, 5);
    EXPECT_TRUE(ai);
    // At the second call the level is already 13, and storing the current level again would
    // overwrite the computer's 5.
    fly->setIsAIControl(false);
    fly->setIsAIControl(false);
    fly->setIsAIControl(true);
    EXPECT_EQ(level->_level, 5) << "level 13 is never remembered as the computer's";
}

namespace {
struct FlightCase {
    const char* name;
    float dx;         // target offset from the keeper
    float delta;      // fly distance
    // Negative when the body has to move away from the target.
    float expectedDeltaX;
    // -1 for a flight towards +x, 1 towards -x, 0 when the hands already reach.
    int expectedMove;
};
}  // namespace

namespace {
class KeeperFlightTest : public KeeperTest, public ::testing::WithParamInterface<FlightCase> {};
}  // namespace

// The expected flight is the target offset less the reach on that side, at most the fly distance.
// With 1.5 allowed, an offset of 4 leaves 3 and is cut to 1.5, while 1.8 leaves 0.8 and is flown
// in full. An offset of 0.6 gives 0.6 - 1.0 = -0.4, so he shifts back to bring the hand onto the
// ball.
TEST_P(KeeperFlightTest, PlansTheBodyFlightFromTheHandReach) {
    const FlightCase c = GetParam();
    world.step(1.0f / 60);  // the clone has measured its reach
    // Replaces the distance set by the level, so the table depends on its own numbers.
    fly->setFlyDistance(c.delta);
    const float kx = gk->transform().position().x;
    gk->_ballTarget->setPosition({kx + c.dx, 1, 0});
    gk->evaluateTarget();
    fly->planFlight();
    EXPECT_NEAR(fly->deltaX, c.expectedDeltaX, 1e-4f) << c.name;
    // The sign of the offset turns the flight into world x: -4 ends 1.5 towards -x, while -0.8
    // with a flight of -0.4 ends 0.4 towards +x.
    EXPECT_NEAR(fly->endX - fly->beginX, c.expectedDeltaX * mathf::sign(c.dx), 1e-4f) << c.name;
    EXPECT_NEAR(fly->_postSaveMoveSpeed, 2 * c.expectedDeltaX, 1e-4f);
    EXPECT_EQ(gk->_animator->getInteger("move"), c.expectedMove) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeeperFlightTest,
    ::testing::Values(
        // Left reach 1.0 (target towards +x), right reach 1.2 (target towards -x, direction 0).
        FlightCase{"FarLeftFliesTheWholeDistance", 4, 1.5f, 1.5f, -1},
        FlightCase{"FarRightFliesTheWholeDistance", -4, 1.5f, 1.5f, 1},
        FlightCase{"WithinReachFliesTheRest", 1.8f, 1.5f, 0.8f, -1},
        FlightCase{"InsideTheHandReachMovesAway", 0.6f, 1.5f, -0.4f, 0},
        FlightCase{"RightInsideTheHandReach", -0.8f, 1.5f, -0.4f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace dd::test
