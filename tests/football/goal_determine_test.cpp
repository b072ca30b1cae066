// The goal judge: goal areas and their order, a post touch reported as CornerLeft, the three
// one-second no-goal timers, one decision per watched shot; the ball-target marker.
#include "mechanics_fixture.h"

namespace dd::test {

namespace {

// Drives the goal judge by placing the ball by hand and collecting what it announces. SetUp builds
// the pitch and judge, subscribes to EventFinishShoot, and raises EventShoot last, which opens the
// watch on a shot. A test then alternates ballAt, which sets position and velocity, with frames,
// which runs the world at 60 steps a second, and reads the results from decisions. The goal line
// lies at z = 0 with the ball coming from negative z, and negative x is the left side. The
// ball-target tests at the end use the same pitch but not this class.
class GoalJudgeTest : public MechanicsTest {
protected:
    void SetUp() override {
        pitch();
        j = Ref<GoalDetermine>(judge());
        connection = GoalDetermine::EventFinishShoot.connect([this](bool g, Area a) { decisions.push_back({g, a}); });
        world.step(1.0f / 60);
        // Without gravity or drag the ball keeps the height and speed a test gives it, so the
        // expected positions can be worked out by hand.
        body->useGravity = false;  // the tests move the ball by hand
        body->drag = 0;
        Shoot::EventShoot();
    }
    /// Puts the ball at p with velocity v for the frame.
    void ballAt(Vector3 p, Vector3 v = {0, 0, 10}) {
        shoot->transform().setPosition(p);
        velocity = v;
        body->setVelocity(v);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }
    struct Decision {
        bool goal;
        Area area;
    };
    Ref<GoalDetermine> j;
    Connection connection;
    std::vector<Decision> decisions;
    Vector3 velocity;
};

namespace {
struct AreaCase {
    const char* name;
    Vector3 at;
    Area area;
};
}  // namespace

namespace {
class GoalAreaTest : public GoalJudgeTest, public ::testing::WithParamInterface<AreaCase> {};
}  // namespace

}  // namespace

TEST_P(GoalAreaTest, ReportsTheFirstMatchingArea) {
    const AreaCase c = GetParam();
    // Starts in front of the line at the same x and height. At 10 m/s one frame covers about 0.17
    // m, so the ball gets no further than about -0.33 before it is placed behind the line.
    ballAt({c.at.x, c.at.y, -0.5f});
    frames(1);
    ballAt(c.at);
    frames(1);
    ASSERT_EQ(decisions.size(), 1u) << c.name;
    EXPECT_TRUE(decisions[0].goal);
    EXPECT_EQ(decisions[0].area, c.area) << c.name;
    EXPECT_FALSE(j->_goalCheck);
    // 1.5 s, long enough for a one-second no-goal timer to run out if the goal had left one going.
    frames(90);
    EXPECT_EQ(decisions.size(), 1u) << "one decision per shot";
}

// At x = -3.2 a height of 2.1 gives Top and 1.7 gives CornerLeft, so the height decides first.
// Lower down, at 0.5, the plain side areas apply.
INSTANTIATE_TEST_SUITE_P(
    Table, GoalAreaTest,
    ::testing::Values(AreaCase{"Middle", {0, 1, 0.3f}, Area::Normal}, AreaCase{"TopBeatsCorner", {-3.2f, 2.1f, 0.3f}, Area::Top},
                      AreaCase{"Top", {0.5f, 2.2f, 0.3f}, Area::Top}, AreaCase{"CornerLeft", {-3.2f, 1.7f, 0.3f}, Area::CornerLeft},
                      AreaCase{"CornerRight", {3.2f, 1.7f, 0.3f}, Area::CornerRight}, AreaCase{"Left", {-3.3f, 0.5f, 0.3f}, Area::Left},
                      AreaCase{"Right", {3.3f, 0.5f, 0.3f}, Area::Right}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalJudgeTest, APostTouchMakesTheGoalCornerLeftAtTheContactPoint) {
    // The touch is on the right and the ball goes in at x = 1, yet the result is CornerLeft: a
    // remembered post touch overrides both the side touched and the place of entry.
    j->hitPole(Area::Right, {3.66f, 1.2f, 0});
    ballAt({1, 1, 0.4f});
    frames(1);
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0].area, Area::CornerLeft);
    // The next shot starts with no post.
    Shoot::EventShoot();
    EXPECT_EQ(j->_poleArea, Area::None);
    // Top is remembered while the shot is open. The reset closes the shot but keeps that value, so
    // the later Left touch must leave it as it is.
    j->hitPole(Area::Top, {0, 2.44f, 0});
    j->reset();
    j->hitPole(Area::Left, {0, 0, 0});  // after the decision: not remembered
    EXPECT_EQ(j->_poleArea, Area::Top);
}

namespace {
struct MissCase {
    const char* name;
    std::vector<Vector3> path;  // one position per frame, then held
    // Applied on the path frames and again before each held frame.
    Vector3 velocity;
    // False means the shot is still undecided when the hold ends.
    bool expectDecisionAfterOneSecond;
};
}  // namespace

namespace {
class GoalMissTest : public GoalJudgeTest, public ::testing::WithParamInterface<MissCase> {};
}  // namespace

TEST_P(GoalMissTest, NoGoalOneSecondAfterTheBallIsLost) {
    const MissCase c = GetParam();
    for (const Vector3& p : c.path) {
        ballAt(p, c.velocity);
        frames(1);
    }
    // Let the ball go on with its velocity for 0.87 s: no decision yet.
    auto hold = [&](int n) {
        for (int i = 0; i < n; ++i) {
            body->setVelocity(c.velocity);
            frames(1);
        }
    };
    // 52 frames are 0.87 s and the 12 after them bring the hold to 1.07 s, so the two checks
    // bracket the one-second timer even with the path frames added.
    hold(52);
    EXPECT_TRUE(decisions.empty()) << c.name;
    hold(12);
    if (c.expectDecisionAfterOneSecond) {
        ASSERT_EQ(decisions.size(), 1u) << c.name;
        EXPECT_FALSE(decisions[0].goal);
        EXPECT_EQ(decisions[0].area, Area::None);
    } else {
        EXPECT_TRUE(decisions.empty()) << c.name;
    }
}

// The advancing case covers less than 11 m in the whole test, so from z = -12 it is still short of
// the line and stays open. The far wide case has the same forward speed but starts at x = 10.5 and
// moves outwards, which is enough to lose it.
INSTANTIATE_TEST_SUITE_P(
    Table, GoalMissTest,
    ::testing::Values(MissCase{"StopsDeadInFront", {{0, 1, -5}}, {0, 0, 0}, true},
                      MissCase{"WideBeyondTheLine", {{6, 1, -0.2f}, {6, 1, 0.5f}}, {0, 0, 10}, true},
                      MissCase{"SlowWideRollingOut", {{4.5f, 1, -3}}, {1.2f, 0, 0.2f}, true},
                      MissCase{"FastWideButAdvancing", {{4.5f, 1, -12}}, {0, 0, 10}, false},
                      MissCase{"FastFarWideMovingOut", {{10.5f, 1, -12}}, {3, 0, 10}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalJudgeTest, WideBallBouncingBackIntoTheGoalWithinASecondIsAGoal) {
    ballAt({4.5f, 1, -0.1f});
    frames(1);
    ballAt({4.5f, 1, 0.5f});
    // Half a second past the line and wide of the goal: the no-goal timer is running but has not
    // fired.
    frames(30);
    EXPECT_TRUE(decisions.empty());
    ballAt({3.0f, 1, 0.8f});
    frames(1);
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_TRUE(decisions[0].goal);
}

// The position used here counts as a goal in an open shot. The 90 frames also show that the reset
// leaves no timer behind to report a miss.
TEST_F(GoalJudgeTest, AResetShotRaisesNoDecision) {
    j->reset();
    ballAt({0, 1, 0.5f});
    frames(90);
    EXPECT_TRUE(decisions.empty());
}

TEST_F(GoalJudgeTest, AGoalShowsTheIconAndFlashesTheAreas) {
    GameObject& icon = createPrimitive(PrimitiveType::Quad, "Icon");
    j->_iconGoalSuccess = Ref<GameObject>(icon);
    Ref<RendererComponent> flash = areaBox("Flash", {-3, 2, 0}, {3, 2.4f, 0});
    flash->setSharedMaterial(Material::create("FlashTest", "Unlit/Transparent"));
    // Hidden beforehand, so finding it enabled later proves that the judge switched it on.
    flash->setEnabled(false);
    j->_effectTop = flash;
    // The ball enters at height 1, well below the top area, and the top effect is still expected
    // to flash.
    ballAt({0, 1, 0.5f});
    frames(1);
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_TRUE(flash->enabled());
    EXPECT_NEAR(flash->sharedMaterial()->getColor("_TintColor").a, 50.0f / 255, 1e-3f);
    frames(150);  // icon tween 1 s, flash 0.5 + 1.5 s
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_FALSE(flash->enabled());
    EXPECT_NEAR(flash->sharedMaterial()->getColor("_TintColor").a, 0, 1e-3f);
}

namespace {
struct TargetCase {
    const char* name;
    Vector3 ball, velocity, expected;
};
}  // namespace

namespace {
class BallTargetTest : public MechanicsTest, public ::testing::WithParamInterface<TargetCase> {};
}  // namespace

TEST_P(BallTargetTest, MarksWhereTheStraightPathMeetsTheGoalPlane) {
    const TargetCase c = GetParam();
    pitch();
    BallTarget& bt = ballTarget();
    world.step(1.0f / 60);
    // The marker has registered itself as the shared instance once the world has stepped.
    EXPECT_EQ(BallTarget::share.get(), &bt);
    EXPECT_EQ(bt.targetFor(c.ball, c.velocity), c.expected) << c.name;
}

// Angled: 10 m at 20 m/s takes 0.5 s, so x goes from 0 to 1 and height from 0.5 to 1.
// ClampedHighAndWide would arrive at (20, 21) after 1 s and is held to (5, 3). A nearly still ball
// gives the origin, and one with no forward speed keeps its own x and height on the plane.
INSTANTIATE_TEST_SUITE_P(
    Table, BallTargetTest,
    ::testing::Values(TargetCase{"Straight", {1, 1, -10}, {0, 0, 20}, {1, 1, 0}},
                      TargetCase{"Angled", {0, 0.5f, -10}, {2, 1, 20}, {1, 1, 0}},
                      TargetCase{"AlmostStill", {1, 1, -10}, {0.01f, 0, 0.02f}, {0, 0, 0}},
                      TargetCase{"ClampedHighAndWide", {0, 1, -10}, {20, 20, 10}, {5, 3, 0}},
                      TargetCase{"ParallelToThePlane", {2, 1, -10}, {5, 0, 0}, {2, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace dd::test
