// AnimationCurve: an authored curve of keys (time, value, tangents) evaluated with cubic
// Hermite segments, clamped at both ends. The keeper's hand-reach weights, its sideways
// flight and the AI shooter's curve width are such curves. Depends on core reflection.
#pragma once
#include <initializer_list>

#include "platform/core/list.h"
#include "platform/core/reflection.h"

namespace dd {

struct Keyframe {
    DD_STRUCT(Keyframe)
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

struct AnimationCurve {
    DD_STRUCT(AnimationCurve)
    List<Keyframe> keys;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {}
    /// The value at time t; the first / last key's value outside the keyed span, 0 with no keys.
    float evaluate(float t) const;
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// An S-shaped ease from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    /// A constant value.
    static AnimationCurve constant(float v);
};

}  // namespace dd
