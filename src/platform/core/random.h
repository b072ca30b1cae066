// Random: the one seedable random generator the whole game draws from, so a run replays
// exactly from its seed on every platform. The generator (xoshiro128**) and every
// distribution are our own integer/IEEE float code; nothing comes from <random>, whose
// distributions differ between standard libraries. Depends on math.h.
// Main-thread only, like the rest of the gameplay state.
#pragma once
#include <cstdint>

#include "platform/core/math.h"

namespace dd {

/// Full generator state, for saving and restoring a sequence.
struct RandomState {
    std::uint32_t s[4] = {0, 0, 0, 0};
};

inline bool operator==(const RandomState& a, const RandomState& b) {
    return a.s[0] == b.s[0] && a.s[1] == b.s[1] && a.s[2] == b.s[2] && a.s[3] == b.s[3];
}

class Random {
public:
    /// Restarts the sequence from seed; the same seed always gives the same draws.
    static void setSeed(std::uint32_t seed);
    /// Current state; setState(getState()) later replays the draws made in between.
    static RandomState getState();
    /// Restores a state from getState(); an all-zero state (which would stick) is reseeded.
    static void setState(const RandomState& state);

    /// Whole number in [min, maxExclusive); min when maxExclusive <= min.
    static int range(int min, int maxExclusive);
    /// Float in [min, maxInclusive] (either order of the bounds).
    static float range(float min, float maxInclusive);
    /// Float in [0, 1], both ends included.
    static float value();
    /// Uniform point inside (or on) the unit sphere.
    static Vector3 insideUnitSphere();
    /// Uniform point on the unit sphere (a random direction).
    static Vector3 onUnitSphere();
    /// Uniform point inside (or on) the unit circle.
    static Vector2 insideUnitCircle();
    /// Uniformly distributed rotation.
    static Quaternion rotation();

    /// Next raw 32 random bits.
    static std::uint32_t nextUInt();

private:
    static RandomState state_;
};

}  // namespace dd
