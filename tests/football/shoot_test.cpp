// The swipe kick: factors from the screen, ball placement and speed by distance, kick only
// on a long enough upward swipe that has left the ball, after-touch until the control
// limit, contacts, and the physics of a real kick on the headless pitch.
#include "mechanics_fixture.h"

namespace dd::test {

namespace {

class ShootTest : public MechanicsTest {
protected:
    void SetUp() override {
        pitch();
        world.step(1.0f / 60);  // Start: factors, first turn
        shoot->reset(0, -22);
        world.step(1.0f / 60);
    }
    /// The screen point of the ball.
    Vector3 ballOnScreen() const { return camera->worldToScreenPoint(shoot->transform().position()); }
    /// A finger from `from` moving by `step` pixels per frame for `frames` frames, through the input path.
    void swipe(Vector3 from, Vector3 step, int frames) {
        InputEvents::touch(0, TouchPhase::Began, from.x, from.y);
        world.step(1.0f / 60);
        Vector3 p = from;
        for (int i = 0; i < frames; ++i) {
            p += step;
            InputEvents::touch(0, TouchPhase::Moved, p.x, p.y);
            world.step(1.0f / 60);
        }
        InputEvents::touch(0, TouchPhase::Ended, p.x, p.y);
        world.step(1.0f / 60);
    }
    /// Steps until the ball crosses z = 0; returns the simulated seconds (or -1 after 4 s).
    float flyToGoalLine(Vector3* at = nullptr) {
        float t = 0;
        while (t < 4) {
            world.step(1.0f / 60);
            t += 1.0f / 60;
            if (shoot->transform().position().z >= 0) {
                if (at) *at = shoot->transform().position();
                return t;
            }
        }
        return -1;
    }
};

}  // namespace

TEST_F(ShootTest, FactorsFollowTheScreenAndStartSetsTheSteps) {
    EXPECT_FLOAT_EQ(shoot->factorUp, 16.32f / 720);
    EXPECT_FLOAT_EQ(shoot->factorDown, 5.76f / 720);
    EXPECT_FLOAT_EQ(shoot->factorLeftRight, 15.04f / 1280);
    EXPECT_FLOAT_EQ(shoot->minDistance, 75.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.008f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.2f);
    EXPECT_TRUE(logs.contains("Orientation : LandscapeLeft\t Screen height = 720\t Screen width = 1280\t factorUp = "));
    EXPECT_TRUE(logs.contains("\t minDistance = 75"));
}

TEST_F(ShootTest, ScreenResizeIsNoticedAtTheEndOfTheFrame) {
    Screen::setSize(720, 1280);
    world.step(1.0f / 60);
    EXPECT_FLOAT_EQ(shoot->screenHeight, 1280);
    EXPECT_FLOAT_EQ(shoot->minDistance, 1280 * 100.0f / 960);
    EXPECT_EQ(shoot->orientation, ScreenOrientation::Portrait);
}

namespace {
struct PlaceCase {
    float x, z;
    float speed;
    float yaw;
};
}  // namespace

namespace {
class ShootPlaceTest : public ShootTest, public ::testing::WithParamInterface<PlaceCase> {};
}  // namespace

TEST_P(ShootPlaceTest, SpeedByDistanceAndParentTurnedToTheGoal) {
    const PlaceCase c = GetParam();
    float announced = -1;
    int prepared = 0;
    Connection a = Shoot::EventChangeSpeedZ.connect([&](float v) { announced = v; });
    Connection b = Shoot::EventDidPrepareNewTurn.connect([&] { ++prepared; });
    shoot->reset(c.x, c.z);
    EXPECT_NEAR(shoot->_zVelocity, c.speed, 1e-3f);
    EXPECT_NEAR(announced, c.speed, 1e-3f);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(shoot->transform().position(), Vector3(c.x, 0.16f, c.z));
    EXPECT_NEAR(mathf::deltaAngle(shoot->_ballParent->eulerAngles().y, c.yaw), 0, 1e-2f);
    EXPECT_TRUE(shoot->_isShooting && shoot->_canControlBall && !shoot->_isShoot);
    // The parent's forward axis points from the ball to the goal centre.
    const Vector3 toGoal = (Vector3::zero() - Vector3(c.x, 0, c.z)).normalized();
    EXPECT_NEAR(Vector3::dot(shoot->_ballParent->forward(), toGoal), 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, ShootPlaceTest,
                         ::testing::Values(PlaceCase{0, -16.5f, 18, 0}, PlaceCase{0, -10, 18, 0},
                                           PlaceCase{0, -30, 30, 0}, PlaceCase{0, -45, 30, 0},
                                           PlaceCase{0, -23.25f, 24, 0}, PlaceCase{-12, -12, 18 + 12 * (16.970563f - 16.5f) / 13.5f, 45},
                                           PlaceCase{12, -12, 18 + 12 * (16.970563f - 16.5f) / 13.5f, -45}));

// The football scene stands the ball's parent at the penalty spot, not at the goal: the speed
// still follows the ball's distance from the goal.
TEST_F(ShootTest, SpeedFollowsTheDistanceFromTheGoalWhereverTheParentStands) {
    for (Vector3 at : {Vector3(0, 0, -22), Vector3(4, 0, -9)}) {
        shoot->_ballParent->setPosition(at);
        for (const PlaceCase& c : {PlaceCase{0, -30, 30, 0}, PlaceCase{0, -16.5f, 18, 0}, PlaceCase{0, -45, 30, 0},
                                   PlaceCase{0, -23.25f, 24, 0}}) {
            shoot->reset(c.x, c.z);
            EXPECT_NEAR(shoot->_zVelocity, c.speed, 1e-3f) << "parent at z " << at.z << ", ball at z " << c.z;
        }
    }
}

TEST_F(ShootTest, RandomTurnsStayInsideThePlacementRanges) {
    for (int i = 0; i < 50; ++i) {
        shoot->reset();
        const Vector3 p = shoot->transform().position();
        EXPECT_GE(p.x, -15.0f);
        EXPECT_LE(p.x, 15.0f);
        EXPECT_GE(p.z, -30.0f);
        EXPECT_LE(p.z, -16.5f);
    }
    EXPECT_TRUE(logs.contains("<color=#c3ff55>Reset Ball Pos, x = "));
}

namespace {
struct SwipeCase {
    const char* name;
    float fromDy;  // start of the swipe relative to the ball on screen
    float dx, dy;  // one move
    bool kicks;
};
}  // namespace

namespace {
class ShootSwipeTest : public ShootTest, public ::testing::WithParamInterface<SwipeCase> {};
}  // namespace

TEST_P(ShootSwipeTest, KicksOnlyOnALongUpwardSwipeOffTheBall) {
    const SwipeCase c = GetParam();
    int kicks = 0;
    Connection k = Shoot::EventShoot.connect([&] { ++kicks; });
    const Vector3 from = ballOnScreen() + Vector3(0, c.fromDy, 0);
    shoot->mouseBegin(from);
    shoot->mouseMove(from + Vector3(c.dx, c.dy, 0));
    EXPECT_EQ(shoot->_isShoot, c.kicks) << c.name;
    EXPECT_EQ(kicks, c.kicks ? 1 : 0) << c.name;
    if (c.kicks) {
        const Vector3 v = shoot->_ballParent->inverseTransformDirection(body->velocity());
        EXPECT_NEAR(v.z, shoot->_zVelocity, 1e-3f);
        EXPECT_NEAR(v.y, c.dy * shoot->factorUp, 1e-3f);
        EXPECT_NEAR(body->angularVelocity().y, mathf::clamp(v.x, -body->maxAngularVelocity, body->maxAngularVelocity), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShootSwipeTest,
    ::testing::Values(SwipeCase{"Downward", 150, 0, -150, false}, SwipeCase{"ShortUpward", 0, 0, 74, false},
                      SwipeCase{"LongUpward", 0, 0, 200, true}, SwipeCase{"LongSideways", 0, 200, 10, true},
                      SwipeCase{"LongButStillOnTheBall", -100, 0, 100, false},
                      SwipeCase{"HorizontalOnly", 0, 300, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootTest, DownwardSwipeNeverKicksHoweverLongItIsHeld) {
    const Vector3 from = ballOnScreen() + Vector3(0, 200, 0);
    swipe(from, {0, -10, 0}, 30);
    EXPECT_FALSE(shoot->_isShoot);
}

TEST_F(ShootTest, SwipeThroughTheInputPathKicksTowardsTheFinger) {
    const Vector3 from = ballOnScreen();
    swipe(from, {6, 12, 0}, 20);
    ASSERT_TRUE(shoot->_isShoot);
    EXPECT_GT(body->velocity().x, 0.1f);  // aimed right of the ball
}

TEST_F(ShootTest, AfterTouchBendsUntilTheControlLimitAndNeverAgain) {
    const Vector3 from = ballOnScreen();
    shoot->mouseBegin(from);
    shoot->mouseMove(from + Vector3(0, 120, 0));
    ASSERT_TRUE(shoot->_isShoot);
    const float vx0 = shoot->_ballParent->inverseTransformDirection(body->velocity()).x;
    shoot->mouseMove(from + Vector3(100, 120, 0));
    const float vx1 = shoot->_ballParent->inverseTransformDirection(body->velocity()).x;
    EXPECT_NEAR(vx1 - vx0, 100 * shoot->factorLeftRight * shoot->factorLeftRightMultiply, 1e-3f);
    // A downward step uses the smaller factor.
    const float vy1 = body->velocity().y;
    shoot->mouseMove(from + Vector3(100, 20, 0));
    EXPECT_NEAR(body->velocity().y - vy1, -100 * shoot->factorDown, 1e-3f);

    // Past the limit: no effect, and the control does not come back when the ball returns.
    Vector3 p = shoot->transform().position();
    shoot->transform().setPosition({p.x, p.y, -4.9f});
    const Vector3 before = body->velocity();
    shoot->mouseMove(from + Vector3(300, 20, 0));
    EXPECT_EQ(body->velocity(), before);
    EXPECT_FALSE(shoot->_canControlBall);
    shoot->transform().setPosition({p.x, p.y, -10});
    shoot->mouseMove(from + Vector3(500, 20, 0));
    EXPECT_EQ(body->velocity(), before);
}

TEST_F(ShootTest, ForwardSpeedIsHeldWhileTheTurnIsLive) {
    const Vector3 from = ballOnScreen();
    shoot->mouseBegin(from);
    shoot->mouseMove(from + Vector3(0, 100, 0));
    for (int i = 0; i < 20; ++i) world.step(1.0f / 60);
    EXPECT_NEAR(shoot->_ballParent->inverseTransformDirection(body->velocity()).z, shoot->_zVelocity, 1e-3f);
}

TEST_F(ShootTest, ContactsEndTheTurnByTagAndTheNetKeepsAThird) {
    struct Case {
        const char* tag;
        bool ends;
    };
    for (Case c : {Case{"Net", true}, Case{"Wall", true}, Case{"Player", true}, Case{"Obstacle", true},
                   Case{"Untagged", false}, Case{"Ground", false}}) {
        shoot->reset(0, -22);
        body->setVelocity({3, 3, 9});
        int contacts = 0;
        Connection k = Shoot::EventBallContact.connect([&](const Collision&) { ++contacts; });
        GameObject& other = box(std::string("Other") + c.tag, {0, 5, 5}, {1, 1, 1}, c.tag);
        Collision col;
        col.collider = other.getComponent<Collider>();
        col.gameObject = Ref<GameObject>(other);
        shoot->OnCollisionEnter(col);
        EXPECT_EQ(shoot->_isShooting, !c.ends) << c.tag;
        EXPECT_EQ(contacts, 1) << c.tag;
        if (std::string(c.tag) == "Net") EXPECT_EQ(body->velocity(), Vector3(1, 1, 3));
        else EXPECT_EQ(body->velocity(), Vector3(3, 3, 9)) << c.tag;
        destroyImmediate(&other);
    }
}

TEST_F(ShootTest, GoalEventEndsTheTurn) {
    GoalDetermine::EventFinishShoot(true, Area::Normal);
    EXPECT_FALSE(shoot->_isShooting);
    EXPECT_FALSE(shoot->_canControlBall);
}

TEST_F(ShootTest, ABallTwentyTwoMetresOutReachesTheLineAtTheForwardSpeed) {
    const float expected = 22 / shoot->_zVelocity;
    const Vector3 from = ballOnScreen();
    swipe(from, {0, 12, 0}, 8);
    ASSERT_TRUE(shoot->_isShoot);
    const float afterKick = flyToGoalLine();
    ASSERT_GT(afterKick, 0);
    // The swipe frames after the kick count as flight too: the ball left on the seventh move.
    EXPECT_NEAR(afterKick + 3.0f / 60, expected, 0.06f) << "after kick " << afterKick << " expected " << expected;
}

TEST_F(ShootTest, AnOverHitSwipeClearsTheBarAndAfterTouchBendsTheBall) {
    // Straight, gentle shot.
    Vector3 from = ballOnScreen();
    swipe(from, {0, 10, 0}, 9);
    Vector3 straight;
    ASSERT_GT(flyToGoalLine(&straight), 0);
    EXPECT_LT(straight.y, 2.44f);

    // The same kick with the finger carried on far up the screen: gravity cannot bring it down in time.
    shoot->reset(0, -22);
    world.step(1.0f / 60);
    from = ballOnScreen();
    swipe(from, {0, 25, 0}, 20);
    Vector3 high;
    ASSERT_GT(flyToGoalLine(&high), 0);
    EXPECT_GT(high.y, 2.44f + 0.11f);

    // The same kick bent right by the finger after the kick.
    shoot->reset(0, -22);
    world.step(1.0f / 60);
    from = ballOnScreen();
    InputEvents::touch(0, TouchPhase::Began, from.x, from.y);
    world.step(1.0f / 60);
    Vector3 p = from;
    for (int i = 0; i < 9; ++i) {
        p += Vector3(0, 10, 0);
        InputEvents::touch(0, TouchPhase::Moved, p.x, p.y);
        world.step(1.0f / 60);
    }
    for (int i = 0; i < 10; ++i) {
        p += Vector3(25, 0, 0);
        InputEvents::touch(0, TouchPhase::Moved, p.x, p.y);
        world.step(1.0f / 60);
    }
    InputEvents::touch(0, TouchPhase::Ended, p.x, p.y);
    Vector3 bent;
    ASSERT_GT(flyToGoalLine(&bent), 0);
    EXPECT_GT(bent.x - straight.x, 1.0f);
}

}  // namespace dd::test
