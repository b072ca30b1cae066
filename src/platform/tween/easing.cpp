/*
 * Turns linear progress into eased progress for tweens, and converts curve identifiers to names
 * and back. The three-argument-plus-curve form of ease interpolates between two values by calling
 * the two-argument form, which clamps progress and then evaluates one closed formula. Everything
 * here is a pure calculation over constants, so calls share no mutable state and need no
 * particular order. The name lookups work in both directions over one table indexed by the numeric
 * value of the enum.
 */
#include "platform/tween/easing.h"

#include "platform/core/math.h"

namespace dd {

namespace {

constexpr float kBack = 1.70158f;               // about 10% overshoot
// An in-out curve draws each half at half height, which would halve the overshoot too; the larger
// factor brings it back to about 10%.
constexpr float kBackInOut = kBack * 1.525f;
// Radians per unit of the sine argument. With t scaled by 10 one oscillation lasts 0.3 of the
// tween; the in-out version scales by 20 and gets 0.225.
constexpr float kElastic = 2.0f * mathf::PI / 3.0f;
constexpr float kElasticInOut = 2.0f * mathf::PI / 4.5f;

// Four parabolas that each reach 1 where the next begins, so the curve has no jumps. The added
// constants are the low points of the rebounds. For t = 0.5 the second branch shifts t to about
// -0.04545 and returns 0.015625 + 0.75 = 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float p2(float v) { return v * v; }
float p3(float v) { return v * v * v; }
float p4(float v) { return p2(p2(v)); }
float p5(float v) { return p4(v) * v; }

// Order must follow the numeric values of Ease, because both lookups cast between index and enum.
constexpr std::string_view kNames[kEaseCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

// The negated comparison also sends NaN to 0. Inside the open range 0 to 1 the square roots below
// never see a negative argument. Back and elastic results can leave 0 to 1.
float ease(Ease curve, float t) {
    // The ends are pinned so a finished tween lands exactly on its target value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float pi = mathf::PI;
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * pi * 0.5f);
        case Ease::OutSine: return std::sin(t * pi * 0.5f);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return p2(t);
        case Ease::OutQuad: return 1.0f - p2(1.0f - t);
        // The factor 2 makes both halves meet at 0.5; higher powers need 4, 8 and 16 for the same
        // reason. Here t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * p2(t) : 1.0f - p2(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InCubic: return p3(t);
        case Ease::OutCubic: return 1.0f - p3(1.0f - t);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * p3(t) : 1.0f - p3(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InQuart: return p4(t);
        case Ease::OutQuart: return 1.0f - p4(1.0f - t);
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * p4(t) : 1.0f - p4(-2.0f * t + 2.0f) * 0.5f;
        case Ease::InQuint: return p5(t);
        case Ease::OutQuint: return 1.0f - p5(1.0f - t);
        case Ease::InOutQuint: return t < 0.5f ? 16.0f * p5(t) : 1.0f - p5(-2.0f * t + 2.0f) * 0.5f;
        // Tends to 2^-10, not 0, as t nears 0, so the early return is what supplies the exact
        // start.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - p2(t));
        case Ease::OutCirc: return std::sqrt(1.0f - p2(t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - p2(2.0f * t))) * 0.5f
                            : (std::sqrt(1.0f - p2(-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        case Ease::InBack: return (kBack + 1.0f) * p3(t) - kBack * p2(t);
        case Ease::OutBack: return 1.0f + (kBack + 1.0f) * p3(t - 1.0f) + kBack * p2(t - 1.0f);
        case Ease::InOutBack:
            return t < 0.5f ? p2(2.0f * t) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut) * 0.5f
                            : (p2(2.0f * t - 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) + 2.0f) * 0.5f;
        case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
        case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
        // The 11.125 offset puts the sine at -1 when t = 0.5, so both halves give 0.5 there.
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) * 0.5f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) * 0.5f + 1.0f;
        case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + outBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only when curve holds a value outside the listed cases; it then acts as linear,
    // matching the fallback in easeName.
    return t;
}

// Works for descending ranges too: from 20 to 10 with InQuad at t = 0.5 gives 17.5.
float ease(Ease curve, float from, float to, float t) { return from + (to - from) * ease(curve, t); }

std::string_view easeName(Ease curve) {
    const int i = static_cast<int>(curve);
    return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("Linear");
}

// Matching is exact and case-sensitive; an unknown or empty name gives nullopt, leaving the
// fallback to the caller.
std::optional<Ease> parseEase(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace dd
