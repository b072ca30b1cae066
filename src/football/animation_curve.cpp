/*
 * Evaluates a curve by finding the first segment whose end is not before t and blending its two
 * keys with Hermite weights. Keys must therefore be in ascending time order, as nothing here sorts
 * them. The factory functions build two-key curves that differ only in their values and tangents.
 */
#include "football/animation_curve.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER_AS(Keyframe, "Keyframe") {
    t.field("time", &Keyframe::time);
    t.field("value", &Keyframe::value);
    t.field("inTangent", &Keyframe::inTangent);
    t.field("outTangent", &Keyframe::outTangent);
}

DD_REGISTER_AS(AnimationCurve, "AnimationCurve") { t.field("keys", &AnimationCurve::keys); }

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    if (t <= first.time) return first.value;
    if (t >= last.time) return last.value;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        if (t > b.time) continue;
        const float dt = b.time - a.time;
        if (dt <= 0) return b.value;
        // s runs from 0 to 1 across the segment. For keys (0, 0) and (2, 4) with slope 2, t = 1
        // gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2, a point on the straight line.
        const float s = (t - a.time) / dt;
        const float s2 = s * s, s3 = s2 * s;
        // Cubic Hermite with tangents in value units per time unit.
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent +
               (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.inTangent;
    }
    return last.value;
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope becomes 0; evaluate then gives v0 up to t0
    // and v1 after it.
    const float k = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve{{t0, v0, k, k}, {t1, v1, k, k}};
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

// The times 0 and 1 don't limit the curve: evaluate clamps outside them, and between two equal,
// flat keys the weights add up to 1.
AnimationCurve AnimationCurve::constant(float v) { return AnimationCurve{{0, v, 0, 0}, {1, v, 0, 0}}; }

}  // namespace dd
