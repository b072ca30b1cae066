// Math: the vector, rotation, colour, matrix and shape types every part of the game uses,
// plus the scalar helpers in dd::mathf. Depends only on errors.h (checked component access).
// One header over 700 lines on purpose: these small value types are used together everywhere
// and their operations stay inline where they are called.
//
// Conventions, which the whole runtime relies on:
// - y is up, the world is LEFT-handed: +x right, +y up, +z forward.
// - Angles are in degrees at every public boundary.
// - A positive rotation about an axis is clockwise when looking along that axis, so
//   euler(0, 90, 0) turns forward into right and euler(90, 0, 0) pitches forward down.
// - Euler angles apply Z (roll) first, then X (pitch), then Y (yaw): q = qY * qX * qZ.
// - Matrix4x4 is column-major; element (row r, column c) lives at m[c * 4 + r], and
//   matrices act on column vectors (M * v), so A * B applies B first.
// - View space is the camera's own frame: +x right, +y up, +z forward (left-handed). The
//   projections map view z in [near, far] to clip z / w in [-1, 1].
// - Equality of vectors, colours and rotations is approximate, as gameplay code expects
//   after a few frames of float arithmetic.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/errors.h"

namespace dd {

namespace mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
/// Smallest positive float; the floor of the tolerance in approximately().
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

/// Absolute value.
inline float abs(float v) { return std::fabs(v); }
/// Absolute value.
inline int abs(int v) { return v < 0 ? -v : v; }
/// Smaller of two values.
inline float min(float a, float b) { return a < b ? a : b; }
/// Smaller of two values.
inline int min(int a, int b) { return a < b ? a : b; }
/// Larger of two values.
inline float max(float a, float b) { return a > b ? a : b; }
/// Larger of two values.
inline int max(int a, int b) { return a > b ? a : b; }
/// Square root; negative input gives NaN as in C.
inline float sqrt(float v) { return std::sqrt(v); }
/// v raised to p.
inline float pow(float v, float p) { return std::pow(v, p); }
/// e raised to v.
inline float exp(float v) { return std::exp(v); }
/// Natural logarithm.
inline float log(float v) { return std::log(v); }
/// Base-10 logarithm.
inline float log10(float v) { return std::log10(v); }
/// Sine of an angle in radians.
inline float sin(float rad) { return std::sin(rad); }
/// Cosine of an angle in radians.
inline float cos(float rad) { return std::cos(rad); }
/// Tangent of an angle in radians.
inline float tan(float rad) { return std::tan(rad); }
/// Arc sine in radians.
inline float asin(float v) { return std::asin(v); }
/// Arc cosine in radians.
inline float acos(float v) { return std::acos(v); }
/// Arc tangent in radians.
inline float atan(float v) { return std::atan(v); }
/// Angle in radians of the point (x, y), in (-PI, PI].
inline float atan2(float y, float x) { return std::atan2(y, x); }
/// Largest whole number not above v.
inline float floor(float v) { return std::floor(v); }
/// Smallest whole number not below v.
inline float ceil(float v) { return std::ceil(v); }
/// Nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the
/// game's engine-style rounding does.
inline float round(float v) { return std::nearbyint(v); }
/// floor(v) as an int.
inline int floorToInt(float v) { return static_cast<int>(std::floor(v)); }
/// ceil(v) as an int.
inline int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
/// round(v) as an int (halves to even).
inline int roundToInt(float v) { return static_cast<int>(round(v)); }
/// 1 for zero and positive values, -1 for negative ones.
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

/// v limited to [lo, hi].
inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// v limited to [lo, hi].
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// v limited to [0, 1].
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
/// a + (b - a) * t with t limited to [0, 1].
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
/// a + (b - a) * t for any t.
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, in [0, 1]; 0 when a == b.
inline float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }

/// t wrapped into [0, length); 0 when length is not positive.
inline float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// t bouncing between 0 and length.
inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
/// Shortest signed difference from current to target in degrees, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
/// Interpolates angles in degrees along the shorter arc; t limited to [0, 1]. The result
/// is not wrapped (350 -> 10 at t = 0.5 gives 360).
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
/// Moves current towards target by at most maxDelta without passing it.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}
/// moveTowards for angles in degrees, taking the shorter arc.
inline float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}
/// Hermite ease between from and to; t limited to [0, 1].
inline float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
/// True when a and b are equal within a relative 1e-6 (or a few denormals near zero).
inline bool approximately(float a, float b) {
    return std::fabs(b - a) < max(1e-6f * max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

/// Critically damped spring from current towards target, reaching it in about smoothTime
/// seconds, never faster than maxSpeed units/s and never overshooting. velocity (units/s)
/// carries the state between frames. A non-positive deltaTime leaves everything as it is.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
/// smoothDamp for angles in degrees, taking the shorter arc.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                      float deltaTime);

/// True when v is a power of two.
inline bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
/// Smallest power of two not below v (1 for v <= 1).
inline int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

}  // namespace mathf

struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    /// Drops z; lets screen and ground-plane code pass a Vector3 where a Vector2 is wanted.
    constexpr Vector2(const Vector3& v);

    /// Component 0 (x) or 1 (y); any other index raises IndexOutOfRangeError.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throwIndexError(i, 2);
    }
    /// Component 0 (x) or 1 (y); any other index raises IndexOutOfRangeError.
    float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    /// Length.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    /// Squared length; cheaper for comparisons.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Unit-length copy; vectors shorter than 1e-5 become zero rather than blowing up.
    Vector2 normalized() const;
    /// Makes this vector unit length (or zero, see normalized()).
    void normalize() { *this = normalized(); }

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    /// Dot product.
    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    /// Distance between two points.
    static float distance(Vector2 a, Vector2 b);
    /// Linear interpolation with t limited to [0, 1].
    static Vector2 lerp(Vector2 a, Vector2 b, float t);
    /// Linear interpolation for any t.
    static Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t);
    /// Moves current towards target by at most maxDelta without passing it.
    static Vector2 moveTowards(Vector2 current, Vector2 target, float maxDelta);
    /// Unsigned angle between two directions in degrees, [0, 180]; 0 if either is zero.
    static float angle(Vector2 from, Vector2 to);
    /// Angle from `from` to `to` in degrees, positive counter-clockwise (x towards y).
    static float signedAngle(Vector2 from, Vector2 to);
    /// Component-wise product.
    static constexpr Vector2 scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    /// Component-wise minimum.
    static Vector2 min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    /// Component-wise maximum.
    static Vector2 max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    /// v shortened to at most maxLength.
    static Vector2 clampMagnitude(Vector2 v, float maxLength);
    /// Mirror of inDirection about the line with this normal.
    static Vector2 reflect(Vector2 inDirection, Vector2 normal);
    /// The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 perpendicular(Vector2 v) { return {-v.y, v.x}; }

    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
/// Approximate: the squared distance is below 1e-10.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    /// Puts a Vector2 on the z = 0 plane.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    /// Component 0..2 (x, y, z); any other index raises IndexOutOfRangeError.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throwIndexError(i, 3);
    }
    /// Component 0..2 (x, y, z); any other index raises IndexOutOfRangeError.
    float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

    /// Length.
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    /// Squared length; cheaper for comparisons.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit-length copy; vectors shorter than 1e-5 become zero rather than blowing up.
    Vector3 normalized() const;
    /// Makes this vector unit length (or zero, see normalized()).
    void normalize() { *this = normalized(); }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    /// Dot product.
    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Cross product; in our left-handed frame cross(up, forward) == right.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Distance between two points.
    static float distance(Vector3 a, Vector3 b);
    /// Linear interpolation with t limited to [0, 1].
    static Vector3 lerp(Vector3 a, Vector3 b, float t);
    /// Linear interpolation for any t.
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t);
    /// Moves current towards target by at most maxDelta without passing it.
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);
    /// Unsigned angle between two directions in degrees, [0, 180]; 0 if either is zero.
    static float angle(Vector3 from, Vector3 to);
    /// Angle from `from` to `to` in degrees, signed by which way it turns about axis
    /// (clockwise looking along axis is positive, matching our rotations).
    static float signedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// v projected onto the line along onNormal; zero when onNormal is zero.
    static Vector3 project(Vector3 v, Vector3 onNormal);
    /// v with its component along planeNormal removed.
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal);
    /// Mirror of inDirection about the plane with this (unit) normal.
    static Vector3 reflect(Vector3 inDirection, Vector3 normal);
    /// Component-wise product.
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// v shortened to at most maxLength.
    static Vector3 clampMagnitude(Vector3 v, float maxLength);
    /// Component-wise minimum.
    static Vector3 min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    /// Component-wise maximum.
    static Vector3 max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    /// Critically damped spring towards target (see mathf::smoothDamp); never overshoots.
    static Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
/// Approximate: the squared distance is below 1e-10.
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    /// A Vector3 with the given w (1 for a point, 0 for a direction).
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    /// Component 0..3 (x, y, z, w); any other index raises IndexOutOfRangeError.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throwIndexError(i, 4);
    }
    /// Component 0..3 (x, y, z, w); any other index raises IndexOutOfRangeError.
    float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    /// x, y, z without w.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    /// Length.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// Unit-length copy; vectors shorter than 1e-5 become zero.
    Vector4 normalized() const;
    /// Makes this vector unit length (or zero).
    void normalize() { *this = normalized(); }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// Dot product.
    static constexpr float dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Distance between two points.
    static float distance(Vector4 a, Vector4 b);
    /// Linear interpolation with t limited to [0, 1].
    static Vector4 lerp(Vector4 a, Vector4 b, float t);
    /// Linear interpolation for any t.
    static Vector4 lerpUnclamped(Vector4 a, Vector4 b, float t);
    /// Moves current towards target by at most maxDelta without passing it.
    static Vector4 moveTowards(Vector4 current, Vector4 target, float maxDelta);
    /// Component-wise product.
    static constexpr Vector4 scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    /// Component-wise minimum.
    static Vector4 min(Vector4 a, Vector4 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
    }
    /// Component-wise maximum.
    static Vector4 max(Vector4 a, Vector4 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
    }

    constexpr Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator*(float s, Vector4 a) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
constexpr Vector4 operator/(Vector4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
/// Approximate: the squared distance is below 1e-10.
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// No rotation.
    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// Rotation from Euler angles in degrees: roll z first, then pitch x, then yaw y.
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    /// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied z, x, y.
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    /// Rotation of angleDeg about axis (need not be unit length); identity for a zero axis.
    static Quaternion angleAxis(float angleDeg, Vector3 axis);
    /// Rotation whose +z points along forward and whose +y is as close to up as possible;
    /// identity for a zero forward. When up is parallel to forward the roll is picked so
    /// that the result still faces forward.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    /// Shortest rotation turning direction from into direction to.
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    /// Spherical interpolation along the shorter arc, t limited to [0, 1].
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    /// Spherical interpolation along the shorter arc for any t.
    static Quaternion slerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shorter arc, t limited to [0, 1].
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shorter arc for any t.
    static Quaternion lerpUnclamped(Quaternion a, Quaternion b, float t);
    /// The opposite rotation.
    static Quaternion inverse(Quaternion q);
    /// Angle in degrees, [0, 180], needed to turn a into b.
    static float angle(Quaternion a, Quaternion b);
    /// Turns from towards to by at most maxDegrees without passing it; a negative value
    /// turns away, up to the opposite orientation.
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    /// Four-component dot product.
    static constexpr float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Unit-length copy of q; identity for a zero quaternion.
    static Quaternion normalize(Quaternion q) { return q.normalized(); }

    /// Unit-length copy; identity for a zero quaternion.
    Quaternion normalized() const;
    /// Makes this quaternion unit length.
    void normalize() { *this = normalized(); }
    /// Euler angles in degrees, each in [0, 360), such that euler(eulerAngles()) == *this.
    Vector3 eulerAngles() const;
    /// Angle in degrees [0, 360] and unit axis of this rotation; the axis is +x for identity.
    void toAngleAxis(float& angleDeg, Vector3& axis) const;

    /// Component 0..3 (x, y, z, w); any other index raises IndexOutOfRangeError.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throwIndexError(i, 4);
    }
    /// Component 0..3 (x, y, z, w); any other index raises IndexOutOfRangeError.
    float operator[](int i) const { return const_cast<Quaternion&>(*this)[i]; }
};

/// Composition: (a * b) * v rotates v by b first, then by a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
/// v rotated by q (q is assumed unit length).
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = 2.0f * Vector3::cross(u, v);
    return v + q.w * t + Vector3::cross(u, t);
}
inline Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }
/// Approximate: the same rotation up to float noise (q and -q count as equal).
inline bool operator==(Quaternion a, Quaternion b) { return std::fabs(Quaternion::dot(a, b)) > 1.0f - 1e-6f; }
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    /// The warm engine-standard yellow (1, 0.92, 0.016), not pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    /// Fully transparent black.
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// Component-wise interpolation with t limited to [0, 1].
    static Color lerp(Color a, Color b, float t);
    /// Component-wise interpolation for any t.
    static Color lerpUnclamped(Color a, Color b, float t);
    /// Parses "#rrggbb" or "#rrggbbaa" (hex digits of either case); nothing on bad text.
    static std::optional<Color> fromHex(std::string_view text);
    /// Colour from 0..255 channels.
    static constexpr Color fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// "#RRGGBBAA" with channels clamped to [0, 1] and rounded to bytes.
    std::string toHex() const;
    /// Same colour with a different alpha.
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
/// Component-wise product (tinting).
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return c * s; }
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
/// Approximate: the squared RGBA distance is below 1e-10.
constexpr bool operator==(Color x, Color y) {
    Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

struct Matrix4x4 {
    /// Column-major: element (row, col) is m[col * 4 + row].
    float m[16] = {0};

    /// Element at (row, col); indices outside 0..3 raise IndexOutOfRangeError.
    float& at(int row, int col) {
        if (row < 0 || row > 3) throwIndexError(row, 4);
        if (col < 0 || col > 3) throwIndexError(col, 4);
        return m[col * 4 + row];
    }
    /// Element at (row, col); indices outside 0..3 raise IndexOutOfRangeError.
    float at(int row, int col) const { return const_cast<Matrix4x4&>(*this).at(row, col); }
    /// Column i as a Vector4.
    Vector4 getColumn(int i) const { return {at(0, i), at(1, i), at(2, i), at(3, i)}; }
    /// Row i as a Vector4.
    Vector4 getRow(int i) const { return {at(i, 0), at(i, 1), at(i, 2), at(i, 3)}; }
    /// Replaces column i.
    void setColumn(int i, Vector4 v) { at(0, i) = v.x; at(1, i) = v.y; at(2, i) = v.z; at(3, i) = v.w; }
    /// Replaces row i.
    void setRow(int i, Vector4 v) { at(i, 0) = v.x; at(i, 1) = v.y; at(i, 2) = v.z; at(i, 3) = v.w; }

    /// The identity matrix.
    static Matrix4x4 identity();
    /// All zeros.
    static Matrix4x4 zero() { return Matrix4x4{}; }
    /// Translate * rotate * scale: scales first, then rotates, then moves.
    static Matrix4x4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Pure translation.
    static Matrix4x4 translate(Vector3 v);
    /// Pure rotation.
    static Matrix4x4 rotate(Quaternion q);
    /// Pure scale.
    static Matrix4x4 scale(Vector3 v);
    /// Left-handed perspective: view +z forward, z in [near, far] maps to clip z/w in [-1, 1].
    /// fovYDeg is the full vertical field of view in degrees; aspect is width / height.
    static Matrix4x4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    /// Left-handed orthographic projection of the view box onto clip [-1, 1] in x, y, z.
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// World-to-view matrix of a camera at position with rotation (view +z forward).
    static Matrix4x4 view(Vector3 position, Quaternion rotation);
    /// World-to-view matrix of a camera at eye looking at target with the given up.
    static Matrix4x4 lookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

    /// General inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    /// Rows and columns swapped.
    Matrix4x4 transpose() const;
    /// Determinant.
    float determinant() const;
    /// Point through the full matrix, including the perspective divide.
    Vector3 multiplyPoint(Vector3 p) const;
    /// Point through an affine matrix (bottom row ignored); faster than multiplyPoint.
    Vector3 multiplyPoint3x4(Vector3 p) const;
    /// Direction through the upper 3x3 (no translation).
    Vector3 multiplyVector(Vector3 v) const;
    /// Translation part of an affine matrix.
    Vector3 getPosition() const { return {m[12], m[13], m[14]}; }
    /// Length of each basis column; the scale of a TRS matrix (always positive).
    Vector3 lossyScale() const;
    /// Rotation of a TRS matrix with its scale divided out.
    Quaternion rotation() const;
};

/// Matrix product; (a * b) applied to v is a * (b * v).
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
/// Matrix times column vector.
Vector4 operator*(const Matrix4x4& a, Vector4 v);
/// Exact element-wise equality.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    /// Rect spanning the two corners.
    static constexpr Rect minMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return std::min(x, x + width); }
    constexpr float xMax() const { return std::max(x, x + width); }
    constexpr float yMin() const { return std::min(y, y + height); }
    constexpr float yMax() const { return std::max(y, y + height); }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    /// True when p is inside; the min edges count as inside, the max edges do not. A rect
    /// with negative width or height covers the same area as its normalised form.
    constexpr bool contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    /// True when the two rects share some area.
    constexpr bool overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

struct Ray {
    Vector3 origin;
    /// Unit length (the constructor normalises it).
    Vector3 direction = Vector3::forward();

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
    /// The point distance units along the ray.
    constexpr Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

/// Axis-aligned box.
struct Bounds {
    Vector3 center;
    /// Half the size along each axis.
    Vector3 extents;

    /// Box from its centre and full size.
    static constexpr Bounds fromCenterSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }
    /// Box spanning mn..mx.
    static constexpr Bounds fromMinMax(Vector3 mn, Vector3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    /// Resets the box to span min..max.
    void setMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    /// True when p is inside or on the surface.
    bool contains(Vector3 p) const;
    /// Grows the box to include p.
    void encapsulate(Vector3 p);
    /// Grows the box to include b.
    void encapsulate(const Bounds& b);
    /// Grows the full size by amount on every axis.
    void expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
    /// True when the boxes touch or overlap.
    bool intersects(const Bounds& b) const;
    /// Point of the box nearest to p (p itself when inside).
    Vector3 closestPoint(Vector3 p) const;
    /// Squared distance from p to the box; 0 inside.
    float sqrDistance(Vector3 p) const;
    /// Distance along ray to where it enters the box (0 when it starts inside).
    bool intersectRay(const Ray& ray, float& distance) const;
};

struct Plane {
    /// Unit normal; the positive side is where it points.
    Vector3 normal = Vector3::up();
    /// Signed distance of the origin from the plane along the normal.
    float distance = 0.0f;

    Plane() = default;
    /// Plane with this normal (normalised here) through point.
    Plane(Vector3 inNormal, Vector3 inPoint);
    /// Plane with this normal (normalised here) at distance d.
    Plane(Vector3 inNormal, float d);
    /// Plane through three points; normal = cross(b - a, c - a), normalised.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    /// Signed distance from the plane to p, positive on the normal's side.
    float getDistanceToPoint(Vector3 p) const { return Vector3::dot(normal, p) + distance; }
    /// True when p is on the normal's side.
    bool getSide(Vector3 p) const { return getDistanceToPoint(p) > 0.0f; }
    /// True when a and b are on the same side.
    bool sameSide(Vector3 a, Vector3 b) const { return getSide(a) == getSide(b); }
    /// p moved onto the plane.
    Vector3 closestPointOnPlane(Vector3 p) const { return p - normal * getDistanceToPoint(p); }
    /// The same plane facing the other way.
    Plane flipped() const { return Plane(-normal, -distance); }
    /// Where the ray meets the plane. True (enter = distance along the ray) when it hits in
    /// front of the origin. Parallel: false with enter = 0. Behind: false with enter < 0.
    bool raycast(const Ray& ray, float& enter) const;
};

}  // namespace dd
