/*
 * Checks the easing curves and the geometry helpers as plain functions, with no world and no frame
 * loop. The inputs are small numbers whose results can be worked out by hand, so a failing row
 * points at the formula. End points are compared exactly, because a tween has to land on its
 * target and not beside it, while points inside a curve get a tolerance. The two halves meet in
 * the eased Bezier checks, where an easing curve turns time into the parameter at which the Bezier
 * is evaluated.
 */
#include "platform/tween/easing.h"
#include "platform/tween/geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace dd {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The cast relies on the Ease values running from 0 to kEaseCount - 1 without gaps. A curve
    // counted there is tested here with no further edit.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(ease(e, 0.0f), 0.0f) << easeName(e);
        EXPECT_EQ(ease(e, 1.0f), 1.0f) << easeName(e);
        EXPECT_EQ(ease(e, -3.0f), 0.0f) << easeName(e);  // t is clamped
        EXPECT_EQ(ease(e, 7.0f), 1.0f) << easeName(e);
        // Continuous near the ends: no jump when a tween starts or finishes.
        EXPECT_NEAR(ease(e, 1e-4f), 0.0f, 0.02f) << easeName(e);
        EXPECT_NEAR(ease(e, 1.0f - 1e-4f), 1.0f, 0.02f) << easeName(e);
        // The round trip also requires the names to be distinct: two curves sharing a name could
        // not both parse back to themselves.
        EXPECT_EQ(parseEase(easeName(e)), e);
    }
    EXPECT_EQ(parseEase("Bogus"), std::nullopt);
}

TEST(Easing, KnownMidpointsAndShapes) {
    struct Case { Ease e; float t, expected; };
    // Worked values: InOutQuad at 0.25 is 2 * 0.25² = 0.125. InExpo at 0.5 is 2^(10 * (0.5 - 1)) =
    // 1/32; the same formula gives 1/1024 at t = 0, not the exact 0 demanded above. OutBounce
    // reaches 1 at 1/2.75, where its first arc 7.5625 * t² ends, since 2.75² = 7.5625.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f}, {Ease::InOutExpo, 0.5f, 0.5f}, {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f) << easeName(c.e) << " at " << c.t;

    // Back dips below 0 going in and overshoots 1 coming out.
    EXPECT_LT(ease(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f);
    // Bounce never leaves [0, 1].
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        EXPECT_GE(ease(Ease::OutBounce, t), 0.0f);
        EXPECT_LE(ease(Ease::OutBounce, t), 1.0f + 1e-6f);
    }
    // The overload with a range eases from 10 to 20: InQuad at 0.5 is 0.25, so 10 + 10 * 0.25 =
    // 12.5.
    EXPECT_FLOAT_EQ(ease(Ease::InQuad, 10.0f, 20.0f, 0.5f), 12.5f);
}

TEST(Geometry, LinePlaneIntersection) {
    struct Case { Vector3 point, dir, normal, planePoint; bool hit; Vector3 expected; };
    // Third row: along the normal the plane lies (-1 - 1) * 2 = -4 away and the direction covers
    // -1 * 2 = -2, so the line meets it at 2 and (1,1,1) + 2 * (1,-1,0) = (3,-1,1). The normal
    // need not have unit length. In the last row the sine of the angle to the plane is about 1e-5
    // / 1000 = 1e-8, which counts as parallel.
    const std::vector<Case> cases = {
        {{0, 5, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 0}, true, {0, 0, 0}},
        {{0, 5, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}, true, {0, 0, 0}},      // a line, not a ray
        {{1, 1, 1}, {1, -1, 0}, {0, 2, 0}, {7, -1, 3}, true, {3, -1, 1}},
        {{0, 5, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, false, {}},             // parallel
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, false, {}},             // parallel, inside the plane
        {{0, 5, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, false, {}},             // no direction
        {{0, 5, 0}, {1000, 1e-5f, 0}, {0, 1, 0}, {0, 0, 0}, false, {}},      // nearly parallel, long dir
    };
    for (const Case& c : cases) {
        // The odd start value shows that a miss leaves the output untouched; the expected point of
        // a miss row is not read.
        Vector3 out{-99, -99, -99};
        EXPECT_EQ(geometry::linePlaneIntersection(out, c.point, c.dir, c.normal, c.planePoint), c.hit);
        EXPECT_EQ(out, c.hit ? c.expected : Vector3(-99, -99, -99));
    }
}

TEST(Geometry, BezierEndpointsAndMidpoint) {
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{2, 0, 4};
    EXPECT_EQ(geometry::bezierQuadratic(p0, p1, p2, 0.0f), p0);
    EXPECT_EQ(geometry::bezierQuadratic(p0, p1, p2, 1.0f), p2);
    // The weights at 0.5 are 1/4, 1/2 and 1/4: x = 0.5 + 0.5, y = 1 + 0, z = 0 + 1.
    EXPECT_EQ(geometry::bezierQuadratic(p0, p1, p2, 0.5f), (Vector3{1, 1, 1}));
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(geometry::bezierQuadraticEased(p0, p1, p2, 0.0f, e), p0) << easeName(e);
        EXPECT_EQ(geometry::bezierQuadraticEased(p0, p1, p2, 1.0f, e), p2) << easeName(e);
    }
    // Eased timing moves along the same curve, just at a different pace.
    EXPECT_EQ(geometry::bezierQuadraticEased(p0, p1, p2, 0.5f, Ease::InQuad), geometry::bezierQuadratic(p0, p1, p2, 0.25f));
    // The tangent is the raw derivative, here (2, 4, 0), and is not normalised.
    EXPECT_EQ(geometry::bezierQuadraticTangent(p0, p1, p2, 0.0f), (p1 - p0) * 2.0f);
    const Vector3 p3{5, 5, 5};
    EXPECT_EQ(geometry::bezierCubic(p0, p1, p2, p3, 0.0f), p0);
    EXPECT_EQ(geometry::bezierCubic(p0, p1, p2, p3, 1.0f), p3);
}

TEST(Geometry, ClosestPointsAndPlaneDistances) {
    struct Case { Vector3 p; Vector3 expected; };
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    const std::vector<Case> cases = {{{5, 3, 0}, {5, 0, 0}}, {{-4, 1, 0}, a}, {{14, 0, 2}, b}, {{0, 0, 0}, a}};
    for (const Case& c : cases) EXPECT_EQ(geometry::closestPointOnSegment(c.p, a, b), c.expected);
    // With both ends equal the squared length is 0, so the projection must not divide by it.
    EXPECT_EQ(geometry::closestPointOnSegment({3, 3, 3}, a, a), a);  // degenerate segment
    // The third argument is a direction, not a second point, and it is not unit length. Unlike the
    // segment, the line does not clamp, so x stays at -4.
    EXPECT_EQ(geometry::closestPointOnLine({-4, 1, 0}, a, {2, 0, 0}), (Vector3{-4, 0, 0}));
    EXPECT_FLOAT_EQ(geometry::distanceToSegment({13, 4, 0}, a, b), 5.0f);
    // The normal has length 3 and the plane passes through y = 2. The raw dot product (7 - 2) * 3
    // = 15 must be divided by 3 to give the distance 5 expected below.
    EXPECT_EQ(geometry::projectPointOnPlane({1, 7, 2}, {0, 3, 0}, {0, 2, 0}), (Vector3{1, 2, 2}));
    EXPECT_FLOAT_EQ(geometry::signedDistanceToPlane({1, 7, 2}, {0, 3, 0}, {0, 2, 0}), 5.0f);
    EXPECT_FLOAT_EQ(geometry::signedDistanceToPlane({1, -1, 2}, {0, 3, 0}, {0, 2, 0}), -3.0f);
}

}  // namespace
}  // namespace dd
