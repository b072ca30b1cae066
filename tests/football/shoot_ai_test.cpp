// The AI shooter: path end points by side and difficulty, heights from the table, curve
// limits and curve level, the path's shape, and steering the ball along it.
#include "mechanics_fixture.h"

namespace dd::test {

namespace {

// Exercises the computer shooter on a ball that carries ShootAI in place of the plain shot
// component. createPath draws a random path and leaves its results in lastEndPoint, lastMidHeight
// and the two curve limits, which the tests read straight after the call. Because of the random
// draws, many tests repeat it 30 or 40 times and check ranges, not single values. The last test
// goes through shoot(), which builds a path and then steers the ball along it frame by frame.
class ShootAITest : public MechanicsTest {
protected:
    void SetUp() override {
        pitch(true, 5);
        world.step(1.0f / 60);
        // The shared instance is read after one frame has run; if it is empty the fatal check
        // stops the test before ai is used.
        ai = Ref<ShootAI>(ShootAI::shareAI.get());
        ASSERT_TRUE(ai);
    }
    Ref<ShootAI> ai;
};

struct EndCase {
    const char* name;
    Direction dir;
    float difficulty;
    // Range of the end point's x in metres. For Direction::Both the mirrored range on the left is
    // accepted too.
    float xMin, xMax;
};

class ShootAIEndTest : public ShootAITest, public ::testing::WithParamInterface<EndCase> {};

}  // namespace

TEST_P(ShootAIEndTest, EndPointBySideAndDifficulty) {
    const EndCase c = GetParam();
    const Vector3 ball(0, 0.16f, -16.5f);
    // The ball lies straight in front of the goal at z = -16.5, so its distance is 16.5 and this
    // is the row createPath should be using.
    const DataShootAI row = ai->heightRowFor(16.5f);
    for (int i = 0; i < 40; ++i) {
        ai->createPath(c.dir, 0, c.difficulty, ball);
        const Vector3 e = ai->lastEndPoint;
        // For BothHard both 3.4 and -3.4 pass, while for RightHard -3.4 fails because the mirrored
        // half requires Direction::Both.
        const bool inside = (e.x >= c.xMin && e.x <= c.xMax) || (e.x >= -c.xMax && e.x <= -c.xMin && c.dir == Direction::Both);
        EXPECT_TRUE(inside) << c.name << " x " << e.x;
        if (c.dir == Direction::Right) EXPECT_GE(e.x, 0);
        if (c.dir == Direction::Left) EXPECT_LE(e.x, 0);
        EXPECT_EQ(e.z, 0);
        // Without a wall component the table heights hold: apex in [min, max], end by the apex.
        EXPECT_GE(ai->lastMidHeight, row._yMid_Min - 1e-4f);
        EXPECT_LE(ai->lastMidHeight, row._yMid_Max + 1e-4f);
        EXPECT_GE(e.y, 0.145f - 1e-4f);
        EXPECT_LE(e.y, 2.4f + 1e-4f);
    }
}

// Difficulty 0 allows the whole half of the goal, difficulty 1 just the outer 15 cm from 3.3 to
// 3.45. With the ball's radius of 0.11 m the widest end point reaches 3.56, still inside the post
// line at 3.66.
INSTANTIATE_TEST_SUITE_P(Table, ShootAIEndTest,
                         ::testing::Values(EndCase{"RightEasy", Direction::Right, 0, 0, 3.45f},
                                           EndCase{"LeftEasy", Direction::Left, 0, -3.45f, 0},
                                           EndCase{"RightHard", Direction::Right, 1, 3.3f, 3.45f},
                                           EndCase{"LeftHard", Direction::Left, 1, -3.45f, -3.3f},
                                           EndCase{"BothHard", Direction::Both, 1, 3.3f, 3.45f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShootAITest, BothSidesAreDrawn) {
    int left = 0, right = 0;
    for (int i = 0; i < 40; ++i) {
        ai->createPath(Direction::Both, 0.5f, 0.5f, {3, 0.16f, -20});
        (ai->lastEndPoint.x < 0 ? left : right)++;
    }
    // The demand is loose on purpose of randomness: more than 5 of 40 draws per side shows that
    // both sides occur without asking for an even split.
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
}

TEST_F(ShootAITest, HeightRowsBlendBetweenDistances) {
    const DataShootAI a = ai->heightRowFor(16.5f);
    EXPECT_FLOAT_EQ(a._yMid_Min, 2.6f);
    const DataShootAI mid = ai->heightRowFor(17.75f);  // halfway between 16.5 and 19
    // The rows at 16.5 and 19 hold 2.6 and 2.8, so the halfway point gives 2.7.
    EXPECT_NEAR(mid._yMid_Min, 2.7f, 1e-4f);
    EXPECT_NEAR(mid._yEnd_Max_When_Mid_Max, (0.76f + 1.5f) / 2, 1e-4f);
    // Distances outside the table take the nearest end row and are not extrapolated: 10 gives the
    // first row's 2.6 and 50 the last row's 3.2.
    EXPECT_FLOAT_EQ(ai->heightRowFor(10)._yMid_Min, 2.6f);
    EXPECT_FLOAT_EQ(ai->heightRowFor(50)._yMid_Min, 3.2f);
    for (const DataShootAI& r : ai->dataShootAI) {
        EXPECT_FLOAT_EQ(r._yMid_Max, 4.3f);
        EXPECT_FLOAT_EQ(r._yEnd_Min_When_Mid_Max, 0.145f);
    }
}

TEST_F(ShootAITest, CurveLimitsAndCurveLevel) {
    float offset = 0;
    Connection c = ShootAI::EventChangeCurveRange.connect([&](float v) { offset = v; });
    for (int i = 0; i < 30; ++i) {
        // The second argument is the curve level. At 1 the offset has to lie between 3.325 and 3.5
        // on either side; at 0, below, it may fall anywhere between the limits.
        ai->createPath(Direction::Right, 1, 0.5f, {0, 0.16f, -33});
        EXPECT_FLOAT_EQ(ai->_maxLeft, -3.5f);
        EXPECT_FLOAT_EQ(ai->_maxRight, 3.5f);
        // Curve level 1: the outer 5 % of either limit.
        EXPECT_TRUE((offset >= 0.95f * 3.5f - 1e-4f && offset <= 3.5f) || (offset <= -0.95f * 3.5f + 1e-4f && offset >= -3.5f))
            << offset;
        ai->createPath(Direction::Right, 0, 0.5f, {0, 0.16f, -33});
        EXPECT_GE(offset, -3.5f);
        EXPECT_LE(offset, 3.5f);
    }
    // Near the goal the limit on the end point's side narrows towards the curve width.
    ai->_animationCurve = AnimationCurve::constant(0);
    // This comes last because the replaced curve stays on the component and would change the
    // limits checked in the loop. Difficulty 1 puts the end point far right, so the right limit
    // shrinks while the left keeps its full 3.5.
    ai->createPath(Direction::Right, 0, 1, {0, 0.16f, -16.5f});
    EXPECT_LT(ai->_maxRight, 0.2f);
    EXPECT_FLOAT_EQ(ai->_maxLeft, -3.5f);
}

TEST_F(ShootAITest, WithoutAWallTurnTheEndHeightIsFree) {
    GameObject& w = GameObject::create("Wall");
    // A wall component that has had no turn prepared switches off the table heights. The end may
    // then be as high as 2.8, above the 2.44 bar, and the apex as low as 0.145.
    w.addComponent<Wall>();
    for (int i = 0; i < 40; ++i) {
        ai->createPath(Direction::Left, 0, 0, {0, 0.16f, -30});
        EXPECT_GE(ai->lastEndPoint.y, 0.145f);
        EXPECT_LE(ai->lastEndPoint.y, 2.8f);
        EXPECT_GE(ai->lastMidHeight, 0.145f);
        EXPECT_LE(ai->lastMidHeight, 4.3f);
    }
}

TEST_F(ShootAITest, PathRunsFromThreeMetresOutToNextToTheBall) {
    const Vector3 ball(2, 0.16f, -24);
    const List<Vector3> path = ai->createPath(Direction::Right, 0.4f, 0.4f, ball);
    ASSERT_GE(path.count(), 3);
    // The path is stored from the goal outwards: index 0 is 3 m in front of the line and the last
    // index is nearest the ball. The points after the first lie beyond the control limit of 5 m.
    EXPECT_NEAR(path[0].z, -3, 1e-3f);
    for (int i = 1; i < path.count(); ++i) {
        EXPECT_LT(path[i].z, -ai->_ballControlLimit);
        EXPECT_LT(path[i].z, path[i - 1].z) << "ordered from the goal end towards the ball";
    }
    EXPECT_GT(path.back().z, ball.z) << "the ball's own position is dropped";
    // This path ends at z = -2, so -3 is never reached and the zero vector stands for "not found".
    EXPECT_EQ(ShootAI::findPointInPathAtZ(Ease::Linear, List<Vector3>{{0, 0, 0}, {0, 1, -1}, {0, 0, -2}}, 10, -3),
              Vector3::zero())
        << "no sample beyond the z asked for";
    const Vector3 p = ShootAI::findPointInPathAtZ(Ease::Linear, List<Vector3>{{0, 0, 0}, {0, 0, -5}, {0, 0, -10}}, 10, -3);
    EXPECT_NEAR(p.z, -3, 1e-4f);
}

TEST_F(ShootAITest, ShootSteersTheBallAlongThePathIntoTheGoal) {
    ai->willBeShootByUser = false;
    ai->reset(0, -22);
    world.step(1.0f / 60);
    int kicks = 0;
    Connection k = Shoot::EventShoot.connect([&] { ++kicks; });
    ai->shoot(Direction::Right, 0.5f, 0.5f);
    EXPECT_EQ(kicks, 1);
    EXPECT_TRUE(ai->_isShootByAI);
    // Steering starts at the last index, the point nearest the ball, and works down towards the
    // goal.
    EXPECT_EQ(ai->_index, ai->_ballPath.count() - 1);
    ASSERT_TRUE(ai->_multiSelection);
    EXPECT_EQ(ai->_multiSelection->_gos.count(), ai->_ballPath.count());
    EXPECT_EQ(ai->_multiSelection->count, ai->_ballPath.count());
    const Vector3 end = ai->lastEndPoint;
    Vector3 at;
    // The limit of 240 frames is 4 s, so a ball that never arrives fails the check below and does
    // not hang the test.
    for (int i = 0; i < 240; ++i) {
        world.step(1.0f / 60);
        at = ai->transform().position();
        if (at.z >= 0) break;
    }
    EXPECT_GE(at.z, 0);
    // The tolerance is wide because the path stops 3 m short of the line and the ball is unsteered
    // from there. The sampled position can also be up to a frame's travel past the line.
    EXPECT_NEAR(at.x, end.x, 0.6f);
    EXPECT_NEAR(at.y, end.y, 0.6f);
    EXPECT_FALSE(ai->_isShootByAI) << "the path runs out before the line";
    // A new turn forgets the computer shot; the next shot replaces the markers.
    ai->reset(0, -22);
    EXPECT_FALSE(ai->_isShootByAI);
    ai->shoot(Direction::Left, 0, 0);
    // A frame passes so that the first shot's markers can go; a count equal to the new path's
    // length shows that none were left behind.
    world.step(1.0f / 60);
    int markers = 0;
    for (auto& o : world.objects())
        if (o->name() == "PathPoint" && !o->destroyPending()) ++markers;
    EXPECT_EQ(markers, ai->_ballPath.count());
}

}  // namespace dd::test
