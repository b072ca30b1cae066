#include "platform/core/random.h"

// Keep a * b + c as two rounded operations so every compiler and CPU (ARM phones fuse by
// default under clang) lands on the same floats. GCC only fuses in GNU mode, which the
// build does not use.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace dd {

namespace {

constexpr std::uint32_t kDefaultSeed = 0x2545F491u;

constexpr std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32 spreads a small seed over the whole state, so seeds 1 and 2 give unrelated runs.
constexpr std::uint32_t splitMix(std::uint32_t& s) {
    std::uint32_t z = (s += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

constexpr RandomState seeded(std::uint32_t seed) {
    RandomState st;
    std::uint32_t s = seed;
    for (std::uint32_t& word : st.s) word = splitMix(s);
    if (st.s[0] == 0 && st.s[1] == 0 && st.s[2] == 0 && st.s[3] == 0) st.s[0] = 1;
    return st;
}

// Uniform in [-1, 1].
float signedUnit() { return Random::value() * 2.0f - 1.0f; }

}  // namespace

// constinit: draws made by other static initialisers must see a seeded generator.
constinit RandomState Random::state_ = seeded(kDefaultSeed);

void Random::setSeed(std::uint32_t seed) { state_ = seeded(seed); }

RandomState Random::getState() { return state_; }

void Random::setState(const RandomState& state) {
    state_ = state;
    if (state_ == RandomState{}) state_ = seeded(kDefaultSeed);
}

std::uint32_t Random::nextUInt() {
    std::uint32_t* s = state_.s;
    const std::uint32_t result = rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint32_t span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(min));
    // Reject the few values that would make low results more likely than high ones.
    const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
    std::uint32_t r;
    do {
        r = nextUInt();
    } while (r < limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(nextUInt() >> 8) / 16777215.0f;
}

float Random::range(float min, float maxInclusive) {
    const float t = value();
    const float v = min * (1.0f - t) + maxInclusive * t;
    const float lo = mathf::min(min, maxInclusive), hi = mathf::max(min, maxInclusive);
    return mathf::clamp(v, lo, hi);
}

Vector3 Random::insideUnitSphere() {
    // Rejection keeps to +, * and compares, which are bit-identical everywhere (unlike sin/cbrt).
    for (;;) {
        Vector3 p{signedUnit(), signedUnit(), signedUnit()};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p{signedUnit(), signedUnit(), signedUnit()};
        const float sq = p.sqrMagnitude();
        if (sq <= 1.0f && sq > 1e-4f) return p / std::sqrt(sq);
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{signedUnit(), signedUnit()};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion Random::rotation() {
    // A uniform point of the 4D ball, pushed to its surface, is a uniform rotation.
    for (;;) {
        Quaternion q{signedUnit(), signedUnit(), signedUnit(), signedUnit()};
        const float sq = Quaternion::dot(q, q);
        if (sq <= 1.0f && sq > 1e-4f) {
            const float n = std::sqrt(sq);
            return {q.x / n, q.y / n, q.z / n, q.w / n};
        }
    }
}

}  // namespace dd
