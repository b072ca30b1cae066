/*
 * Implements the vector, quaternion, colour, matrix, box and plane maths. Callers pass angles in
 * degrees, and the trigonometry converts them to radians inside. Quaternions are x, y, z, w, and
 * matrices are stored column by column, so row r of column c is m[c * 4 + r] and the translation
 * sits in m[12] to m[14]. Degenerate input such as a zero axis, a zero direction or a singular
 * matrix mostly gives identity or zero instead of NaN, and several functions rely on that from the
 * ones they call. The clamped blends limit t to 0..1 and hand over to their unclamped twins.
 */
#include "platform/core/math.h"

#include <cstdio>

namespace dd {

namespace {

// Vectors shorter than this normalise to zero: their direction is float noise.
constexpr float kNormalizeEpsilon = 1e-5f;

// Result lies in [0, 360). fmod keeps the sign of its input, so -90 stays -90 and needs the added
// turn to become 270, while 725 becomes 5.
float wrap360(float deg) {
    float v = std::fmod(deg, 360.0f);
    if (v < 0.0f) v += 360.0f;
    // A tiny negative angle plus 360 rounds to exactly 360.
    if (v >= 360.0f) v -= 360.0f;
    return v == 0.0f ? 0.0f : v;  // no -0
}

// Rotation whose matrix has the given columns (an orthonormal, right-way-round basis).
Quaternion quatFromBasis(Vector3 cx, Vector3 cy, Vector3 cz) {
    // Names are row then column, so each argument fills one column.
    const float m00 = cx.x, m10 = cx.y, m20 = cx.z;
    const float m01 = cy.x, m11 = cy.y, m21 = cy.z;
    const float m02 = cz.x, m12 = cz.y, m22 = cz.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Pick the largest diagonal term so the square root never sees a tiny argument.
    if (trace > 0.0f) {
        // Here s is 4w, because 1 + trace equals 4w² for a rotation matrix. The difference m21 -
        // m12 equals 4xw, so dividing by s leaves x. The other branches do the same with s as 4x,
        // 4y or 4z.
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Shared step for Vector2, Vector3 and Vector4. It lands exactly on target once within reach, and
// a negative maxDelta moves directly away from it.
template <class V>
V moveTowardsImpl(V current, V target, float maxDelta) {
    V diff = target - current;
    float sq = diff.sqrMagnitude();
    // The sign test matters because squaring hides it: at distance 5 with maxDelta -10, 100 >= 25
    // would snap to the target instead of backing off. The zero test avoids dividing by a zero
    // length below.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + diff / std::sqrt(sq) * maxDelta;
}

}  // namespace

// ---- mathf ----

float mathf::smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Written as a negation so NaN is caught too. Without a time step, velocity is left as it was.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite, and keeps maxChange from becoming NaN when maxSpeed is
    // infinite and smoothTime is zero.
    smoothTime = max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap, accurate stand-in for exp(-x) over the range a frame can produce.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Capping the gap at maxSpeed * smoothTime limits the speed. The target is then pulled in to
    // match, so the spring chases a nearer point, and the real target is kept for the overshoot
    // test.
    const float change = clamp(current - target, -maxChange, maxChange);
    target = current - change;
    // Closed-form step of a critically damped spring. With current 0, target 10, velocity 0,
    // smoothTime 1, deltaTime 0.5 and no speed cap: omega is 2, decay about 0.368, change -10 and
    // temp -10, so output is 10 - 20 * 0.368, about 2.63, and velocity about 7.37.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Both sides agree when the step has crossed the target: going 0 to 10, an output of 10.2
    // gives true and true. Coming from above, an output at or below the target gives false and
    // false.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

// Restates the target as current plus the angle difference, so the spring follows the turn
// deltaAngle picks rather than the raw gap between the numbers. The result is not wrapped
// afterwards.
float mathf::smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vector2 ----

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : zero();
}
float Vector2::distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
Vector2 Vector2::lerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector2 Vector2::moveTowards(Vector2 current, Vector2 target, float maxDelta) {
    return moveTowardsImpl(current, target, maxDelta);
}
float Vector2::angle(Vector2 from, Vector2 to) {
    // atan2 of cross and dot stays accurate for tiny angles, where acos of the dot does not.
    float c = from.x * to.y - from.y * to.x;
    // Neither input needs unit length, since both arguments scale alike: (1, 0) to (0, 2) gives
    // atan2(2, 0), which is 90. The absolute value keeps the result in 0..180.
    return std::atan2(std::fabs(c), dot(from, to)) * mathf::Rad2Deg;
}
float Vector2::signedAngle(Vector2 from, Vector2 to) {
    // The sign is that of the cross product, so (1, 0) to (0, 1) is +90 and the reverse is -90.
    return angle(from, to) * mathf::sign(from.x * to.y - from.y * to.x);
}
Vector2 Vector2::clampMagnitude(Vector2 v, float maxLength) {
    // Comparing squares saves the root for vectors that are short enough, and a zero vector never
    // reaches the division when maxLength is zero or more. (3, 4) limited to 2 becomes (1.2, 1.6).
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
    return v;
}
// The normal must have unit length, or the reflected part is scaled by its squared length. (1, -1)
// off normal (0, 1) gives (1, 1).
Vector2 Vector2::reflect(Vector2 inDirection, Vector2 normal) {
    return inDirection - 2.0f * dot(normal, inDirection) * normal;
}

// ---- Vector3 ----

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : zero();
}
float Vector3::distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
Vector3 Vector3::lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    return moveTowardsImpl(current, target, maxDelta);
}
float Vector3::angle(Vector3 from, Vector3 to) {
    // The cross product's length carries the sine and the dot the cosine, both scaled by the same
    // two lengths, so inputs need not be normalised.
    return std::atan2(cross(from, to).magnitude(), dot(from, to)) * mathf::Rad2Deg;
}
float Vector3::signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The axis only picks the sign: positive when the cross product of from and to points to the
    // same side as axis.
    return angle(from, to) * mathf::sign(dot(axis, cross(from, to)));
}
Vector3 Vector3::project(Vector3 v, Vector3 onNormal) {
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is 6
    // / 4 times (2, 0, 0), or (3, 0, 0). A near-zero onNormal gives zero, so projectOnPlane then
    // returns v unchanged.
    float sq = dot(onNormal, onNormal);
    if (sq < 1e-30f) return zero();
    return onNormal * (dot(v, onNormal) / sq);
}
Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 planeNormal) { return v - project(v, planeNormal); }
Vector3 Vector3::reflect(Vector3 inDirection, Vector3 normal) {
    return inDirection - 2.0f * dot(normal, inDirection) * normal;
}
Vector3 Vector3::clampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
    return v;
}
// The same spring as mathf::smoothDamp, run on whole vectors; a change to the formula in one
// belongs in the other.
Vector3 Vector3::smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = mathf::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    // The gap is capped by its length, not per axis, so the speed limit does not bend the
    // direction of travel.
    const Vector3 change = clampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Passing the target means the spring would swing back; stop on it instead.
    if (dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = zero();
    }
    return output;
}

// ---- Vector4 ----

Vector4 Vector4::normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : zero();
}
float Vector4::distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
Vector4 Vector4::lerp(Vector4 a, Vector4 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
Vector4 Vector4::lerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
Vector4 Vector4::moveTowards(Vector4 current, Vector4 target, float maxDelta) {
    return moveTowardsImpl(current, target, maxDelta);
}

// ---- Quaternion ----

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(dot(*this, *this));
    if (n < 1e-20f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::angleAxis(float angleDeg, Vector3 axis) {
    float len = axis.magnitude();
    // The axis may have any length because s divides it out; only a near-zero one falls back to no
    // rotation. 90 degrees about (0, 2, 0) gives y and w of about 0.707.
    if (len < 1e-20f) return identity();
    float h = angleDeg * mathf::Deg2Rad * 0.5f;
    float s = std::sin(h) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

// Applied to a vector, the roll about z acts first, then the pitch about x, then the yaw about y.
// eulerAngles undoes this order, so the two must change together.
Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // qy * qx * qz of the three axis turns, written out: the terms the general product would
    // add are zeros, so the result is the same to the bit at a third of the cost (poses turn
    // every bone of every figure this way each frame).
    const float hx = xDeg * mathf::Deg2Rad * 0.5f, hy = yDeg * mathf::Deg2Rad * 0.5f, hz = zDeg * mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    const float tx = cy * sx, ty = sy * cx, tz = -(sy * sx), tw = cy * cx;  // qy * qx
    return {tx * cz + ty * sz, ty * cz - tx * sz, tw * sz + tz * cz, tw * cz - tz * sz};
}

// Returns one set of angles for the rotation, not necessarily those it was built from: euler(100,
// 0, 0) comes back as (80, 180, 180), the same orientation. Pitch lies within 90 degrees of level
// before wrapping, so -30 reads as 330.
Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Entries of the rotation matrix R = Ry * Rx * Rz that pin down each angle.
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // m02 and m22 are the sine and cosine of yaw, each times the cosine of pitch, so their
    // combined length is that cosine. Near zero, both are too small to give a yaw.
    const float cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    float pitch = std::atan2(-m12, cosPitch);
    float yaw, roll;
    if (cosPitch > 1e-4f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so put it
        // all in yaw.
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        yaw = std::atan2(-m20, m00);
        roll = 0.0f;
    }
    return {wrap360(pitch * mathf::Rad2Deg), wrap360(yaw * mathf::Rad2Deg), wrap360(roll * mathf::Rad2Deg)};
}

void Quaternion::toAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = normalized();
    float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // s is never negative, so the angle runs from 0 to 360, and a negative w gives more than 180.
    angleDeg = 2.0f * std::atan2(s, q.w) * mathf::Rad2Deg;
    // With no turn the axis is undefined, so a fixed one is used. This also turns a full 360 (w
    // near -1) into 0.
    if (s < 1e-8f) {
        axis = Vector3::right();
        angleDeg = 0.0f;
    } else {
        axis = Vector3{q.x, q.y, q.z} / s;
    }
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    // An exact compare works because normalized() returns exactly zero for a vector too short to
    // have a direction.
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::cross(up, f);
    // Up is zero or parallel to forward, so it cannot fix the roll; take the shortest turn from
    // the default forward instead.
    if (r.sqrMagnitude() < 1e-12f) return fromToRotation(Vector3::forward(), f);
    r.normalize();
    // Already unit length, since f and r are perpendicular unit vectors. Up itself is only a hint
    // and need not be perpendicular to forward.
    const Vector3 u = Vector3::cross(f, r);
    return quatFromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float d = Vector3::dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: any perpendicular axis gives a shortest half turn.
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::cross(a, b);
    // The cross product has length sin and w is 1 + cos, whose ratio is the tangent of half the
    // angle, so normalising yields the half-angle quaternion without trigonometry. At 90 degrees,
    // lengths 1 and 1 become 0.707 each. Near 180 both vanish, hence the branch above.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9999f) {
        // Nearly equal: sin(theta) is too small to divide by, and a straight blend is exact enough.
        wa = 1.0f - t;
        wb = t;
    } else {
        // theta is half the turn between the two rotations. For orientations 90 degrees apart at t
        // = 0.5, theta is 45 and both weights are 0.383 / 0.707, about 0.54.
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }

// Cheaper than slerp because it uses no trigonometry, but the turning speed is uneven along the
// way. The sign flip keeps it on the shorter arc.
Quaternion Quaternion::lerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    const float u = 1.0f - t;
    return Quaternion{a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t}.normalized();
}

Quaternion Quaternion::inverse(Quaternion q) {
    const float n2 = dot(q, q);
    if (n2 < 1e-30f) return identity();
    // Dividing by the squared length makes this a true inverse for non-unit quaternions as well.
    return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    const Quaternion r = inverse(a.normalized()) * b.normalized();
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // Taking |w| folds the result into 0..180: a relative turn of 270 has w of about -0.707 and
    // reads as 90.
    return 2.0f * std::atan2(s, std::fabs(r.w)) * mathf::Rad2Deg;
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float total = angle(from, to);
    // Avoids dividing by zero below. Returning to itself here and on arrival means the end is
    // reached exactly, without blend rounding.
    if (total == 0.0f) return to;
    float t = maxDegrees / total;
    if (t >= 1.0f) return to;
    // Turning away stops at the opposite orientation, 180 degrees from to.
    t = mathf::max(t, (total - 180.0f) / total);
    return slerpUnclamped(from, to, t);
}

// ---- Color ----

Color Color::lerp(Color a, Color b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }
Color Color::lerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::optional<Color> Color::fromHex(std::string_view text) {
    // Accepts # with six or eight hex digits. Checking the length first makes reading text[0]
    // valid for empty input.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha starts at 255, so six digits mean opaque: #FF8000 gives 255, 128, 0, 255.
    int bytes[4] = {0, 0, 0, 255};
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        int hi = digit(text[1 + i * 2]);
        int lo = digit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = hi * 16 + lo;
    }
    return fromBytes(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                     static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
}

std::string Color::toHex() const {
    // Clamping first keeps each channel at two digits, so the text is always nine characters and
    // fills buf exactly with its terminator. A channel of 0.2 becomes 51, written 33.
    auto byte = [](float v) { return static_cast<unsigned>(mathf::roundToInt(mathf::clamp01(v) * 255.0f)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

// ---- Matrix4x4 ----

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    // Sets only the diagonal, so it relies on a new Matrix4x4 starting at zero, as trs and
    // perspective also do.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

// Scales first, then rotates, then moves. The first three columns are the rotated axes, each
// multiplied by its scale.
Matrix4x4 Matrix4x4::trs(Vector3 p, Quaternion q, Vector3 s) {
    // A non-unit quaternion would otherwise distort the axes.
    q = q.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * s.x;
    r.m[1] = 2.0f * (xy + wz) * s.x;
    r.m[2] = 2.0f * (xz - wy) * s.x;
    r.m[4] = 2.0f * (xy - wz) * s.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * s.y;
    r.m[6] = 2.0f * (yz + wx) * s.y;
    r.m[8] = 2.0f * (xz + wy) * s.z;
    r.m[9] = 2.0f * (yz - wx) * s.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * s.z;
    r.m[12] = p.x;
    r.m[13] = p.y;
    r.m[14] = p.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::translate(Vector3 v) { return trs(v, Quaternion::identity(), Vector3::one()); }
Matrix4x4 Matrix4x4::rotate(Quaternion q) { return trs(Vector3::zero(), q, Vector3::one()); }
Matrix4x4 Matrix4x4::scale(Vector3 v) { return trs(Vector3::zero(), Quaternion::identity(), v); }

// After the divide by w, zNear maps to -1 and zFar to +1. With planes at 1 and 3 the depth terms
// are 2 and -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3. The planes must differ and aspect
// must not be zero.
Matrix4x4 Matrix4x4::perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDeg * mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (zFar + zNear) / (zFar - zNear);
    r.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r.at(3, 2) = 1.0f;  // w = view z: +z is in front of the camera
    return r;
}

// Maps the box to -1..1 on each axis and leaves w at 1. With left 0 and right 800, x is scaled by
// 0.0025 and shifted by -1. Opposite sides must differ.
Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = 2.0f / (zFar - zNear);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::view(Vector3 position, Quaternion rotation) {
    // The inverse of the camera's own placement: the world is first moved so the camera is at the
    // origin, then its rotation is undone.
    return rotate(Quaternion::inverse(rotation.normalized())) * translate(-position);
}

Matrix4x4 Matrix4x4::lookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // When eye equals target, lookRotation gets a zero direction and the camera keeps the identity
    // rotation.
    return view(eye, Quaternion::lookRotation(target - eye, up));
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan in double with partial pivoting: robust for the TRS and projection
    // matrices the game builds, and simple enough to trust.
    double a[4][8];
    double largest = 0.0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The left half holds the matrix and the right half identity; the row steps that turn
            // the left into identity turn the right into the inverse.
            a[r][c] = m[c * 4 + r];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
            largest = std::max(largest, std::fabs(a[r][c]));
        }
    }
    if (largest == 0.0) return zero();
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // Measured against the largest entry, so a matrix of uniformly tiny values is not mistaken
        // for a singular one. Singular input returns the zero matrix, which callers can test for.
        if (std::fabs(a[pivot][col]) <= 1e-12 * largest) return zero();
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
        const double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        // Clears the column above and below the pivot, so no back substitution is needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0) continue;
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[c * 4 + r] = static_cast<float>(a[r][c + 4]);
    return out;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[row * 4 + col] = m[col * 4 + row];
    return r;
}

// Reduces to a triangle and multiplies the pivots. Each row swap flips the sign, and rows above
// the pivot can stay as they are. Only an exactly zero pivot returns early, unlike the relative
// limit in inverse().
float Matrix4x4::determinant() const {
    double a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) a[r][c] = m[c * 4 + r];
    double det = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        if (a[pivot][col] == 0.0) return 0.0f;
        if (pivot != col) {
            for (int c = 0; c < 4; ++c) std::swap(a[col][c], a[pivot][c]);
            det = -det;
        }
        det *= a[col][col];
        for (int r = col + 1; r < 4; ++r) {
            const double f = a[r][col] / a[col][col];
            for (int c = col; c < 4; ++c) a[r][c] -= f * a[col][c];
        }
    }
    return static_cast<float>(det);
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4(p, 1.0f);
    // The divide by w makes projection matrices work, and needs w to be nonzero; under
    // perspective() w is the point's depth in front of the camera.
    return Vector3{v.x, v.y, v.z} / v.w;
}

// Skips the bottom row and the divide, so it matches multiplyPoint only when that row is 0, 0, 0,
// 1, as trs builds it.
Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, for directions and offsets rather than positions.
Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vector3 Matrix4x4::lossyScale() const {
    // Lengths of the axis columns, so signs are lost: a scale of -2 reads back as 2.
    return {Vector3{m[0], m[1], m[2]}.magnitude(), Vector3{m[4], m[5], m[6]}.magnitude(),
            Vector3{m[8], m[9], m[10]}.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    // Normalising the columns strips the scale. quatFromBasis still needs them perpendicular and
    // not mirrored, so this is for matrices without shear, negative scale or zero scale.
    return quatFromBasis(Vector3{m[0], m[1], m[2]}.normalized(), Vector3{m[4], m[5], m[6]}.normalized(),
                         Vector3{m[8], m[9], m[10]}.normalized());
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            // Column col of the result is a applied to column col of b, so in a * b the right-hand
            // matrix acts first.
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = s;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    // Exact comparison with no tolerance; matrices reached by different arithmetic may differ in
    // the last bit, and a NaN entry makes a matrix unequal even to itself.
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// ---- Bounds ----

bool Bounds::contains(Vector3 p) const {
    const Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

void Bounds::encapsulate(Vector3 p) { setMinMax(Vector3::min(min(), p), Vector3::max(max(), p)); }

void Bounds::encapsulate(const Bounds& b) {
    // Two opposite corners are enough, because the box is aligned to the axes.
    encapsulate(b.center - b.extents);
    encapsulate(b.center + b.extents);
}

bool Bounds::intersects(const Bounds& b) const {
    const Vector3 amin = min(), amax = max(), bmin = b.min(), bmax = b.max();
    // Boxes overlap only if their ranges do on all three axes. Touching faces count, matching the
    // inclusive edges in contains().
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
           amax.z >= bmin.z;
}

// A point inside comes back unchanged, which makes sqrDistance 0 there.
Vector3 Bounds::closestPoint(Vector3 p) const { return Vector3::min(Vector3::max(p, min()), max()); }

float Bounds::sqrDistance(Vector3 p) const { return (closestPoint(p) - p).sqrMagnitude(); }

bool Bounds::intersectRay(const Ray& ray, float& distance) const {
    const Vector3 mn = min(), mx = max();
    // Keeps the stretch of the ray inside the face pairs tested so far. Starting at 0 rejects
    // boxes behind the origin and reports 0 when the ray starts inside. On a miss, distance is not
    // written.
    float tNear = 0.0f;
    float tFar = mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            // Parallel to this pair of faces: a hit only if already between them.
            if (o < mn[axis] || o > mx[axis]) return false;
            continue;
        }
        float t1 = (mn[axis] - o) / d;
        float t2 = (mx[axis] - o) / d;
        // A negative direction meets the far face first. For a box from 2 to 4 and direction -1
        // from 0, the times -2 and -4 swap, tFar becomes -2, and the test below rejects the box.
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    distance = tNear;
    return true;
}

// ---- Plane ----

Plane::Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()) {
    // Points p on the plane satisfy dot(normal, p) + distance = 0. This uses the normalised
    // member, not the raw argument.
    distance = -Vector3::dot(normal, inPoint);
}

// d is stored as given, so it must already suit the unit-length normal.
Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

// The order of the points decides which way the normal faces; swapping b and c flips it. Points on
// one line give a zero normal.
Plane::Plane(Vector3 a, Vector3 b, Vector3 c) : normal(Vector3::cross(b - a, c - a).normalized()) {
    distance = -Vector3::dot(normal, a);
}

bool Plane::raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::dot(ray.direction, normal);
    const float toPlane = -Vector3::dot(ray.origin, normal) - distance;
    if (mathf::approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // From height 5 straight down onto a floor at 0, along is -1 and toPlane -5, so enter is 5. A
    // plane behind the ray still writes its negative enter but returns false, as does an origin
    // lying on the plane.
    enter = toPlane / along;
    return enter > 0.0f;
}

}  // namespace dd
