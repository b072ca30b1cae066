// Goal helpers: the hit counter that completes its activity once, and the security camera
// that fails it 3 s after every entry of the player.
#include <string>

#include "story/camera_detection.h"
#include "story/level_count_manager.h"
#include "story/workshop_activity.h"
#include "story_fixture.h"

namespace dd::test {
namespace {

// The counter is wired to a label and to a TestActivity that counts its completions and failures,
// so a test can read both what the player sees and what is reported.
struct CounterTest : StoryTest {
    LevelCountManager* counter = nullptr;
    TestActivity* act = nullptr;
    Text* shown = nullptr;
    CounterTest() {
        shown = &label("Count");
        act = &GameObject::create("Activity").addComponent<TestActivity>();
        counter = &GameObject::create("Counter").addComponent<LevelCountManager>();
        counter->CountText = shown;
        counter->CurrentActivity = act;
        frame();
    }
};

TEST_F(CounterTest, SetMaxCountThenThreeHitsShowThreeTwoOneZeroAndCompleteOnce) {
    counter->SetMaxCount(3);
    // The label is read before the first hit, so the list also shows that SetMaxCount writes the
    // full count at once.
    std::vector<std::string> labels{shown->text};
    std::vector<int> completedAfter;
    for (int i = 0; i < 3; ++i) {
        counter->CountCheck();
        labels.push_back(shown->text);
        completedAfter.push_back(act->completed);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(completedAfter, (std::vector<int>{0, 0, 1})) << "completes on the third hit";
    counter->CountCheck();
    EXPECT_EQ(act->completed, 1) << "further hits do nothing more";
}

// The count field goes up with each hit while the label shows what is left. After one of two hits
// the label still reads "2", because this method does not refresh it, yet the second hit completes
// the activity just as CountCheck would.
TEST_F(CounterTest, IncrementHitEventCountsWithoutTouchingTheLabel) {
    counter->SetMaxCount(2);
    counter->IncrementHitEvent();
    EXPECT_EQ(shown->text, "2");
    EXPECT_EQ(act->completed, 0);
    counter->IncrementHitEvent();
    EXPECT_EQ(act->completed, 1);
    EXPECT_EQ(counter->count, 2);
}

TEST_F(CounterTest, AuthoredEntriesReachTheCounterAndTheActivitySeam) {
    EventList<> list;
    // The entries find their methods by name, so renaming one breaks this at run time and not at
    // compile time. They run in the order added: the maximum of 1 must be set first for the single
    // hit to complete the activity.
    list.addPersistent(counter, "SetMaxCount", Value(1));
    list.addPersistent(counter, "CountCheck");
    list.invoke();
    EXPECT_EQ(act->completed, 1);
    EventList<> direct;
    direct.addPersistent(act, "ActivityFailed");
    direct.invoke();
    EXPECT_EQ(act->failed, 1);
    EXPECT_TRUE(LevelCountManager::instance() == counter);
}

TEST_F(CounterTest, WorkshopActivityReportsToTheLog) {
    auto& ws = GameObject::create("Workshop").addComponent<WorkshopActivity>();
    counter->CurrentActivity = &ws;
    log::Capture cap;
    // With a maximum of 1 a single hit completes the activity. The failure is called directly, as
    // the counter does not report failures in these tests.
    counter->SetMaxCount(1);
    counter->CountCheck();
    ws.ActivityFailed();
    EXPECT_EQ(cap.count("Activity Complete"), 1);
    EXPECT_EQ(cap.count("Activity Failed"), 1);
}

TEST_F(StoryTest, SecurityCameraFailsItsActivityThreeSecondsAfterEachEntry) {
    auto& act = GameObject::create("Activity").addComponent<TestActivity>();
    GameObject& view = volume("CameraView", {0, 0, 0});
    view.addComponent<CameraDetection>().act = &act;
    GameObject& player = body("Dad");
    // The cat enters the same volume under another tag. It must cause neither a failure nor a log
    // line with its name.
    GameObject& cat = body("Cat", "Untagged");
    log::Capture cap;
    frame();
    moveTo(cat, {0, 0, 0});
    moveTo(player, {0, 0, 0});
    const double firstEntry = now();
    EXPECT_EQ(cap.count("Dad"), 1) << "the entering collider's name";
    moveTo(player, away);  // leaving does not cancel it
    moveTo(player, {0, 0, 0});
    const double secondEntry = now();
    // The entries come shortly after one another, so 2.5 s after the second both delays are still
    // running. One more second takes both past 3 s.
    world.runFor(2.5f);
    EXPECT_EQ(act.failed, 0);
    world.runFor(1);
    ASSERT_EQ(act.failed, 2) << "one failure per entry, none for the cat";
    EXPECT_NEAR(act.failedAt[0] - firstEntry, 3.0, 0.1);
    EXPECT_NEAR(act.failedAt[1] - secondEntry, 3.0, 0.1);
    EXPECT_EQ(cap.count("LevelFailed"), 2);
    EXPECT_EQ(cap.count("Cat"), 0);
}

}  // namespace
}  // namespace dd::test
