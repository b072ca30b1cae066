// Geometry: line, plane, segment and Bezier helpers that tweens and gameplay use to place
// things along paths. Depends on core/math.h and tween/easing.h.
#pragma once
#include "platform/core/math.h"
#include "platform/tween/easing.h"

namespace dd::geometry {

/// Where the infinite line through linePoint along lineDir crosses the plane; false (and
/// out untouched) when the line is parallel to the plane or either direction is zero.
bool linePlaneIntersection(Vector3& out, Vector3 linePoint, Vector3 lineDir, Vector3 planeNormal, Vector3 planePoint);
/// p dropped straight onto the plane through planePoint with planeNormal (any length).
Vector3 projectPointOnPlane(Vector3 p, Vector3 planeNormal, Vector3 planePoint);
/// Signed distance from the plane to p, positive on the normal's side.
float signedDistanceToPlane(Vector3 p, Vector3 planeNormal, Vector3 planePoint);

/// Point of the segment a..b nearest to p; a when the segment has no length.
Vector3 closestPointOnSegment(Vector3 p, Vector3 a, Vector3 b);
/// Point of the infinite line through linePoint along lineDir nearest to p.
Vector3 closestPointOnLine(Vector3 p, Vector3 linePoint, Vector3 lineDir);
/// Distance from p to the segment a..b.
float distanceToSegment(Vector3 p, Vector3 a, Vector3 b);

/// Quadratic Bezier from p0 to p2 pulled towards p1. t outside [0, 1] extrapolates along
/// the curve, which overshooting eases rely on.
Vector3 bezierQuadratic(Vector3 p0, Vector3 p1, Vector3 p2, float t);
/// bezierQuadratic at ease(curve, t): moves along the same curve with eased timing.
Vector3 bezierQuadraticEased(Vector3 p0, Vector3 p1, Vector3 p2, float t, Ease curve);
/// Derivative of bezierQuadratic with respect to t (the direction of travel).
Vector3 bezierQuadraticTangent(Vector3 p0, Vector3 p1, Vector3 p2, float t);
/// Cubic Bezier from p0 to p3 with control points p1 and p2.
Vector3 bezierCubic(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
/// bezierCubic at ease(curve, t).
Vector3 bezierCubicEased(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t, Ease curve);

}  // namespace dd::geometry
