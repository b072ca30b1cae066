/*
 * Pins down the numeric behaviour of the math library, from scalar helpers up through vectors,
 * quaternions and matrices to shapes and colours. The tests share no fixture: many walk a local
 * table of inputs and expected answers, while the damping tests carry position and velocity from
 * frame to frame. Together they fix the conventions other code leans on: angles in degrees, +z as
 * forward, up cross forward giving right, and the product a * b applying b first. Closeness is
 * judged in three ways, by gtest's float checks, by near3 with a stated tolerance, and by the
 * types' own approximate ==. An EXPECT_EQ on vectors or quaternions is therefore not a bitwise
 * check.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <vector>

namespace dd {
namespace {

// Component-wise closeness with a tolerance loose enough for chained trig in float.
::testing::AssertionResult near3(Vector3 a, Vector3 b, float tol = 1e-4f) {
    // The tolerance is absolute and applies to each axis, so it does not grow with the size of the
    // coordinates. A NaN component makes its comparison false and so fails the check.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    // Returning the text with the result lets EXPECT_TRUE print both vectors; a plain bool would
    // report only that the check was false.
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// ---- mathf ----

TEST(Mathf, ApproximatelyUsesRelativeToleranceWithTinyFloor) {
    struct Case { float a, b; bool expected; };
    // A gap of 1e-5 fails near 1 while a gap of 0.5 passes near a million, so the allowance must
    // scale with the operands. The row with -1 and 1 catches a version that compares magnitudes
    // and forgets the sign.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 5e-7f, true},
        {1.0f, 1.00001f, false},
        {1000000.0f, 1000000.5f, true},   // relative: 1e-6 of a million is 1
        {1000000.0f, 1000002.0f, false},
        {0.0f, 0.0f, true},
        {0.0f, 1e-44f, true},             // within eight denormals of zero
        {0.0f, 1e-30f, false},
        {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(mathf::approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(Mathf, AngleHelpersTakeTheShorterArc) {
    struct Case { float a, b, expectedDelta; };
    // The expected delta is b - a brought into (-180, 180]. For 350 to 10 that is -340 + 360 = 20,
    // and for 0 to 190 it is 190 - 360 = -170. Exactly half a turn stays +180, and whole extra
    // turns such as 720 drop out.
    const std::vector<Case> cases = {
        {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, 190.0f, -170.0f}, {720.0f, 30.0f, 30.0f}, {-30.0f, 30.0f, 60.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(mathf::deltaAngle(c.a, c.b), c.expectedDelta, 1e-4f) << c.a << "->" << c.b;

    // lerpAngle goes through 0/360 rather than back across 180.
    EXPECT_NEAR(mathf::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    // The result is the start plus a fraction of the short delta and is not wrapped: 350 + 0.25 *
    // 20 = 355, and the half-way point above is 360 rather than 0. A caller needing [0, 360) has
    // to wrap it.
    EXPECT_NEAR(mathf::lerpAngle(350.0f, 10.0f, 0.25f), 355.0f, 1e-4f);
    EXPECT_NEAR(mathf::lerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(mathf::lerpAngle(350.0f, 10.0f, 2.0f), 370.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(mathf::moveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The step of 50 is larger than the 20 degrees left, so the target comes back exactly as
    // passed in, 10, and not as the equivalent 370.
    EXPECT_NEAR(mathf::moveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-4f);
}

TEST(Mathf, ScalarInterpolationAndWrapping) {
    EXPECT_FLOAT_EQ(mathf::lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(mathf::lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(mathf::lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(mathf::lerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(mathf::inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // The raw fraction is (9 - 2) / (4 - 2) = 3.5, which is clamped to 1.
    EXPECT_FLOAT_EQ(mathf::inverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal end points would make the fraction 0 / 0; the answer is fixed at 0 so no NaN reaches
    // the caller.
    EXPECT_FLOAT_EQ(mathf::inverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(mathf::repeat(7.0f, 5.0f), 2.0f);
    // The result takes the sign of the length, unlike std::fmod, which would return -1 here.
    EXPECT_FLOAT_EQ(mathf::repeat(-1.0f, 5.0f), 4.0f);
    EXPECT_FLOAT_EQ(mathf::repeat(3.0f, 0.0f), 0.0f);  // no NaN from a zero length
    // The value climbs to the length and falls back, with a period of twice the length. With
    // length 2, an input of 3 is on the way down at 4 - 3 = 1, and 5 is on the next climb at 5 - 4
    // = 1.
    EXPECT_FLOAT_EQ(mathf::pingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(mathf::pingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(mathf::smoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The curve is 3t^2 - 2t^3, so t = 0.25 gives 0.15625 and a result of 1.5625, well below the
    // 2.5 of a straight line. The midpoint above cannot tell the two apart.
    EXPECT_FLOAT_EQ(mathf::smoothStep(0.0f, 10.0f, 0.25f), 10.0f * (3 * 0.0625f - 2 * 0.015625f));
    // Zero counts as positive, so a product with sign() keeps its magnitude even when the input is
    // zero.
    EXPECT_FLOAT_EQ(mathf::sign(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(mathf::sign(-0.5f), -1.0f);
    EXPECT_EQ(mathf::clamp(7, 0, 5), 5);
    EXPECT_FLOAT_EQ(mathf::clamp01(-2.0f), 0.0f);
}

TEST(Mathf, RoundingHalvesGoToEven) {
    struct Case { float v; int round, floor, ceil; };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The value 0.49999997 catches
    // rounding done as floor(v + 0.5): in float that sum becomes exactly 1. The negative rows
    // separate floor from truncation, since -0.4 floors to -1.
    const std::vector<Case> cases = {
        {2.5f, 2, 2, 3}, {3.5f, 4, 3, 4}, {-2.5f, -2, -3, -2}, {2.4f, 2, 2, 3},
        {2.6f, 3, 2, 3}, {-0.4f, 0, -1, 0}, {0.49999997f, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mathf::roundToInt(c.v), c.round) << c.v;
        EXPECT_EQ(mathf::floorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(mathf::ceilToInt(c.v), c.ceil) << c.v;
    }
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    struct Case { float from, to, step, expected; };
    // The step is a plain distance without direction, so moving from 10 to 0 by 3 subtracts it. A
    // step beyond the gap lands on the target itself.
    const std::vector<Case> cases = {
        {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, 10.0f, 30.0f, 10.0f}, {10.0f, 0.0f, 3.0f, 7.0f},
        {10.0f, 0.0f, 30.0f, 0.0f}, {5.0f, 5.0f, 1.0f, 5.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(mathf::moveTowards(c.from, c.to, c.step), c.expected);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case { float from, to, startVelocity, smoothTime, maxSpeed, dt; };
    // An infinite maxSpeed switches the cap off. The fourth row uses a frame fifty times the
    // smooth time, where a naive integration step would blow up. In the fifth, a speed of 100
    // would cover about 1.67 units in one frame against a gap of 1.
    const std::vector<Case> cases = {
        {0.0f, 10.0f, 0.0f, 0.3f, mathf::Infinity, 1.0f / 60.0f},
        {10.0f, -5.0f, 0.0f, 0.1f, mathf::Infinity, 1.0f / 30.0f},
        {0.0f, 10.0f, 0.0f, 0.5f, 4.0f, 1.0f / 60.0f},        // speed-capped
        {0.0f, 1.0f, 0.0f, 0.01f, mathf::Infinity, 0.5f},     // huge frame against a tiny smooth time
        {0.0f, 1.0f, 100.0f, 0.3f, mathf::Infinity, 1.0f / 60.0f},  // arriving fast: the spring alone would swing past
        {0.0f, -1.0f, -100.0f, 0.3f, mathf::Infinity, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        // smoothDamp reads and updates v by reference, so the same variable must be passed on each
        // frame. Starting it afresh for each case keeps one case's motion out of the next.
        float v = c.startVelocity, x = c.from;
        // Multiplying by the direction lets one pair of inequalities serve both ways of travel.
        // Going from 10 to -5, dir is -1, so at x = -4 the first check sees (-4 + 5) * -1 = -1,
        // still short of the target.
        const float dir = mathf::sign(c.to - c.from);
        for (int i = 0; i < 2000; ++i) {
            float prev = x;
            x = mathf::smoothDamp(x, c.to, v, c.smoothTime, c.maxSpeed, c.dt);
            // There is no tolerance here: once the value arrives it must sit exactly on the target
            // or short of it. ASSERT stops at the first bad frame instead of reporting up to 2000
            // follow-on failures.
            ASSERT_LE((x - c.to) * dir, 0.0f) << "overshot at step " << i;
            ASSERT_GE((x - prev) * dir, 0.0f) << "moved backwards at step " << i;
            if (c.maxSpeed != mathf::Infinity) {
                // With a cap of 4 at 60 frames a second, a step may be at most about 0.0667. The
                // small factor and the added 1e-5 absorb float rounding in the subtraction.
                ASSERT_LE(std::fabs(x - prev), c.maxSpeed * c.dt * 1.001f + 1e-5f);
            }
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
}

TEST(Mathf, SmoothDampIgnoresZeroDeltaTime) {
    float v = 2.0f;
    // A frame of zero length must return the current value and leave the velocity alone, so motion
    // picks up unchanged when time runs again.
    EXPECT_FLOAT_EQ(mathf::smoothDamp(1.0f, 5.0f, v, 0.3f, mathf::Infinity, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(v, 2.0f);
    Vector3 vv{1.0f, 0.0f, 0.0f};
    EXPECT_EQ(Vector3::smoothDamp(Vector3::zero(), Vector3::one(), vv, 0.3f, mathf::Infinity, 0.0f), Vector3::zero());
    // A velocity derived as distance over time would be 0 / 0 here, and a NaN stored in it would
    // spoil the frames after this one.
    EXPECT_FALSE(std::isnan(vv.x));
}

// ---- vectors ----

TEST(Vector3Test, ArithmeticAndEquality) {
    Vector3 a{1, 2, 3}, b{4, 5, 6};
    EXPECT_EQ(a + b, (Vector3{5, 7, 9}));
    EXPECT_EQ(b - a, (Vector3{3, 3, 3}));
    EXPECT_EQ(-a, (Vector3{-1, -2, -3}));
    EXPECT_EQ(a * 2.0f, (Vector3{2, 4, 6}));
    EXPECT_EQ(2.0f * a, (Vector3{2, 4, 6}));
    EXPECT_EQ(b / 2.0f, (Vector3{2, 2.5f, 3}));
    // The compound operators run in a chain that ends where b is: {1, 2, 3} becomes {5, 7, 9}, {4,
    // 5, 6}, {12, 15, 18} and then {4, 5, 6} again.
    Vector3 c = a;
    c += b;
    c -= a;
    c *= 3.0f;
    c /= 3.0f;
    EXPECT_EQ(c, b);
    EXPECT_TRUE(a == a + Vector3(1e-6f, 0, 0));   // float noise is still equal
    // The cut-off of == lies between 1e-6 and 1e-4, so it is unfit for detecting very small
    // movements, and the vector EXPECT_EQ checks in these tests carry the same slack.
    EXPECT_TRUE(a != a + Vector3(1e-4f, 0, 0));
    EXPECT_FLOAT_EQ(Vector3::dot(a, b), 32.0f);
    // The order of the operands matters, as swapping them negates the result. This pair and the
    // next fix how right, up and forward relate, which the rotation tests rely on.
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::scale(a, b), (Vector3{4, 10, 18}));
    EXPECT_EQ(Vector3::min(a, Vector3{0, 5, 3}), (Vector3{0, 2, 3}));
    EXPECT_EQ(Vector3::max(a, Vector3{0, 5, 3}), (Vector3{1, 5, 3}));
}

TEST(Vector3Test, LengthAndNormalisation) {
    Vector3 v{3, 0, 4};
    EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(v.sqrMagnitude(), 25.0f);
    EXPECT_EQ(v.normalized(), (Vector3{0.6f, 0, 0.8f}));
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    // A length of 1e-7 is treated as no direction at all and gives zero rather than a unit x. Code
    // using normalized() must therefore be ready for a zero vector.
    EXPECT_EQ((Vector3{1e-7f, 0, 0}).normalized(), Vector3::zero());
    v.normalize();
    EXPECT_FLOAT_EQ(v.magnitude(), 1.0f);
    EXPECT_EQ(Vector3::clampMagnitude(Vector3{0, 0, 10}, 2.0f), (Vector3{0, 0, 2}));
    // Clamping only shortens: a vector already inside the limit comes back at its own length and
    // is not stretched to 2.
    EXPECT_EQ(Vector3::clampMagnitude(Vector3{0, 0, 1}, 2.0f), (Vector3{0, 0, 1}));
    EXPECT_FLOAT_EQ(Vector3::distance(Vector3::zero(), Vector3{0, 3, 4}), 5.0f);
}

TEST(Vector3Test, IndexingIsChecked) {
    Vector3 v{1, 2, 3};
    EXPECT_FLOAT_EQ(v[0] + v[1] + v[2], 6.0f);
    v[2] = 9.0f;
    EXPECT_FLOAT_EQ(v.z, 9.0f);
    // The index is signed and checked at both ends, so one past the last component and -1 both
    // throw instead of touching neighbouring memory.
    EXPECT_THROW(v[3], IndexOutOfRangeError);
    EXPECT_THROW(v[-1], IndexOutOfRangeError);
    // The vector is const, so this goes through the read-only form of the index operator, which
    // has to be checked too.
    const Vector2 w{1, 2};
    EXPECT_THROW(w[2], IndexOutOfRangeError);
    Quaternion q;
    EXPECT_THROW(q[4], IndexOutOfRangeError);
    Matrix4x4 m;
    EXPECT_THROW(m.at(4, 0), IndexOutOfRangeError);
    EXPECT_THROW(m.getColumn(-1), IndexOutOfRangeError);
}

TEST(Vector3Test, Angles) {
    struct Case { Vector3 from, to, axis; float unsignedDeg, signedDeg; };
    // The inputs need not be unit length, as {1, 0, 1} and the tripled forward show. For opposite
    // vectors the cross product is zero and gives no sign, so +180 is the agreed answer. A zero
    // vector yields 0 rather than NaN.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90.0f, 90.0f},   // yaw right is positive
        {Vector3::forward(), Vector3::left(), Vector3::up(), 90.0f, -90.0f},
        {Vector3::forward(), Vector3::back(), Vector3::up(), 180.0f, 180.0f},
        {Vector3::forward(), Vector3{1, 0, 1}, Vector3::up(), 45.0f, 45.0f},
        {Vector3::forward(), Vector3::down(), Vector3::right(), 90.0f, 90.0f},  // pitch down is positive
        {Vector3::forward(), Vector3::forward() * 3.0f, Vector3::up(), 0.0f, 0.0f},
        {Vector3::zero(), Vector3::forward(), Vector3::up(), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::angle(c.from, c.to), c.unsignedDeg, 1e-3f);
        EXPECT_NEAR(Vector3::signedAngle(c.from, c.to, c.axis), c.signedDeg, 1e-3f);
    }
    // The cosine of this angle is about 1 - 5e-7, only a few float steps from 1, so an arccosine
    // of a float dot product would miss by more than the 1e-4 allowed. The expected value is 0.001
    // radians in degrees.
    EXPECT_NEAR(Vector3::angle(Vector3::forward(), Vector3{0.001f, 0, 1}), 0.0572958f, 1e-4f);
}

TEST(Vector3Test, ProjectionReflectionInterpolation) {
    // The length of the axis cancels out: the dot product is 8, the squared length 4, and 2 * {0,
    // 2, 0} gives {0, 4, 0}. With a zero axis that division has no answer, so the next line
    // expects zero.
    EXPECT_EQ(Vector3::project(Vector3{3, 4, 5}, Vector3{0, 2, 0}), (Vector3{0, 4, 0}));
    EXPECT_EQ(Vector3::project(Vector3{3, 4, 5}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::projectOnPlane(Vector3{3, 4, 5}, Vector3::up()), (Vector3{3, 0, 5}));
    // The part along the normal is taken away twice: the dot product is -1, so {1, -1, 0} + 2 *
    // {0, 1, 0} = {1, 1, 0}.
    EXPECT_EQ(Vector3::reflect(Vector3{1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector3::lerp(Vector3::zero(), Vector3{10, 0, 0}, 0.3f), (Vector3{3, 0, 0}));
    EXPECT_EQ(Vector3::lerp(Vector3::zero(), Vector3{10, 0, 0}, 3.0f), (Vector3{10, 0, 0}));
    EXPECT_EQ(Vector3::lerpUnclamped(Vector3::zero(), Vector3{10, 0, 0}, -1.0f), (Vector3{-10, 0, 0}));
}

TEST(Vector3Test, MoveTowardsNeverOvershoots) {
    struct Case { Vector3 from, to; float step; Vector3 expected; };
    // In the third row the distance is exactly the step, 5, and the result must be the target. In
    // the last row the distance is zero, so a direction found by dividing by it would be NaN.
    const std::vector<Case> cases = {
        {Vector3::zero(), Vector3{0, 0, 10}, 4.0f, Vector3{0, 0, 4}},
        {Vector3::zero(), Vector3{0, 0, 10}, 40.0f, Vector3{0, 0, 10}},
        {Vector3{3, 4, 0}, Vector3::zero(), 5.0f, Vector3::zero()},
        {Vector3{1, 1, 1}, Vector3{1, 1, 1}, 1.0f, Vector3{1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(near3(Vector3::moveTowards(c.from, c.to, c.step), c.expected));
}

TEST(Vector3Test, SmoothDampConvergesWithoutOvershoot) {
    const Vector3 target{5, -2, 8};
    Vector3 pos{-3, 4, 0};
    // The direction is taken once, before pos changes, so it stays a fixed reference for the whole
    // run.
    const Vector3 toTarget = target - pos;
    // At 60 frames a second this velocity alone would cross a third of the starting gap in the
    // first frame.
    Vector3 vel = toTarget * 20.0f;  // already rushing at the target
    for (int i = 0; i < 600; ++i) {
        pos = Vector3::smoothDamp(pos, target, vel, 0.25f, mathf::Infinity, 1.0f / 60.0f);
        // A dot product of at least zero means pos has not crossed the plane through the target at
        // right angles to the first approach. Sideways drift would not trip this check.
        ASSERT_GE(Vector3::dot(target - pos, toTarget), 0.0f) << "passed the target at step " << i;
    }
    EXPECT_TRUE(near3(pos, target, 1e-3f));

    // A speed cap limits each frame's step.
    Vector3 p2, v2;
    // The start is the origin, so the length of next is the length of the step. It may be at most
    // 2 * 0.1 = 0.2, although the target is 100 away.
    Vector3 next = Vector3::smoothDamp(p2, Vector3{100, 0, 0}, v2, 1.0f, 2.0f, 0.1f);
    EXPECT_LE(next.magnitude(), 2.0f * 0.1f + 1e-4f);
}

TEST(Vector2Test, ConversionsAndAngles) {
    Vector3 v3 = Vector2{1, 2};
    EXPECT_EQ(v3, (Vector3{1, 2, 0}));
    // The conversion is implicit in both directions and drops z without notice, so a Vector3 that
    // passes through a Vector2 comes back with z = 0.
    Vector2 v2 = Vector3{4, 5, 6};
    EXPECT_EQ(v2, (Vector2{4, 5}));
    EXPECT_NEAR(Vector2::angle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    // No axis is passed in 2D: turning from right to up, which is counterclockwise with y upwards,
    // counts as positive.
    EXPECT_NEAR(Vector2::signedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::signedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Vector2::distance(Vector2::zero(), Vector2{3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::dot(Vector2{1, 2}, Vector2{3, 4}), 11.0f);
    EXPECT_EQ(Vector2::moveTowards(Vector2::zero(), Vector2{0, 10}, 3.0f), (Vector2{0, 3}));
    EXPECT_EQ(Vector2::moveTowards(Vector2::zero(), Vector2{0, 10}, 30.0f), (Vector2{0, 10}));
    EXPECT_EQ(Vector2::lerp(Vector2::zero(), Vector2{2, 2}, 0.5f), Vector2::one());
    EXPECT_EQ((Vector2{0, 0.5f}).normalized(), Vector2::up());
}

// ---- quaternions ----

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case { Vector3 euler, in, out; };
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},   // yaw right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},    // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},        // roll
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        // Z first: right rolls to up; X 90 then tips up to forward; Y 90 yaws forward to right.
        // Any other order gives a different answer for this input.
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        // Z first: up rolls to left; X leaves left alone; Y 90 yaws left to forward.
        {{90, 90, 90}, Vector3::up(), Vector3::forward()},
        // Pitch before yaw: forward tips down and yaw leaves down alone (yaw first gives right).
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::euler(c.euler);
        EXPECT_TRUE(near3(q * c.in, c.out)) << "euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
        // Same thing spelled as the explicit product.
        Quaternion product = Quaternion::angleAxis(c.euler.y, Vector3::up()) *
                             Quaternion::angleAxis(c.euler.x, Vector3::right()) *
                             Quaternion::angleAxis(c.euler.z, Vector3::forward());
        // Read from the right, the product applies roll, then pitch, then yaw. Quaternion equality
        // ignores overall sign, so the two ways of building the rotation may differ by a factor of
        // -1.
        EXPECT_EQ(q, product);
    }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so many triples describe one
    // rotation. A pitch of 170 also has a second reading: {170, 10, 10} is the same rotation as
    // {10, 190, 190}. For such rows only the rotation can be compared.
    const std::vector<Vector3> cases = {
        {0, 0, 0},   {10, 20, 30}, {-10, -20, -30}, {45, 0, 0},     {0, 270, 0},  {80, 350, 10},
        {30, 200, 300}, {89, 45, 0}, {90, 30, 0}, {-90, 120, 0}, {0, 0, 180}, {170, 10, 10},
    };
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::euler(e);
        const Vector3 back = q.eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            // The upper bound is strict. A tiny negative angle plus 360 rounds to exactly 360 in
            // float, and that has to come back as 0.
            EXPECT_LT(a, 360.0f);
        }
        EXPECT_EQ(Quaternion::euler(back), q) << e.x << ", " << e.y << ", " << e.z;
        // Pitch inside (-90, 90) comes back as the same three angles.
        if (std::fabs(e.x) < 89.5f) {
            // The comparison goes through deltaAngle because a pitch of -10 comes back as 350,
            // which is the same angle but 360 away as a number.
            EXPECT_NEAR(mathf::deltaAngle(back.x, e.x), 0.0f, 1e-2f);
            EXPECT_NEAR(mathf::deltaAngle(back.y, e.y), 0.0f, 1e-2f);
            EXPECT_NEAR(mathf::deltaAngle(back.z, e.z), 0.0f, 1e-2f);
        }
    }
    EXPECT_EQ(Quaternion::identity().eulerAngles(), Vector3::zero());
    // Negative angles wrap into [0, 360).
    EXPECT_TRUE(near3(Quaternion::euler(0, -90, 0).eulerAngles(), Vector3{0, 270, 0}, 1e-3f));
}

TEST(QuaternionTest, LookRotation) {
    struct Case { Vector3 forward, up; };
    // The forward vectors are not all unit length, and the up vectors need not be at right angles
    // to them. In the last two rows up is parallel to forward and gives no hint about roll, so any
    // roll that keeps the axes perpendicular passes.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::up()}, {Vector3::right(), Vector3::up()}, {Vector3{1, 1, 1}, Vector3::up()},
        {Vector3{0, -1, 0.2f}, Vector3::up()}, {Vector3::back(), Vector3{1, 1, 0}}, {Vector3::up(), Vector3::up()},
        {Vector3::down(), Vector3::up()},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
        EXPECT_TRUE(near3(q * Vector3::forward(), c.forward.normalized()));
        const Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::dot(up, c.forward.normalized()), 0.0f, 1e-4f);
        // The local up leans towards the requested one whenever that is possible.
        Vector3 wanted = Vector3::projectOnPlane(c.up, c.forward);
        // When up is parallel to forward its projection vanishes, and normalising it would give no
        // direction to compare with.
        if (wanted.sqrMagnitude() > 1e-6f) {
            EXPECT_TRUE(near3(up, wanted.normalized()));
        // A proper rotation: right = up x forward, not mirrored.
        }
        EXPECT_TRUE(near3(q * Vector3::right(), Vector3::cross(up, q * Vector3::forward())));
    }
    EXPECT_EQ(Quaternion::lookRotation(Vector3::right()), Quaternion::euler(0, 90, 0));
    // A zero forward names no direction, so the result falls back to no rotation instead of a
    // quaternion of NaNs.
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, SlerpLerpAndAngles) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::euler(0, 90, 0);
    EXPECT_EQ(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));
    EXPECT_EQ(Quaternion::slerp(a, b, 0.0f), a);
    EXPECT_EQ(Quaternion::slerp(a, b, 1.0f), b);
    EXPECT_EQ(Quaternion::slerp(a, b, 2.0f), b);  // clamped
    // Without the clamp, t = 2 carries on along the same arc to twice the 90 degree turn.
    EXPECT_EQ(Quaternion::slerpUnclamped(a, b, 2.0f), Quaternion::euler(0, 180, 0));
    EXPECT_EQ(Quaternion::lerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));  // halfway is exact for nlerp too
    // The shorter way round: -q is the same rotation as q.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // The dot product of a and negB is negative, so one end has to be negated before blending.
    // Otherwise the path would run 270 degrees the other way and its midpoint would be a yaw of
    // -135.
    EXPECT_EQ(Quaternion::slerp(a, negB, 0.5f), Quaternion::euler(0, 45, 0));
    EXPECT_NEAR(Quaternion::angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(a, negB), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(b, b), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::euler(0.5f, 0, 0)), 0.5f, 1e-3f);
    // Slerp keeps a constant angular speed: a quarter of the way is a quarter of the angle.
    const Quaternion c = Quaternion::euler(30, 120, 10);
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::slerp(a, c, 0.25f)), 0.25f * Quaternion::angle(a, c), 1e-2f);
}

TEST(QuaternionTest, InverseAndComposition) {
    const std::vector<Vector3> cases = {{10, 20, 30}, {0, 90, 0}, {-45, 170, 5}, {90, 0, 90}};
    const Vector3 v{0.3f, -2.0f, 5.0f};
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::euler(e);
        EXPECT_EQ(q * Quaternion::inverse(q), Quaternion::identity());
        EXPECT_EQ(Quaternion::inverse(q) * q, Quaternion::identity());
        EXPECT_TRUE(near3(Quaternion::inverse(q) * (q * v), v));
        // (a * b) * v is b first, then a.
        const Quaternion r = Quaternion::euler(0, 90, 0);
        EXPECT_TRUE(near3((r * q) * v, r * (q * v)));
    }
    // Not unit length: the inverse still undoes it exactly.
    const Quaternion big{1, 2, 3, 4};
    // The squared length is 1 + 4 + 9 + 16 = 30, so the conjugate alone would leave w at 30; the
    // inverse must also divide by that. The parts are checked one by one because == is too loose
    // for this.
    const Quaternion undo = big * Quaternion::inverse(big);
    EXPECT_NEAR(undo.w, 1.0f, 1e-6f);
    EXPECT_NEAR(Vector3(undo.x, undo.y, undo.z).magnitude(), 0.0f, 1e-6f);
}

TEST(QuaternionTest, AngleAxisAndFromTo) {
    struct Case { float deg; Vector3 axis; };
    // The angles stay between 0 and 180, where angle and axis come back as given. Beyond that, the
    // same rotation can also be read as a smaller angle about the opposite axis.
    const std::vector<Case> cases = {{90, Vector3::up()}, {30, Vector3{1, 1, 0}}, {170, Vector3{0.2f, -1, 3}}, {0, Vector3::up()}};
    for (const Case& c : cases) {
        float deg;
        Vector3 axis;
        Quaternion::angleAxis(c.deg, c.axis).toAngleAxis(deg, axis);
        EXPECT_NEAR(deg, c.deg, 1e-3f);
        // A rotation by nothing has no particular axis, so whichever one is reported is left
        // unchecked.
        if (c.deg != 0.0f) {
            EXPECT_TRUE(near3(axis, c.axis.normalized()));
        }
    }
    EXPECT_EQ(Quaternion::angleAxis(45, Vector3::zero()), Quaternion::identity());

    struct FromTo { Vector3 from, to; };
    // For opposite vectors the cross product is zero and any perpendicular axis gives a valid half
    // turn, so the checks look at where the vector lands and never at the axis. The last pair
    // differs only in length and needs no rotation.
    const std::vector<FromTo> pairs = {
        {Vector3::forward(), Vector3::right()}, {Vector3{1, 2, 3}, Vector3{-3, 0.5f, 1}},
        {Vector3::forward(), Vector3::back()}, {Vector3::right(), Vector3::left()}, {Vector3::up(), Vector3::up() * 5.0f},
    };
    for (const FromTo& p : pairs) {
        const Quaternion q = Quaternion::fromToRotation(p.from, p.to);
        EXPECT_TRUE(near3(q * p.from.normalized(), p.to.normalized()));
        // Equal angles show that the turn is the shortest one; an added twist about the target
        // direction would still map the vector correctly but would make this angle larger.
        EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(p.from, p.to), 1e-2f);
    }
}

TEST(QuaternionTest, RotateTowardsStopsAtTarget) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::euler(0, 90, 0);
    struct Case { float step, expectedAngleFromStart; };
    const std::vector<Case> cases = {{10, 10}, {45, 45}, {90, 90}, {500, 90}, {0, 0}};
    for (const Case& c : cases) {
        const Quaternion r = Quaternion::rotateTowards(from, to, c.step);
        EXPECT_NEAR(Quaternion::angle(from, r), c.expectedAngleFromStart, 1e-2f) << c.step;
        // The angles to both ends must add up to 90, as 10 and 80 do, which shows that the result
        // lies on the arc between them and has not drifted sideways.
        EXPECT_NEAR(Quaternion::angle(r, to), 90.0f - c.expectedAngleFromStart, 1e-2f) << c.step;
    }
    // Turning away never goes past the opposite orientation.
    EXPECT_NEAR(Quaternion::angle(Quaternion::rotateTowards(from, to, -500), to), 180.0f, 1e-2f);
}

TEST(QuaternionTest, EqualityIsApproximate) {
    const Quaternion q = Quaternion::euler(10, 20, 30);
    EXPECT_TRUE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    // Half of 0.01 degrees has a cosine that rounds to 1 in float, so the two count as equal,
    // while a full degree does not. Quaternion EXPECT_EQ checks can hide errors of the smaller
    // size.
    EXPECT_TRUE(q == Quaternion::euler(10.01f, 20, 30));
    EXPECT_FALSE(q == Quaternion::euler(11, 20, 30));
}

// ---- matrices ----

TEST(Matrix4x4Test, TrsMatchesRotatingScalingMoving) {
    const Vector3 pos{1, 2, 3};
    const Quaternion rot = Quaternion::euler(20, 45, -10);
    // The scale differs on each axis so that a swapped order of scaling and rotating shows up; an
    // even scale would hide it.
    const Vector3 scl{2, 3, 0.5f};
    const Matrix4x4 m = Matrix4x4::trs(pos, rot, scl);
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 7}};
    for (const Vector3& p : points) {
        const Vector3 expected = rot * Vector3::scale(p, scl) + pos;
        EXPECT_TRUE(near3(m.multiplyPoint3x4(p), expected));
        EXPECT_TRUE(near3(m.multiplyPoint(p), expected));
        // A vector is a direction or offset, so it gets scaled and rotated but not moved, and pos
        // is absent from the expected value.
        EXPECT_TRUE(near3(m.multiplyVector(p), rot * Vector3::scale(p, scl)));
        EXPECT_TRUE(near3(m.inverse().multiplyPoint(expected), p));
    }
    EXPECT_TRUE(near3(m.getPosition(), pos));
    EXPECT_TRUE(near3(m.lossyScale(), scl));
    EXPECT_EQ(m.rotation(), rot);
    EXPECT_EQ(Matrix4x4::translate(pos) * Matrix4x4::rotate(rot) * Matrix4x4::scale(scl), m);
}

TEST(Matrix4x4Test, InverseTransposeDeterminant) {
    const Matrix4x4 m = Matrix4x4::trs({1, -2, 3}, Quaternion::euler(10, 20, 30), {2, 2, 2});
    const Matrix4x4 i = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(i.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    // Rotation and translation leave volume alone, so the determinant is the product of the
    // scales, 2 * 2 * 2.
    EXPECT_NEAR(m.determinant(), 8.0f, 1e-4f);
    // A zero scale on y flattens space and cannot be undone. The caller gets the zero matrix
    // rather than an exception or infinities, and can test for it.
    EXPECT_EQ(Matrix4x4::scale({1, 0, 1}).inverse(), Matrix4x4::zero());  // singular
    Matrix4x4 t;
    // Each element holds its own index, so a misplaced one is visible: at(1, 2) is m[9] and holds
    // 9, while at(2, 1) is m[6] and holds 6.
    for (int k = 0; k < 16; ++k) t.m[k] = static_cast<float>(k);
    EXPECT_FLOAT_EQ(t.transpose().at(1, 2), t.at(2, 1));
    EXPECT_EQ(t.transpose().transpose(), t);
    EXPECT_FLOAT_EQ(t.at(1, 2), t.m[2 * 4 + 1]);  // column-major
}

TEST(Matrix4x4Test, ProjectionsMapNearAndFarToClipRange) {
    const Matrix4x4 p = Matrix4x4::perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
    // Depth runs from -1 at the near plane to 1 at the far plane, with visible points at positive
    // z. The result includes the division by w, without which the x and y edges below would not
    // land on 1.
    EXPECT_NEAR(p.multiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.multiplyPoint({0, 0, 100.0f}).z, 1.0f, 1e-4f);
    // Top of the view cone at distance d is d * tan(30deg).
    const float d = 10.0f;
    EXPECT_NEAR(p.multiplyPoint({0, d * std::tan(30.0f * mathf::Deg2Rad), d}).y, 1.0f, 1e-4f);
    // The 60 degrees are the vertical field of view. The horizontal edge is wider by the aspect
    // ratio, about 10.26 against 5.77 at this distance.
    EXPECT_NEAR(p.multiplyPoint({d * std::tan(30.0f * mathf::Deg2Rad) * 16.0f / 9.0f, 0, d}).x, 1.0f, 1e-4f);

    const Matrix4x4 o = Matrix4x4::ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(near3(o.multiplyPoint({-4, -2, 1}), Vector3{-1, -1, -1}));
    EXPECT_TRUE(near3(o.multiplyPoint({4, 2, 11}), Vector3{1, 1, 1}));
}

TEST(Matrix4x4Test, ViewPutsTargetOnPositiveZ) {
    const Vector3 eye{5, 3, -10};
    const Vector3 target{5, 3, 0};
    const Matrix4x4 v = Matrix4x4::lookAt(eye, target);
    // The target is 10 units in front of the eye and keeps a positive z; view space does not flip
    // the axis as the usual OpenGL camera does.
    EXPECT_TRUE(near3(v.multiplyPoint(target), Vector3{0, 0, 10}));
    EXPECT_TRUE(near3(v.multiplyPoint(eye + Vector3::right()), Vector3::right()));
    EXPECT_TRUE(near3(v.multiplyPoint(eye + Vector3::up()), Vector3::up()));
    const Quaternion rot = Quaternion::euler(15, 80, 0);
    const Matrix4x4 view = Matrix4x4::view(eye, rot);
    // The view matrix undoes the camera's placement, so a point built from a local offset of {1,
    // 2, 3} comes back as that offset.
    EXPECT_TRUE(near3(view.multiplyPoint(eye + rot * Vector3{1, 2, 3}), Vector3{1, 2, 3}));
}

// ---- shapes and colours ----

TEST(ShapesTest, RectContainsMinEdgeButNotMaxEdge) {
    // The last two values are a size, not a corner: xMax is 1 + 4 and yMax is 2 + 3.
    const Rect r{1, 2, 4, 3};
    EXPECT_FLOAT_EQ(r.xMax(), 5.0f);
    EXPECT_FLOAT_EQ(r.yMax(), 5.0f);
    EXPECT_EQ(r.center(), (Vector2{3, 3.5f}));
    struct Case { Vector2 p; bool inside; };
    // Leaving out the far edges means a point on the border between two adjoining rectangles
    // belongs to one of them only. The overlap test below agrees: a rectangle starting at x = 5
    // merely touches this one.
    const std::vector<Case> cases = {{{1, 2}, true}, {{3, 3}, true}, {{5, 3}, false}, {{3, 5}, false}, {{0.9f, 3}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    EXPECT_TRUE(r.overlaps(Rect{4, 4, 5, 5}));
    EXPECT_FALSE(r.overlaps(Rect{5, 2, 1, 1}));
}

TEST(ShapesTest, BoundsContainEncapsulateIntersect) {
    // fromCenterSize takes the full size and halves it, while the braced Bounds further down take
    // half sizes directly. Mixing them up makes a box twice too large or too small.
    Bounds b = Bounds::fromCenterSize(Vector3::zero(), Vector3{2, 2, 2});
    EXPECT_EQ(b.extents, Vector3::one());
    EXPECT_EQ(b.min(), -Vector3::one());
    EXPECT_TRUE(b.contains(Vector3{1, 1, 1}));
    EXPECT_FALSE(b.contains(Vector3{1.01f, 0, 0}));
    // Growing keeps the far side in place, so the centre has to move: x now spans -1 to 3, giving
    // a centre of 1 and an extent of 2.
    b.encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.min(), (Vector3{-1, -1, -1}));
    EXPECT_EQ(b.max(), (Vector3{3, 1, 1}));
    EXPECT_EQ(b.center, (Vector3{1, 0, 0}));
    b.encapsulate(Bounds{Vector3{0, 5, 0}, Vector3::one()});
    EXPECT_EQ(b.max(), (Vector3{3, 6, 1}));
    // Unlike Rect, touching counts here: this box begins at x = 3, just where b ends. The next one
    // begins at 3.5 and misses.
    EXPECT_TRUE(b.intersects(Bounds{Vector3{4, 0, 0}, Vector3::one()}));   // touching faces
    EXPECT_FALSE(b.intersects(Bounds{Vector3{4.5f, 0, 0}, Vector3::one()}));
    EXPECT_EQ(b.closestPoint(Vector3{10, 0, 0}), (Vector3{3, 0, 0}));

    const Bounds box{Vector3{0, 0, 5}, Vector3::one()};
    float dist = -1;
    EXPECT_TRUE(box.intersectRay(Ray(Vector3::zero(), Vector3::forward()), dist));
    // The box spans z from 4 to 6, and the distance reported is to the face where the ray enters.
    EXPECT_NEAR(dist, 4.0f, 1e-5f);
    EXPECT_FALSE(box.intersectRay(Ray(Vector3::zero(), Vector3::back()), dist));
    EXPECT_FALSE(box.intersectRay(Ray(Vector3{2, 0, 0}, Vector3::forward()), dist));
}

TEST(ShapesTest, PlaneRaycastDistanceSide) {
    // The arguments are a normal and a point on the plane. Were the length of 3 kept, the
    // distances below would come out three times too large.
    const Plane ground(Vector3::up() * 3.0f, Vector3{0, 1, 0});  // normal normalised
    EXPECT_EQ(ground.normal, Vector3::up());
    EXPECT_FLOAT_EQ(ground.getDistanceToPoint(Vector3{5, 4, 2}), 3.0f);
    EXPECT_FLOAT_EQ(ground.getDistanceToPoint(Vector3{5, -1, 2}), -2.0f);
    EXPECT_TRUE(ground.getSide(Vector3{0, 2, 0}));
    EXPECT_FALSE(ground.getSide(Vector3{0, 0, 0}));

    struct Case { Ray ray; bool hit; float enter; };
    // The second ray's direction is made unit length, so enter is a true distance, 4 * sqrt(2),
    // and not the drop of 4. A miss also writes enter, -4 or 0 here, so callers have to test the
    // return value.
    const std::vector<Case> cases = {
        {Ray({0, 5, 0}, Vector3::down()), true, 4.0f},
        {Ray({0, 5, 0}, Vector3{0, -1, 1}), true, 4.0f * std::sqrt(2.0f)},
        {Ray({0, 5, 0}, Vector3::up()), false, -4.0f},      // plane behind the ray
        {Ray({0, 5, 0}, Vector3::forward()), false, 0.0f},  // parallel
    };
    for (const Case& c : cases) {
        // The odd starting value shows that raycast writes its output on a miss as well.
        float enter = 123.0f;
        EXPECT_EQ(ground.raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
    const Ray r(Vector3::zero(), Vector3{0, 0, 10});
    EXPECT_EQ(r.direction, Vector3::forward());
    // The direction was given with length 10 but is stored as a unit vector, so 2.5 means 2.5
    // units along the ray and not 25.
    EXPECT_EQ(r.getPoint(2.5f), (Vector3{0, 0, 2.5f}));
}

TEST(ColorTest, HexParsing) {
    struct Case { const char* text; std::optional<Color> expected; };
    // A valid text is a # followed by six or eight hex digits in either case. Six digits leave the
    // colour opaque, and the optional last pair is alpha, where 80 is 128 / 255. Other lengths, a
    // missing # and non-hex letters give no value.
    const std::vector<Case> cases = {
        {"#ff0000", Color::red()},
        {"#00FF00", Color::green()},
        {"#0000ff80", Color(0, 0, 1, 128 / 255.0f)},
        {"#ffffff00", Color(1, 1, 1, 0)},
        {"ff0000", std::nullopt},
        {"#ff00", std::nullopt},
        {"#gg0000", std::nullopt},
        {"#ff0000f", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Color> got = Color::fromHex(c.text);
        // This has to be an ASSERT: if a text parsed unexpectedly, the comparison below would read
        // an empty expected value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.text;
        }
    }
    // The channels pass through whole bytes, 0.2 * 255 = 51 and likewise 102 and 153, so the round
    // trip is exact only for colours that fall on such steps.
    EXPECT_EQ(Color::fromHex(Color(0.2f, 0.4f, 0.6f, 1.0f).toHex()), Color::fromBytes(51, 102, 153));
}

TEST(ColorTest, LerpAndTint) {
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 4.0f), Color::white());
    EXPECT_EQ(Color::lerp(Color::white(), Color::clear(), 1.0f), Color::clear());
    EXPECT_EQ(Color::white() * Color::red(), Color::red());
    // Scaling by a number dims alpha along with the other channels, so the result is also half
    // transparent, unlike the lerp towards black above, which keeps alpha at 1.
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NE(Color::yellow(), Color::white());
    EXPECT_EQ(Color::gray(), Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
}  // namespace dd
