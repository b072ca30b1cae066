// Cutscene player and off-screen indicators: tracks at given times, signals once, skipping
// near the end, the end notification, and indicator visibility.
#include <string>

#include "anim_fixture.h"
#include "platform/anim/off_screen_indicator.h"
#include "platform/anim/playable_director.h"
#include "platform/core/type_builder.h"

namespace dd {

// These tests drive a cutscene director through a JSON timeline in a stepped world, then check
// indicator placement first as plain arithmetic and then through live objects. The director
// resolves scene paths and component op names from the timeline text, so the fixture has to create
// objects whose names match that text. The recorder below appends signal calls to one vector,
// which makes both the firing order and any repeat visible. Time moves only when a test steps the
// world or calls setTime, so assertions are placed just after known points on the timeline.
struct CueSink : Behaviour {
    DD_OBJECT(CueSink, Behaviour)
public:
    std::vector<std::string> cues;
    void Cue(const std::string& s) { cues.push_back(s); }
    void Ping() { cues.push_back("ping"); }
};
// The strings registered here are what the timeline's "op" entries look up, so renaming one means
// changing kCutscene too. Cue receives the marker's "arg" string, while Ping takes no argument and
// records a fixed word, covering both call shapes.
DD_REGISTER(CueSink) {
    t.op("Cue", &CueSink::Cue);
    t.op("Ping", &CueSink::Ping);
}

namespace test {
namespace {

// The times are picked so that each track has a boundary to test. The last transform key has no
// rotation, so rotation ends at 2 s while position goes on to 3 s. Markers sit at both ends, 0 and
// 4, and the one at 3.2 is retroactive, unlike its neighbours at 1.5 and 3.0.
const char* kCutscene = R"({
  "duration": 4,
  "tracks": [
    {"type": "activation", "target": "/Rig/Prop", "intervals": [[1, 2.5]], "postPlayback": "inactive"},
    {"type": "transform", "target": "/Rig/CutsceneCamera",
     "keys": [{"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]},
              {"time": 2, "position": [10, 0, 0], "rotation": [0, 90, 0]},
              {"time": 3, "position": [10, 5, 0]}]},
    {"type": "animation", "target": "/Actor", "keys": [{"time": 0.5, "state": "walk"}, {"time": 3.5, "state": "attack"}]},
    {"type": "signal", "markers": [
      {"time": 0, "calls": [{"target": "/Listener", "component": "CueSink", "op": "Cue", "arg": "start"}]},
      {"time": 1.5, "calls": [{"target": "/Listener", "component": "CueSink", "op": "Cue", "arg": "middle"}]},
      {"time": 3.0, "calls": [{"target": "/Listener", "component": "CueSink", "op": "Ping"}]},
      {"time": 3.2, "retroactive": true, "calls": [{"target": "/Listener", "component": "CueSink", "op": "Cue", "arg": "must"}]},
      {"time": 4, "calls": [{"target": "/Listener", "component": "CueSink", "op": "Cue", "arg": "end"}]}
    ]}
  ]
})";

// The state names must match those in the animation track of kCutscene. The "idle" state comes
// first and is not named by the timeline, so seeing "walk" or "attack" later shows that the track
// changed the state.
const char* kActor = R"({
  "parameters": [],
  "layers": [{"states": [{"name": "idle"}, {"name": "walk", "pose": "walk"}, {"name": "attack", "pose": "attack"}]}]
})";

struct DirectorTest : AnimWorld {
    GameObject* prop = nullptr;
    GameObject* cam = nullptr;
    Animator* actor = nullptr;
    CueSink* sink = nullptr;
    PlayableDirector* dir = nullptr;
    int stops = 0;
    // Assets are stored under their names before the controller and director refer to them. The
    // objects are named to form the paths /Rig/Prop, /Rig/CutsceneCamera, /Actor and /Listener
    // used in the timeline.
    DirectorTest() {
        AnimAssets::putTimeline("test_cutscene", kCutscene);
        AnimAssets::putController("test_actor", kActor);
        GameObject& rig = GameObject::create("Rig");
        prop = &point("Prop", rig.transform(), {});
        // Starting inactive makes the activation track prove that its path lookup reaches objects
        // that are switched off.
        prop->setActive(false);
        cam = &point("CutsceneCamera", rig.transform(), {});
        GameObject& a = figure("Actor");
        actor = &a.addComponent<Animator>();
        actor->setController("test_actor");
        sink = &GameObject::create("Listener").addComponent<CueSink>();
        dir = &GameObject::create("Director").addComponent<PlayableDirector>();
        dir->playableAsset = "test_cutscene";
        stopCount = dir->stopped.connect([this](PlayableDirector&) { ++stops; });
    }
    // The world outlives this fixture's members and stops the director as it goes.
    ~DirectorTest() override { stopCount.disconnect(); }
    Connection stopCount;
    // Steps the world in 0.02 s frames until the director reaches t. The 1e-6 slack keeps a clock
    // that rounding leaves a hair short of t from taking one more frame. The isPlaying test is
    // needed because a stopped director reports time 0, which would keep the loop running forever.
    void runTo(double t) {
        while (dir->time() + 1e-6 < t && dir->isPlaying()) world.step(0.02f);
    }
};

TEST_F(DirectorTest, TracksApplyAtTheirTimes) {
    dir->play();
    EXPECT_EQ(dir->duration(), 4.0);
    EXPECT_FALSE(prop->activeSelf());
    runTo(1.1);
    EXPECT_TRUE(prop->activeSelf()) << "the activation track found the inactive object";
    EXPECT_EQ(actor->getCurrentAnimatorStateInfo(0).name, "walk");
    // At 1.1 s the camera is 1.1 / 2 = 0.55 of the way between its first two keys, giving x = 5.5
    // and a yaw of 49.5 degrees. One frame moves it 0.1 units or 0.9 degrees, so the tolerances
    // allow for being a frame off.
    EXPECT_NEAR(cam->transform().position().x, 5.5f, 0.15f);
    EXPECT_NEAR(cam->transform().eulerAngles().y, 49.5f, 1.5f);
    runTo(2.6);
    EXPECT_FALSE(prop->activeSelf());
    // At 2.6 s the position is 0.6 of the way from the key at 2 s to the one at 3 s, so y is 0.6 *
    // 5 = 3.
    EXPECT_NEAR(cam->transform().position().y, 3.0f, 0.15f);
    EXPECT_NEAR(cam->transform().eulerAngles().y, 90.0f, 0.5f) << "rotation holds after its last key";
    runTo(3.6);
    EXPECT_EQ(actor->getCurrentAnimatorStateInfo(0).name, "attack");
}

TEST_F(DirectorTest, SignalsFireOnceAndTheEndIsNotified) {
    dir->play();
    // The marker at time 0 has to fire inside play() itself, since no frame has been stepped yet.
    EXPECT_EQ(sink->cues, (std::vector<std::string>{"start"}));
    world.runFor(5.0f);
    EXPECT_EQ(sink->cues, (std::vector<std::string>{"start", "middle", "ping", "must", "end"}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(dir->state(), PlayState::Stopped);
    // Stopping rewinds the clock to zero, unlike Hold mode, which stays at the duration.
    EXPECT_EQ(dir->time(), 0.0);
    EXPECT_FALSE(prop->activeSelf());
}

TEST_F(DirectorTest, SkippingNearTheEndPlaysTheRestAndEnds) {
    dir->play();
    world.runFor(0.5f);
    // This jumps from about 0.5 s to 3.9 s, passing the markers at 1.5, 3.0 and 3.2 and the
    // "attack" key at 3.5. The end marker at 4 is still ahead and is reached by normal playback.
    dir->setTime(dir->duration() - 0.1);
    EXPECT_TRUE(dir->isPlaying()) << "a skip does not stop the cutscene";
    // One frame brings the clock to about 3.92, still short of 4, so the director must be playing.
    // The second skip then moves time slightly backwards, and "must" may still be recorded just
    // once.
    world.step(0.02f);
    EXPECT_TRUE(dir->isPlaying());
    dir->setTime(dir->duration() - 0.1);  // pressing skip again lands on the same point
    EXPECT_NEAR(dir->time(), 3.9, 1e-9);
    world.runFor(0.2f);
    EXPECT_EQ(dir->state(), PlayState::Stopped);
    EXPECT_EQ(stops, 1);
    // Skipped markers stay silent unless retroactive; the end marker still fires.
    EXPECT_EQ(sink->cues, (std::vector<std::string>{"start", "must", "end"}));
    EXPECT_EQ(actor->getCurrentAnimatorStateInfo(0).name, "attack") << "the animation track caught up";
}

TEST_F(DirectorTest, HoldKeepsTheLastFrameAndPauseStops) {
    dir->extrapolationMode = DirectorWrapMode::Hold;
    int ends = 0;
    // reachedEnd and stopped are counted separately because Hold reaches the end without stopping:
    // ends becomes 1 while stops stays 0 until stop() is called.
    dir->reachedEnd.add([&](PlayableDirector&) { ++ends; });
    dir->play();
    world.runFor(1.0f);
    dir->pause();
    const double t = dir->time();
    world.runFor(1.0f);
    EXPECT_EQ(dir->time(), t);
    dir->play();
    // With about 1 s already played, 4 s more runs well past the end. The clock must stay clamped
    // at exactly 4.0, and the extra frames must not report the end again.
    world.runFor(4.0f);
    EXPECT_EQ(dir->state(), PlayState::Playing);
    EXPECT_EQ(dir->time(), 4.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(stops, 0);
    dir->stop();
    EXPECT_EQ(stops, 1);
}

TEST_F(DirectorTest, MissingTargetsAreWarnedOnceAndPlaybackGoesOn) {
    AnimAssets::putTimeline("test_missing", R"({"duration": 1, "tracks": [
        {"type": "activation", "target": "/Nobody/Here", "intervals": [[0, 1]]}]})");
    // The capture starts before play() so that a warning given while targets are being resolved is
    // counted too. The run spans many frames, so a count of one rules out a warning per frame.
    log::Capture cap;
    dir->play("test_missing");
    world.runFor(1.5f);
    EXPECT_EQ(cap.count("/Nobody/Here"), 1);
    EXPECT_EQ(dir->state(), PlayState::Stopped);
    // The lookup works without a leading slash and finds the prop even though the fixture left it
    // inactive. A path whose last part does not exist gives null.
    EXPECT_EQ(findByScenePath("Rig/Prop"), prop);
    EXPECT_EQ(findByScenePath("/Rig/Nope"), nullptr);
}

// A fixed view from the origin along +z. With a 1000 by 500 screen, a point straight ahead lands
// on the centre, (500, 250), which the on-screen case expects.
ScreenView frontView() {
    ScreenView v;
    v.position = {0, 0, 0};
    v.rotation = Quaternion::identity();
    v.fieldOfView = 60;
    v.width = 1000;
    v.height = 500;
    return v;
}

TEST(OffScreenIndicatorMath, OnAndOffScreen) {
    const ScreenView v = frontView();
    struct Case {
        Vector3 world;
        bool onScreen;
        float angle;  // expected edge angle when off screen
    };
    // Edge angles run counter-clockwise from the right: 0 is right, 90 is up and 180 is left. The
    // sideways points lie 100 units off at a depth of 10, far outside a 60 degree view.
    const Case cases[] = {
        {{0, 0, 10}, true, 0},
        {{100, 0, 10}, false, 0},
        {{-100, 0, 10}, false, 180},
        {{0, 100, 10}, false, 90},
        {{5, 0, -10}, false, 0},  // behind and to the right: arrow on the right edge
    };
    for (const Case& c : cases) {
        IndicatorEntry e;
        OffScreenIndicator::compute(v, c.world, 20, e);
        EXPECT_EQ(e.onScreen, c.onScreen) << c.world.x << "," << c.world.y << "," << c.world.z;
        if (c.onScreen) {
            EXPECT_NEAR(e.screenPosition.x, 500, 1e-3f);
            EXPECT_NEAR(e.screenPosition.y, 250, 1e-3f);
        } else {
            // Comparing through deltaAngle lets 359.9 match 0 and -180 match 180. The margin of 20
            // passed to compute puts the edges at x = 20 or 980 and y = 20 or 480, and touching
            // one of them is enough.
            EXPECT_NEAR(mathf::deltaAngle(e.edgeAngle, c.angle), 0.0f, 0.5f);
            const bool onEdge = std::fabs(e.screenPosition.x - 20) < 0.5f || std::fabs(e.screenPosition.x - 980) < 0.5f ||
                                std::fabs(e.screenPosition.y - 20) < 0.5f || std::fabs(e.screenPosition.y - 480) < 0.5f;
            EXPECT_TRUE(onEdge) << e.screenPosition.x << "," << e.screenPosition.y;
        }
    }
}

TEST_F(AnimWorld, IndicatorsFollowTheCameraAndDropDestroyedTargets) {
    // The provider looks the camera up by name on each call and returns false when there is none,
    // so it holds no pointer to a destroyed object. It is static state, hence the reset to nullptr
    // at the end of the test.
    OffScreenIndicator::setViewProvider([](ScreenView& v) {
        GameObject* cam = GameObject::find("Eye");
        if (!cam) return false;
        v = frontView();
        v.position = cam->transform().position();
        v.rotation = cam->transform().rotation();
        return true;
    });
    GameObject& eye = GameObject::create("Eye");
    GameObject& goal = GameObject::create("Goal");
    goal.transform().setPosition({0, -2, 20});
    GameObject& enemy = GameObject::create("Enemy");
    enemy.transform().setPosition({0, -2, -20});
    OffScreenIndicator::addIndicator(goal.transform(), 0);
    OffScreenIndicator::addIndicator(enemy.transform(), 1);
    OffScreenIndicator::addIndicator(enemy.transform(), 1);  // no duplicate
    world.step(0.02f);
    ASSERT_EQ(OffScreenIndicator::indicators().size(), 2u);
    EXPECT_TRUE(OffScreenIndicator::find(goal.transform())->onScreen);
    EXPECT_FALSE(OffScreenIndicator::find(enemy.transform())->onScreen);
    EXPECT_EQ(OffScreenIndicator::find(enemy.transform())->style, 1);
    // Turning the eye half round swaps the two results, as the goal is at z = 20 and the enemy at
    // z = -20. A step is needed before reading because indicators are refreshed by the frame, not
    // by the transform change.
    eye.transform().setEulerAngles({0, 180, 0});
    world.step(0.02f);
    EXPECT_FALSE(OffScreenIndicator::find(goal.transform())->onScreen);
    EXPECT_TRUE(OffScreenIndicator::find(enemy.transform())->onScreen);
    // A destroyed target loses its entry during the next step, whereas removeIndicator below takes
    // effect at once.
    destroy(&enemy);
    world.step(0.02f);
    EXPECT_EQ(OffScreenIndicator::indicators().size(), 1u);
    OffScreenIndicator::removeIndicator(goal.transform());
    EXPECT_TRUE(OffScreenIndicator::indicators().empty());
    OffScreenIndicator::setViewProvider(nullptr);
}

}  // namespace
}  // namespace test
}  // namespace dd
