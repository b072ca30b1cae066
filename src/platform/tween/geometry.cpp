/*
 * Answers plane, line and segment queries by vector projection and evaluates Bezier curves as
 * weighted sums of their points. The functions share no state; distanceToSegment and the eased
 * samplers delegate to the plain versions, so a change there carries over.
 */
#include "platform/tween/geometry.h"

namespace dd::geometry {

bool linePlaneIntersection(Vector3& out, Vector3 linePoint, Vector3 lineDir, Vector3 planeNormal, Vector3 planePoint) {
    const float denom = Vector3::dot(planeNormal, lineDir);
    // Relative test so a long direction vector does not make a near-parallel line "hit"
    // thousands of units away.
    const float scale = planeNormal.magnitude() * lineDir.magnitude();
    if (scale == 0.0f || std::fabs(denom) <= 1e-6f * scale) return false;
    // The normal's length cancels between numerator and denominator, so planeNormal needs no
    // normalizing. t counts in lengths of lineDir and may be negative, since the line runs both
    // ways.
    const float t = Vector3::dot(planePoint - linePoint, planeNormal) / denom;
    out = linePoint + lineDir * t;
    return true;
}

Vector3 projectPointOnPlane(Vector3 p, Vector3 planeNormal, Vector3 planePoint) {
    return p - Vector3::project(p - planePoint, planeNormal);
}

float signedDistanceToPlane(Vector3 p, Vector3 planeNormal, Vector3 planePoint) {
    // Normalized so the result is a true distance: a point 3 above a plane with normal (0, 2, 0)
    // gives 3, not 6.
    const Vector3 n = planeNormal.normalized();
    return Vector3::dot(n, p - planePoint);
}

Vector3 closestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    if (len2 == 0.0f) return a;
    // The clamp keeps the result on the segment: with a = (0, 0, 0), b = (4, 0, 0) and p = (6, 1,
    // 0), 24 / 16 = 1.5 becomes 1, which yields b.
    const float t = mathf::clamp01(Vector3::dot(p - a, ab) / len2);
    return a + ab * t;
}

Vector3 closestPointOnLine(Vector3 p, Vector3 linePoint, Vector3 lineDir) {
    return linePoint + Vector3::project(p - linePoint, lineDir);
}

float distanceToSegment(Vector3 p, Vector3 a, Vector3 b) { return Vector3::distance(p, closestPointOnSegment(p, a, b)); }

Vector3 bezierQuadratic(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

Vector3 bezierQuadraticEased(Vector3 p0, Vector3 p1, Vector3 p2, float t, Ease curve) {
    return bezierQuadratic(p0, p1, p2, ease(curve, t));
}

Vector3 bezierQuadraticTangent(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    return (p1 - p0) * (2.0f * (1.0f - t)) + (p2 - p1) * (2.0f * t);
}

Vector3 bezierCubic(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vector3 bezierCubicEased(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t, Ease curve) {
    return bezierCubic(p0, p1, p2, p3, ease(curve, t));
}

}  // namespace dd::geometry
