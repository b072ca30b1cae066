// Delayed tasks filed under an owner, and the single-pointer gesture dispatcher.
#include "football/event_touch.h"
#include "football/run_after.h"
#include "mechanics_fixture.h"

namespace dd::test {

namespace {

// Checks delayed tasks and touch gestures by driving the world clock in small, known amounts. The
// task tests watch two things side by side: the scene objects named RunAfter and the pending count
// filed under an owner, which can disagree once a task is unfiled. The gesture tests feed touch
// events into the input queue, step one frame per event and compare the recorded signal names in
// exact order. Both fixtures take their world from MechanicsTest.
class RunAfterTest : public MechanicsTest {
protected:
    int taskObjects() const {
        int n = 0;
        // Objects already marked for destruction can still be in the world's list, so they are
        // left out of the count.
        for (auto& o : world.objects())
            if (o->name() == "RunAfter" && !o->destroyPending()) ++n;
        return n;
    }
};

}  // namespace

TEST_F(RunAfterTest, RunsOnceAfterTheDelayAndCleansUp) {
    GameObject& owner = GameObject::create("Owner");
    int runs = 0;
    // The callback holds a reference to a local counter, so the counter has to outlive the task.
    RunAfter::runAfter(owner, [&] { ++runs; }, 0.5f);
    EXPECT_EQ(taskObjects(), 1);
    world.runFor(0.45f);
    EXPECT_EQ(runs, 0);
    // The total is now 0.55 s, just past the 0.5 s delay, while the earlier check at 0.45 s was
    // just short of it.
    world.runFor(0.1f);
    EXPECT_EQ(runs, 1);
    world.step(1.0f / 60);
    EXPECT_EQ(taskObjects(), 0);
    EXPECT_EQ(RunAfter::pendingCount(owner), 0);
    // Another second shows that the task does not repeat.
    world.runFor(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(RunAfterTest, RemoveTasksCancelsEveryTaskOfThatOwnerOnly) {
    GameObject& a = GameObject::create("A");
    GameObject& b = GameObject::create("B");
    int ranA = 0, ranB = 0;
    RunAfter::runAfter(a, [&] { ++ranA; }, 0.2f);
    RunAfter::runAfter(a, [&] { ++ranA; }, 0.3f);
    RunAfter::runAfter(b, [&] { ++ranB; }, 0.3f);
    EXPECT_EQ(RunAfter::pendingCount(a), 2);
    RunAfter::removeTasks(a);
    world.step(1.0f / 60);
    EXPECT_EQ(taskObjects(), 1);
    // Half a second outlasts the longest delay, 0.3 s, so a task of the first owner that had
    // survived would have shown up in ranA.
    world.runFor(0.5f);
    EXPECT_EQ(ranA, 0);
    EXPECT_EQ(ranB, 1);
    RunAfter::removeTasks(GameObject::create("Unknown"));  // an owner without tasks is ignored
}

TEST_F(RunAfterTest, ATaskMayCancelItsOwnOwnersTasks) {
    GameObject& owner = GameObject::create("Owner");
    int later = 0;
    // Cancelling happens here from inside a running callback, so the owner's tasks change while
    // one of them is being carried out. The second task, due at 0.5 s, must then never fire.
    RunAfter::runAfter(owner, [&] { RunAfter::removeTasks(owner); }, 0.1f);
    RunAfter::runAfter(owner, [&] { ++later; }, 0.5f);
    world.runFor(1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(RunAfter::pendingCount(owner), 0);
    EXPECT_EQ(taskObjects(), 0);
}

TEST_F(RunAfterTest, RemoveTaskUnfilesWithoutCancellingAndTimeScaleZeroHolds) {
    GameObject& owner = GameObject::create("Owner");
    int runs = 0;
    Ref<RunAfter> t = RunAfter::runAfter(owner, [&] { ++runs; }, 0.2f);
    RunAfter::removeTask(owner, t);
    EXPECT_EQ(RunAfter::pendingCount(owner), 0);
    // The task is no longer filed under the owner, so this call does not reach it and it still
    // runs below.
    RunAfter::removeTasks(owner);
    Time::setTimeScale(0);
    // One second with the time scale at 0 does not use up the 0.2 s delay; the countdown goes on
    // once the scale is 1 again.
    world.runFor(1);
    EXPECT_EQ(runs, 0);
    Time::setTimeScale(1);
    world.runFor(0.3f);
    EXPECT_EQ(runs, 1);
}

namespace {

class EventTouchTest : public MechanicsTest {
protected:
    void SetUp() override {
        touch = EventTouch::share();
        world.step(1.0f / 60);
        // One table connects the nine signals, each recording its own short name, so a test can
        // compare the whole sequence, including signals that should not have fired.
        for (auto [sig, name] : std::initializer_list<std::pair<Signal<EventTouch&>*, const char*>>{
                 {&touch->eventSwipeLeft, "left"}, {&touch->eventSwipeRight, "right"}, {&touch->eventSwipeUp, "up"},
                 {&touch->eventSwipeDown, "down"}, {&touch->eventTap, "tap"}, {&touch->eventTouchBegan, "began"},
                 {&touch->eventTouchEnded, "ended"}, {&touch->eventTouchMultiTouchBegan, "multi"},
                 {&touch->eventTouchMultiTouchEnded, "multiEnded"}}) {
            std::string n = name;
            connections.push_back(sig->connect([this, n](EventTouch&) { events.push_back(n); }));
        }
    }
    // A frame of 0.1 s makes speeds easy to read: a move of 40 px in one frame is 400 px/s.
    void frame() { world.step(0.1f); }
    Ref<EventTouch> touch;
    std::vector<Connection> connections;
    std::vector<std::string> events;
};

struct GestureCase {
    const char* name;
    std::vector<Vector2> moves;  // one position per 0.1 s frame after the press at (100, 100)
    int restFrames;              // frames held still before the release
    // Lists just the gesture between press and release; the test adds "began" and "ended" around
    // it.
    std::vector<std::string> expected;
};

class GestureTest : public EventTouchTest, public ::testing::WithParamInterface<GestureCase> {};

}  // namespace

TEST_P(GestureTest, SwipesAndTapsAreClassifiedAtRelease) {
    const GestureCase c = GetParam();
    Vector2 p(100, 100);
    InputEvents::touch(0, TouchPhase::Began, p.x, p.y);
    frame();
    for (Vector2 m : c.moves) {
        p = m;
        InputEvents::touch(0, TouchPhase::Moved, p.x, p.y);
        frame();
    }
    for (int i = 0; i < c.restFrames; ++i) frame();
    // The release repeats the last position, so it adds no movement of its own and the verdict
    // rests on the frames before it.
    InputEvents::touch(0, TouchPhase::Ended, p.x, p.y);
    frame();
    std::vector<std::string> expected{"began"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.push_back("ended");
    EXPECT_EQ(events, expected) << c.name;
}

// The fast cases also drift on the other axis, but by no more than 5 px, which is not enough for a
// second swipe. SlowRight covers 3 px, or 30 px/s: too slow for a swipe, yet it has moved and so
// is no tap either.
INSTANTIATE_TEST_SUITE_P(
    Table, GestureTest,
    ::testing::Values(
        GestureCase{"Tap", {}, 0, {"tap"}},
        GestureCase{"FastRight", {{140, 105}}, 0, {"right"}},
        GestureCase{"FastLeft", {{60, 95}}, 0, {"left"}},
        GestureCase{"FastUp", {{102, 150}}, 0, {"up"}},
        GestureCase{"FastDown", {{98, 50}}, 0, {"down"}},
        // 5 px in 0.1 s is exactly the threshold of 50 px/s: enough sideways, not upwards.
        GestureCase{"HorizontalAtThreshold", {{105, 100}}, 0, {"right"}},
        GestureCase{"VerticalAtThreshold", {{100, 105}}, 0, {}},
        GestureCase{"SlowRight", {{103, 100}}, 0, {}},
        // The last move before the release had no movement: neither swipe nor tap.
        GestureCase{"RestedBeforeRelease", {{180, 100}}, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTouchTest, ASecondFingerIsReportedAndTheStateStartsAfresh) {
    InputEvents::touch(0, TouchPhase::Began, 100, 100);
    frame();
    InputEvents::touch(1, TouchPhase::Began, 300, 100);
    frame();
    frame();
    InputEvents::touch(1, TouchPhase::Ended, 300, 100);
    frame();
    frame();
    // The four frames after the first press give three "multi" entries and one "multiEnded". The
    // first finger is never lifted, so no "ended" appears, and its return to being the single
    // finger adds no second "began".
    EXPECT_EQ(events, (std::vector<std::string>{"began", "multi", "multi", "multi", "multiEnded"}));
    EXPECT_EQ(touch->_phase, TouchPhase::Began);
    EXPECT_FALSE(touch->_isMultiTouchBegan);
    EXPECT_EQ(EventTouch::share(), touch) << "one shared dispatcher";
}

}  // namespace dd::test
