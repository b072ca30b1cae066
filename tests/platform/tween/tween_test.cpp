// Tweens: timing, easing, callbacks, killing, bound targets and time scale.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

namespace dd {
namespace {

// Gives each test a fresh world with a tween system and a fixed frame of 0.1 s, so frame counts
// read as time: stepFrames(10) is one second. Changing the frame time shifts the expected values
// throughout these tests.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        // The static Tween calls depend on this system. Without it they return dead handles, as
        // the last test shows.
        world.addSystem(std::make_unique<TweenSystem>());
        world.setHeadlessFrameTime(0.1f);
    }
    World world;
};

TEST_F(TweenTest, ReachesItsEndValueExactlyAtItsTimeAndCompletesOnce) {
    std::vector<float> values;
    int completed = 0;
    // The end value must be 0.7f itself. Computing 0.1f + (0.7f - 0.1f) * 1 may round to a
    // neighbouring float, hence the exact comparison after the tenth frame.
    TweenHandle h = Tween::value(0.1f, 0.7f, 1.0f)
                        .setEase(Ease::InOutSine)
                        .onUpdate([&](float v) { values.push_back(v); })
                        .onComplete([&] { ++completed; });
    auto& go = GameObject::create("mover");
    go.transform().setPosition({1, 2, 3});
    const Vector3 target{-4.3f, 0.7f, 9.1f};
    Tween::move(go.transform(), target, 1.0f).setEase(Ease::OutBack);

    // Nine frames are 0.9 s: one update per frame, and still short of the end.
    world.stepFrames(9);
    EXPECT_EQ(completed, 0);
    ASSERT_EQ(values.size(), 9u);
    EXPECT_LT(values.back(), 0.7f);
    EXPECT_TRUE(h.isAlive());

    // The tenth step has to count as the full second, although 0.1f is not exactly a tenth and the
    // sum of ten steps carries a rounding error.
    world.stepFrames(1);
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values.back(), 0.7f);
    const Vector3 p = go.transform().position();
    EXPECT_EQ(p.x, target.x);
    EXPECT_EQ(p.y, target.y);
    EXPECT_EQ(p.z, target.z);
    EXPECT_FALSE(h.isAlive());

    // Frames after the end must neither update nor complete again, and the finished tweens must be
    // gone from the count.
    world.stepFrames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(values.size(), 10u);
    EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenTest, FollowsItsEasingCurve) {
    struct Case {
        Ease curve;
        float atHalf;  // value of a 0 -> 10 tween half-way through
    };
    const Case cases[] = {{Ease::Linear, 5.0f}, {Ease::InQuad, 2.5f}, {Ease::OutQuad, 7.5f}, {Ease::InCubic, 1.25f}};
    std::vector<float> last(std::size(cases), -1);
    // The callbacks run later, inside stepFrames, when the loop variable no longer exists. That is
    // why i is captured by value and the vector, which outlives them, by reference.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        Tween::value(0, 10, 1.0f).setEase(cases[i].curve).onUpdate([&last, i](float v) { last[i] = v; });
    world.stepFrames(5);
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_NEAR(last[i], cases[i].atHalf, 1e-4) << i;

    auto& go = GameObject::create("fader");
    Color seen;
    // Half-way, InQuad gives 0.25: red goes from 1 to 1 - 0.25 = 0.75 and alpha from 0 to 0.25.
    // The scale tween sets no curve and starts from the transform's current 1, so a linear
    // half-way to 3 is 2.
    Tween::color(go, Color(1, 0, 0, 0), Color(0, 0, 1, 1), 1.0f, [&](Color c) { seen = c; }).setEase(Ease::InQuad);
    Tween::scale(go.transform(), Vector3(3, 3, 3), 1.0f);
    world.stepFrames(5);
    EXPECT_NEAR(seen.r, 0.75f, 1e-4);
    EXPECT_NEAR(seen.a, 0.25f, 1e-4);
    EXPECT_NEAR(go.transform().localScale().x, 2.0f, 1e-4);
}

TEST_F(TweenTest, KillStopsItWhereItIs) {
    auto& go = GameObject::create("camera");
    int completed = 0;
    TweenHandle h = Tween::moveLocal(go.transform(), Vector3(10, 0, 0), 1.0f).onComplete([&] { ++completed; });
    world.stepFrames(3);
    const float x = go.transform().localPosition().x;
    EXPECT_NEAR(x, 3.0f, 1e-4);
    // A plain kill leaves the object at x = 3 and skips the completion call.
    Tween::kill(h);
    world.stepFrames(10);
    EXPECT_EQ(go.transform().localPosition().x, x);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h.isAlive());
    // Adding 100 rather than 1 would tell a call through the dead handle apart from an ordinary
    // completion.
    h.setDelay(1).onComplete([&] { completed += 100; });  // an old handle is inert
    world.stepFrames(2);
    EXPECT_EQ(completed, 0);

    TweenHandle finishing = Tween::moveLocal(go.transform(), Vector3(0, 5, 0), 1.0f).onComplete([&] { ++completed; });
    world.stepFrames(2);
    // With true the kill first jumps to the end value and runs the completion call, both before it
    // returns: no frame is stepped before the checks.
    Tween::kill(finishing, true);
    EXPECT_EQ(go.transform().localPosition().y, 5.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItSilently) {
    auto& go = GameObject::create("icon");
    auto& other = GameObject::create("other");
    int completed = 0, updates = 0;
    Tween::scale(go.transform(), Vector3(0.9f, 0.9f, 1), 1.0f).onComplete([&] { ++completed; });
    Tween::value(go, 0.5f, 1.0f, 1.0f, [&](float) { ++updates; }).onComplete([&] { ++completed; });
    // A tween bound to another object is the control: destroying the first target must not disturb
    // it. A null update callback is accepted.
    TweenHandle keep = Tween::value(other, 0, 1, 1.0f, nullptr);
    world.stepFrames(2);
    EXPECT_TRUE(Tween::isTweening(go));
    log::Capture cap;
    // The object is still there for the next frame's tween update, so the count is two frames
    // before this call plus one after it: 3.
    destroy(&go);
    world.stepFrames(10);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(updates, 3);  // the object lives until the end of the frame after destroy()
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
    EXPECT_FALSE(keep.isAlive());  // finished normally meanwhile

    TweenHandle a = Tween::value(other, 0, 1, 5.0f, nullptr);
    TweenHandle b = Tween::scale(other.transform(), Vector3::one() * 2, 5.0f);
    // Bound to no object, so killAll(other) must pass it by, while it ends both the tween bound to
    // the object and the one bound to its transform.
    TweenHandle free = Tween::value(0, 1, 5.0f);
    Tween::killAll(other);
    EXPECT_FALSE(a.isAlive());
    EXPECT_FALSE(b.isAlive());
    EXPECT_TRUE(free.isAlive());
    EXPECT_FALSE(Tween::isTweening(other));
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensOnly) {
    float scaled = -1, unscaled = -1;
    int unscaledDone = 0;
    Tween::value(0, 1, 1.0f).onUpdate([&](float v) { scaled = v; });
    Tween::value(0, 1, 1.0f).setIgnoreTimeScale().onUpdate([&](float v) { unscaled = v; }).onComplete([&] {
        ++unscaledDone;
    });
    // At scale 0 the scaled tween is still updated, but with no time passing. It therefore reports
    // its start value 0 and not the -1 the variable began with.
    Time::setTimeScale(0);
    world.stepFrames(10);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(unscaledDone, 1);
    Time::setTimeScale(1);
    world.stepFrames(10);
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, DelayAndPingPongLoops) {
    std::vector<float> values;
    int completed = 0;
    // The way back is the second of the two loops, so the whole run is 0.5 + 1 + 1 = 2.5 s, or 25
    // frames. The delay is waited once, not per loop, and completion comes once, after both.
    Tween::value(2, 4, 1.0f)
        .setDelay(0.5f)
        .setLoops(2, LoopType::PingPong)
        .onUpdate([&](float v) { values.push_back(v); })
        .onComplete([&] { ++completed; });
    world.stepFrames(4);
    EXPECT_TRUE(values.empty());
    world.stepFrames(11);  // 0.5 s waiting + 1 s out
    EXPECT_EQ(values.back(), 4.0f);
    // At 2.0 s the tween is half-way back from 4 to 2, which is 3.
    world.stepFrames(5);
    EXPECT_NEAR(values.back(), 3.0f, 1e-4);  // on the way back
    world.stepFrames(5);
    EXPECT_EQ(values.back(), 2.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, StartedDuringAFrameBeginsOnTheNext) {
    float seen = -1;
    int completed = 0;
    // a chained tween started from a completion call waits for the next frame as well
    Tween::value(0, 1, 0.1f).onComplete([&] {
        Tween::value(5, 6, 0.1f).onUpdate([&](float x) { seen = x; }).onComplete([&] { ++completed; });
    });
    // The outer tween lasts exactly one frame and starts the inner one while tweens are being
    // updated. If the inner one advanced in that same frame, seen would already be 6.
    world.stepFrames(1);
    EXPECT_EQ(seen, -1.0f);
    world.stepFrames(1);
    EXPECT_EQ(seen, 6.0f);
    EXPECT_EQ(completed, 1);
}

// Uses a plain TEST, because the fixture would add the tween system whose absence is the point
// here.
TEST(TweenWithoutSystem, DoesNothingAndSaysSoOnce) {
    log::setEcho(false);
    World world;
    log::Capture cap;
    TweenHandle h = Tween::value(0, 1, 1.0f);
    Tween::value(0, 1, 1.0f);
    EXPECT_FALSE(h.isAlive());
    // Two calls were made but one error is expected, so a game without the system does not flood
    // its log.
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 1);
    world.stepFrames(3);
}

}  // namespace
}  // namespace dd
