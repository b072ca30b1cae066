// World-side helpers: the chase light of the guide arrows, the self-destroying effect, the
// animation-event sounds ("No Clip" when one is missing) and the ceiling fan.
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/simple_animation.h"
#include "story/animation_events.h"
#include "story/explosion_destruction.h"
#include "story/foot_steps.h"
#include "story/play_ceiling_fan_animation.h"
#include "story/trails.h"
#include "story_fixture.h"

namespace dd::test {
namespace {

// Checks the world-side helpers by building small objects, running the simulated clock and reading
// back colours, sound counts, log lines or whether an object still exists. This fixture supplies
// the row for the chase light tests: three arrows of two parts each, stored so that part p of
// arrow a has index 2a + p. The row is left inactive, and each test adds the light component
// before switching it on, so the component starts with all the arrows in place. Pausing is done
// through the shared time scale, which the tests put back to 1 before they go on.
struct TrailsTest : StoryTest {
    GameObject* row = nullptr;
    std::vector<Transform*> parts;  // arrow 0 first, second, arrow 1 first, second, ...

    // Three arrows; the first two are interface images, the third a drawn mesh.
    TrailsTest() {
        row = &GameObject::create("GuideArrows");
        row->setActive(false);
        const Color colours[3] = {Color(0.2f, 0.8f, 1, 1), Color(1, 0.5f, 0, 1), Color(0.1f, 1, 0.3f, 1)};
        for (int a = 0; a < 3; ++a) {
            GameObject& arrow = GameObject::create("Arrow" + std::to_string(a));
            arrow.transform().setParent(&row->transform());
            for (int p = 0; p < 2; ++p) {
                GameObject& part = GameObject::create("Part" + std::to_string(p));
                part.transform().setParent(&arrow.transform());
                // The second part starts white, so finding the arrow's colour on it later proves
                // that the colour was copied from the first part.
                const Color c = p == 0 ? colours[a] : Color::white();
                if (a < 2) {
                    part.addComponent<Image>().color = c;
                } else {
                    part.addComponent<MeshRenderer>().setSharedMaterial(makeColorMaterial(c, "Unlit/Transparent"));
                }
                parts.push_back(&part.transform());
            }
        }
    }
    std::vector<float> alphas() const {
        std::vector<float> out;
        // Rounding to one decimal lets the lists be compared exactly: 0.3999 becomes 4 / 10, the
        // same float as 0.4f.
        for (Transform* p : parts) out.push_back(std::round(Trails::partColor(*p).a * 10) / 10);
        return out;
    }
};

TEST_F(TrailsTest, TheLightRunsAlongTheArrowsOnePartASecondAndStartsOverWhenReEnabled) {
    row->addComponent<Trails>();
    row->setActive(true);
    using A = std::vector<float>;
    const float d = 0.4f, l = 1.0f;
    const std::vector<A> expected = {
        {l, d, d, d, d, d},  // 0.5 s: arrow 0, first part
        {d, l, d, d, d, d},  // 1.5 s: arrow 0, second part
        {d, d, l, d, d, d},  // 2.5 s
        {d, d, d, l, d, d},
        {d, d, d, d, l, d},
        {d, d, d, d, d, l},
        {l, d, d, d, d, d},  // 6.5 s: round again
    };
    // Starting half a second in puts each sample in the middle of a one-second step, away from the
    // moment the light moves.
    world.runFor(0.5f);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(alphas(), expected[i]) << "at " << i + 0.5 << " s";
        world.runFor(1.0f);
    }
    // Colours keep the first part's red, green and blue.
    EXPECT_EQ(Trails::partColor(*parts[1]).withAlpha(1), Color(0.2f, 0.8f, 1, 1));
    // Index 5 is the second part of the third arrow, so this covers the mesh material as the line
    // before covers an image. Alpha is set to 1 on both because the light changes it.
    EXPECT_EQ(Trails::partColor(*parts[5]).withAlpha(1), Color(0.1f, 1, 0.3f, 1));

    // The loop leaves the clock at 7.5 s, with the light on the second part. Finding it on the
    // first part half a second after re-enabling shows that the run restarted and did not resume.
    row->setActive(false);
    row->setActive(true);
    world.runFor(0.5f);
    EXPECT_EQ(alphas(), expected[0]);
}

TEST_F(TrailsTest, TheLightHoldsWhileTheGameIsPaused) {
    row->addComponent<Trails>();
    row->setActive(true);
    world.runFor(0.5f);
    Time::setTimeScale(0);
    // If paused time counted, the light would stand at 3.5 s, on the fourth part.
    world.runFor(3);
    Time::setTimeScale(1);
    EXPECT_EQ(alphas(), (std::vector<float>{1, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f}));
}

TEST_F(StoryTest, ExplosionEffectsGoThreeSecondsOfScaledTimeAfterTheyShow) {
    GameObject& fx = GameObject::create("Sparks");
    fx.addComponent<ExplosionDestruction>();
    Ref<GameObject> ref(&fx);
    world.runFor(1);
    Time::setTimeScale(0);
    world.runFor(5);
    Time::setTimeScale(1);
    EXPECT_TRUE(ref) << "paused time does not count";
    // The scaled time is 1 + 1.9 = 2.9 s here and 3.1 s after the next run, on either side of the
    // three-second life.
    world.runFor(1.9f);
    EXPECT_TRUE(ref);
    world.runFor(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(StoryTest, AnimationEventSoundsPlayOnceOrSayNoClip) {
    GameObject& dad = GameObject::create("Dad");
    auto& src = dad.addComponent<AudioSource>();
    src.playOnAwake = false;
    auto& ev = dad.addComponent<AnimationEvents>();
    ev.FootStepClip = "Sound/footstep";
    // Two kinds of missing clip are covered: this path leads to no sound, and the sword clip is
    // never set at all.
    ev.BowReadyClip = "Sound/no_such_sound";
    frame();
    EXPECT_TRUE(ev.audio.get() == &src);
    log::Capture cap;
    ev.FootStep();
    EXPECT_EQ(src.oneShotCount(), 1);
    ev.SwordSlash();
    EXPECT_EQ(cap.count("No Clip"), 1);
    EXPECT_EQ(src.oneShotCount(), 1) << "a missing clip plays nothing";
    ev.BowReady();
    EXPECT_EQ(cap.count("No Clip"), 2) << "a clip that cannot be found counts as missing";

    auto& steps = dad.addComponent<FootSteps>();
    steps.clip = "Sound/footstep";
    // The footstep component finds the source on its own object without waiting for a frame, so
    // its sound adds to the same counter, which goes from 1 to 2.
    EXPECT_TRUE(steps.audioSource.get() == &src);
    steps.Step();
    EXPECT_EQ(src.oneShotCount(), 2);
}

TEST_F(StoryTest, AnimationEventsAreCalledByName) {
    GameObject& dad = GameObject::create("Dad");
    dad.addComponent<AudioSource>().playOnAwake = false;
    auto& ev = dad.addComponent<AnimationEvents>();
    frame();
    log::Capture cap;
    for (const char* op : {"FootStep", "SwordSlash", "BowReady"}) {
        // A new list for each operation keeps the calls apart; one shared list would run 1 + 2 + 3
        // = 6 calls instead of 3.
        EventList<> list;
        list.addPersistent(&ev, op);
        list.invoke();
    }
    EXPECT_EQ(cap.count("No Clip"), 3);
}

TEST_F(StoryTest, CeilingFanTurnsOnlyWhenSwitchedOn) {
    for (bool on : {true, false}) {
        GameObject& fan = GameObject::create("Fan");
        auto& anim = fan.addComponent<SimpleAnimation>();
        // With automatic playing off, only the fan component can start the clip.
        anim.playAutomatically = false;
        ASSERT_TRUE(anim.addClipJson(
            R"({"name": "CeilingFanRotate", "wrapMode": "Loop", "tracks": [{"channel": "Rotation", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]]}]})"));
        // The switch is set after the component is added, so it has to be read later than that, by
        // the end of the next frame.
        fan.addComponent<PlayCeilingFanAnimation>().TurnFanOn = on;
        frame();
        EXPECT_EQ(anim.isPlaying("CeilingFanRotate"), on);
    }
}

}  // namespace
}  // namespace dd::test
