/*
 * Seeds the shared generator and checks what comes out: exact sequences, saved and restored state,
 * the bounds of the int and float ranges, and geometric helpers. The generator is static state, so
 * the fixture reseeds it before each test, which makes the statistical checks repeatable. Tests
 * that need an exact sequence set a seed or state of their own on top of that.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace dd {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::setSeed(1234); }
};

TEST_F(RandomTest, SameSeedGivesSameSequence) {
    std::vector<float> first;
    // Mixes a float draw with an int draw, so a replay must reproduce both kinds from the one
    // stream.
    for (int i = 0; i < 50; ++i) first.push_back(Random::value() + static_cast<float>(Random::range(0, 1000)));
    Random::setSeed(1234);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::value() + static_cast<float>(Random::range(0, 1000)), first[i]);
    Random::setSeed(1235);
    int same = 0;
    for (int i = 0; i < 50; ++i) same += Random::value() + static_cast<float>(Random::range(0, 1000)) == first[i];
    // A different seed may still hit an equal sum by chance, so up to two matches are tolerated.
    EXPECT_LT(same, 3);
}

TEST_F(RandomTest, SequenceIsFixedAcrossPlatforms) {
    // Values worked out independently from the published splitmix32 and xoshiro128**
    // algorithms; if these move, recorded runs stop replaying.
    Random::setSeed(42);
    const std::vector<std::uint32_t> raw = {2837322924u, 544945897u, 479756282u, 3500138142u};
    for (std::uint32_t expected : raw) EXPECT_EQ(Random::nextUInt(), expected);
    Random::setSeed(42);
    // The first four agree with the raw draws above taken modulo 6: 2837322924 gives 0, 544945897
    // gives 1, 479756282 gives 2 and 3500138142 gives 0.
    const std::vector<int> dice = {0, 1, 2, 0, 0, 0, 4, 4};
    for (int expected : dice) EXPECT_EQ(Random::range(0, 6), expected);
    // One step of the generator from a hand-checkable state.
    RandomState st;
    st.s[0] = 1; st.s[1] = 2; st.s[2] = 3; st.s[3] = 4;
    Random::setState(st);
    EXPECT_EQ(Random::nextUInt(), 11520u);  // rotl(2 * 5, 7) * 9
}

TEST_F(RandomTest, StateSaveAndRestoreReplays) {
    // Draws once first, so the saved state lies inside the sequence and not at the seed.
    Random::value();
    const RandomState saved = Random::getState();
    const float a = Random::value();
    const int b = Random::range(-50, 50);
    Random::setState(saved);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::range(-50, 50), b);
    Random::setState(RandomState{});  // the all-zero state would return zeros forever
    // The OR of eight draws is zero only if all eight are zero.
    std::uint32_t orBits = 0;
    for (int i = 0; i < 8; ++i) orBits |= Random::nextUInt();
    EXPECT_NE(orBits, 0u);
}

TEST_F(RandomTest, IntRangeExcludesMaxAndCoversAllValues) {
    struct Case { int min, max; };
    // Includes a range of one value and one as wide as int allows, whose width of 4294967295 does
    // not fit an int.
    const std::vector<Case> cases = {{0, 5}, {-3, 3}, {10, 11}, {-2147483647 - 1, 2147483647}, {0, 2}};
    for (const Case& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[v];
        }
        // Widened before subtracting, since the full-width case would overflow. Only ranges of ten
        // values or fewer are expected to be covered completely by 2000 draws.
        if (static_cast<long long>(c.max) - c.min <= 10) {
            EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min);
        }
    }
    // An empty or reversed int range gives back its first argument.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 2), 5);
}

TEST_F(RandomTest, OverloadsPickIntOrFloat) {
    // range(0, 5) must be the int overload (never 5); range(0.f, 1.f) the float one.
    bool sawFraction = false;
    for (int i = 0; i < 200; ++i) {
        auto n = Random::range(0, 5);
        static_assert(std::is_same_v<decltype(n), int>);
        auto f = Random::range(0.0f, 1.0f);
        static_assert(std::is_same_v<decltype(f), float>);
        sawFraction |= f != std::floor(f);
    }
    EXPECT_TRUE(sawFraction);
}

TEST_F(RandomTest, FloatRangeStaysInsideInclusiveBounds) {
    struct Case { float min, max; };
    const std::vector<Case> cases = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {0.1f, 0.3f}, {3.0f, 3.0f}, {10.0f, 2.0f}};
    for (const Case& c : cases) {
        // Reversed float bounds are accepted: (10, 2) draws between 2 and 10.
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = Random::range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        EXPECT_LE(seenHi - seenLo, hi - lo);
        if (hi > lo) {
            EXPECT_GT(seenHi - seenLo, 0.95f * (hi - lo));  // spread over the range
        }
    }
    float mean = 0.0f;
    for (int i = 0; i < 10000; ++i) mean += Random::value();
    // The mean of 10000 uniform draws strays by about 0.003, so 0.02 leaves ample room.
    EXPECT_NEAR(mean / 10000.0f, 0.5f, 0.02f);
}

TEST_F(RandomTest, SpherePointsCircleAndRotations) {
    Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 in = Random::insideUnitSphere();
        ASSERT_LE(in.sqrMagnitude(), 1.0f);
        const Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        // Evenly spread directions cancel out, so the mean of 2000 unit vectors is close to zero;
        // a bias would leave a longer one.
        sum += on;
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_LT((sum / 2000.0f).magnitude(), 0.1f);  // no favoured direction
}

}  // namespace
}  // namespace dd
