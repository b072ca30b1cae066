// Cutscenes: playing by index with the clamp to the last one, skipping close to the end,
// the skip button following the latest request, cutscene mode on and off, the override
// player with its own skip, and the start / end lists of a cutscene object.
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/anim_assets.h"
#include "platform/anim/playable_director.h"
#include "platform/render/camera.h"
#include "story/timeline_controller.h"
#include "story/timeline_events.h"
#include "story/timeline_manager.h"
#include "story_fixture.h"

namespace dd::test {
namespace {

// Key under which the fixture registers timeline i and which it also stores at position i of
// Custscens, so a test can compare playableAsset with a plain index: 5 gives "story_test_cut5".
std::string cutsceneName(int i) { return "story_test_cut" + std::to_string(i); }

// Wires one manager and one director on the same object to a skip button, three canvas groups, a
// camera and two switched objects. The raw pointers do not own what they point at, so a test that
// destroys an object has to clear its pointer, as the instance test does with manager.
struct CutsceneTest : StoryTest {
    TimelineManager* manager = nullptr;
    PlayableDirector* director = nullptr;
    Button* skip = nullptr;
    CanvasGroup* fade = nullptr;
    CanvasGroup* hud = nullptr;
    CanvasGroup* map = nullptr;
    GameObject* cam = nullptr;
    GameObject* gameplayOnly = nullptr;
    GameObject* cutsceneOnly = nullptr;
    // Shared with the handler: the player may still stop while the world is torn down.
    std::shared_ptr<int> stops = std::make_shared<int>(0);

    CutsceneTest() {
        // Timeline i lasts 2 + i * 0.1 seconds, so 4 lasts 2.4 s and 10 lasts 3.0 s. The skip
        // tests work out their expected times from these lengths.
        for (int i = 0; i < kCutsceneCount; ++i)
            AnimAssets::putTimeline(cutsceneName(i), R"({"duration": )" + std::to_string(2 + i * 0.1) + R"(, "tracks": []})");
        GameObject& mgr = GameObject::create("Timelines");
        manager = &mgr.addComponent<TimelineManager>();
        director = &mgr.addComponent<PlayableDirector>();
        // The handler copies the shared pointer instead of capturing this, so the counter is still
        // there when the fixture's own member is gone.
        director->stopped.add([n = stops](PlayableDirector&) { ++*n; });
        skip = &button("Skip");
        fade = &uiObject("Fade").addComponent<CanvasGroup>();
        hud = &uiObject("Hud").addComponent<CanvasGroup>();
        map = &uiObject("Map").addComponent<CanvasGroup>();
        cam = &GameObject::create("CutsceneCamera");
        cam->addComponent<Camera>();
        gameplayOnly = &GameObject::create("Controls");
        cutsceneOnly = &GameObject::create("Letterbox");
        manager->cutscenePlayer = director;
        manager->SkipButton = skip;
        manager->CutsceneCamera = cam->getComponent<Camera>();
        manager->Fade = fade;
        manager->Fades = {Ref<CanvasGroup>(hud), Ref<CanvasGroup>(map)};
        manager->CutscenesHideObjects = {Ref<GameObject>(gameplayOnly)};
        manager->CutscenesShowObject = {Ref<GameObject>(cutsceneOnly)};
        // Pushed in index order, so that position and name agree. The clamp cases rely on 21 being
        // the last position.
        for (int i = 0; i < kCutsceneCount; ++i) manager->Custscens.push_back(cutsceneName(i));
        // One frame lets the new components start before a test body drives them.
        frame();
    }
};

TEST_F(CutsceneTest, PlayByIndexClampsToTheLastCutscene) {
    struct Case {
        int index;
        int plays;
    };
    // 21 is the last valid index, 22 the first one past the end and 30 one far beyond it; the last
    // three all play 21.
    const Case cases[] = {{0, 0}, {5, 5}, {21, 21}, {22, 21}, {30, 21}};
    for (const Case& c : cases) {
        // The shortest cutscene lasts 2 s and only one frame passes per case, so each request
        // after the first also replaces a cutscene that is still playing.
        manager->PlayFromTimelines(c.index);
        EXPECT_EQ(director->playableAsset, cutsceneName(c.plays)) << "index " << c.index;
        EXPECT_TRUE(director->isPlaying()) << "index " << c.index;
        frame();
    }
    // The named overload is the same operation.
    manager->PlayFromTimelines(Cutscene::MakeWifeHappyTimeLine);
    // The enumerator stands for position 21 in the list.
    EXPECT_EQ(director->playableAsset, cutsceneName(21));
    // And event lists reach both, by number and by name.
    EventList<> list;
    list.addPersistent(manager, "PlayFromTimelines", Value(3));
    list.invoke();
    EXPECT_EQ(director->playableAsset, cutsceneName(3));
    // Without this the next invoke would run the entry for 3 as well.
    list.persistent.clear();
    // A text argument names an enumerator, and this one resolves to position 15.
    list.addPersistent(manager, "PlayFromTimelines", Value("ShopingTimeLine"));
    list.invoke();
    EXPECT_EQ(director->playableAsset, cutsceneName(15));
}

TEST_F(CutsceneTest, SkippingTwiceLandsOnTheSamePointAndTheCutsceneStillEnds) {
    manager->PlayFromTimelines(4);  // 2.4 s
    world.runFor(0.5f);
    // Baseline for the stop count, so that only stops after this point matter.
    const int stopsBefore = *stops;
    ASSERT_TRUE(UiAutomation::click(skip->gameObject()));
    const double first = director->time();
    // The tolerance leaves room for playback during the click. The direct call below is followed
    // by its check with no frame between, so it can be held to 1e-6.
    EXPECT_NEAR(first, 2.4 - 0.1, 0.03) << "skip leaves 0.1 s to play";
    ASSERT_TRUE(director->isPlaying());
    manager->SkipCutscene();
    EXPECT_NEAR(director->time(), 2.3, 1e-6) << "the second skip lands on the same point";
    EXPECT_EQ(*stops, stopsBefore) << "skipping does not stop it";
    // 0.2 s is more than the 0.1 s left, so the cutscene reaches its own end and reports exactly
    // one stop.
    world.runFor(0.2f);
    EXPECT_FALSE(director->isPlaying()) << "the remainder played and it ended as usual";
    EXPECT_EQ(*stops, stopsBefore + 1);

    // The next cutscene starts from its beginning; the old skip doesn't reach into it.
    manager->PlayFromTimelines(5);
    frame();
    // Timeline 5 lasts 2.5 s, so a skip carried over would have put the time near 2.4 instead of
    // one frame in.
    EXPECT_LT(director->time(), 0.1);
    EXPECT_TRUE(director->isPlaying());
}

TEST_F(CutsceneTest, CutsceneModeOnThenOffRestoresTheInterface) {
    // 0.3 is neither the 0 of cutscene mode nor the 1 of gameplay, so both switches have to write
    // alpha themselves.
    for (CanvasGroup* g : {fade, hud, map}) {
        g->alpha = 0.3f;
        g->blocksRaycasts = false;
    }
    // The camera and the letterbox start off, so finding them on below is the work of the switch.
    cam->setActive(false);
    cutsceneOnly->setActive(false);

    manager->isTimeLine(true);
    EXPECT_TRUE(cam->activeSelf());
    for (CanvasGroup* g : {fade, hud, map}) {
        EXPECT_FLOAT_EQ(g->alpha, 0.0f);
        EXPECT_FALSE(g->blocksRaycasts);
    }
    EXPECT_FALSE(gameplayOnly->activeSelf());
    EXPECT_TRUE(cutsceneOnly->activeSelf());

    // Leaving the mode writes fixed values, alpha 1 and raycasts on. It does not bring back the
    // 0.3 and false from before.
    manager->isTimeLine(false);
    EXPECT_FALSE(cam->activeSelf());
    for (CanvasGroup* g : {fade, hud, map}) {
        EXPECT_FLOAT_EQ(g->alpha, 1.0f);
        EXPECT_TRUE(g->blocksRaycasts);
    }
    EXPECT_TRUE(gameplayOnly->activeSelf());
    EXPECT_FALSE(cutsceneOnly->activeSelf());
}

TEST_F(CutsceneTest, InitLeavesCutsceneModeAndAMissingEntryDoesNotStopTheSwitch) {
    // The empty reference goes first, so a loop that stopped at it would leave hud and map at
    // alpha 0.
    manager->Fades.insert(manager->Fades.begin(), Ref<CanvasGroup>());
    manager->isTimeLine(true);
    // Opened after the switch into cutscene mode, so the count of one message covers Init alone.
    log::Capture cap;
    manager->Init();
    EXPECT_EQ(cap.count("Fades[0] is not assigned"), 1);
    EXPECT_FLOAT_EQ(hud->alpha, 1.0f) << "the entries after the missing one still switch";
    EXPECT_TRUE(gameplayOnly->activeSelf());
    EXPECT_FALSE(cutsceneOnly->activeSelf());
}

TEST_F(CutsceneTest, InstanceIsTheFirstManagerCreated) {
    EXPECT_TRUE(TimelineManager::Instance() == manager);
    auto& later = GameObject::create("Later").addComponent<TimelineManager>();
    EXPECT_TRUE(TimelineManager::Instance() == manager);
    // Destroying the first manager frees the instance slot. A manager claims it only when it is
    // created, so the next new one gets it and the older "Later" does not.
    destroyImmediate(&manager->gameObject());
    manager = nullptr;
    auto& third = GameObject::create("Third").addComponent<TimelineManager>();
    EXPECT_FALSE(TimelineManager::Instance() == &later) << "later was created while the first lived";
    EXPECT_TRUE(TimelineManager::Instance() == &third);
}

TEST_F(CutsceneTest, ControllerPlaysThroughTheManagerAndOverridesOnItsOwnPlayer) {
    GameObject& spot = GameObject::create("Spot");
    auto& ctl = spot.addComponent<TimelineController>();
    ctl.Cutscene = Cutscene::MeetWithGranny;
    ctl.Play();
    EXPECT_EQ(director->playableAsset, cutsceneName(2));

    auto& other = GameObject::create("OtherPlayer").addComponent<PlayableDirector>();
    // Index 10 gives 2 + 10 * 0.1 = 3.0 s, the length the skip check below counts from.
    ctl.OverideThisTimeline = cutsceneName(10);  // 3 s
    ctl.SkipButton = skip;
    frame();
    ctl.PlayThisTimeline(&other);
    EXPECT_TRUE(ctl.cutscenePlayer == &other);
    EXPECT_TRUE(other.isPlaying());
    // One listener, although the manager's cutscene was requested first with the same button: the
    // newer request replaces the handler instead of adding a second.
    EXPECT_EQ(skip->onClick.runtimeCount(), 1);
    world.runFor(0.3f);
    const double managerTime = director->time();
    ASSERT_TRUE(UiAutomation::click(skip->gameObject()));
    // The controller's skip leaves 0.2 s to play, where the manager's leaves 0.1 s.
    EXPECT_NEAR(other.time(), 3.0 - 0.2, 0.03) << "the skip button follows the latest request";
    // The manager's cutscene lasts 2.2 s and is only about 0.3 s in, so a skip would have thrown
    // it to about 2.1.
    EXPECT_NEAR(director->time(), managerTime, 0.1) << "the manager's cutscene is not skipped";
    world.runFor(0.3f);
    EXPECT_FALSE(other.isPlaying());
}

TEST_F(CutsceneTest, OverrideWithoutSkipButtonLogsNoSkipButttonAndStillPlays) {
    auto& ctl = GameObject::create("Spot").addComponent<TimelineController>();
    auto& other = GameObject::create("OtherPlayer").addComponent<PlayableDirector>();
    ctl.OverideThisTimeline = cutsceneName(1);
    frame();
    log::Capture cap;
    ctl.PlayThisTimeline(&other);
    // The spelling with three t's is the text that is logged, so the two have to change together.
    EXPECT_EQ(cap.count("NoSkipButtton"), 1);
    EXPECT_TRUE(other.isPlaying());
    EXPECT_TRUE(ctl.cutscenePlayer == &other);
}

TEST_F(CutsceneTest, SetAllTimeLineAssetsSwitchesEveryDirectChildOff) {
    GameObject& rigs = GameObject::create("Rigs");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 3; ++i) {
        GameObject& k = GameObject::create("Rig" + std::to_string(i));
        k.transform().setParent(&rigs.transform(), false);
        kids.push_back(&k);
    }
    GameObject& grandChild = GameObject::create("Deep");
    grandChild.transform().setParent(&kids[0]->transform(), false);
    manager->AllCutscenesAssets = &rigs;
    manager->SetAllTimeLineAssets();
    for (GameObject* k : kids) EXPECT_FALSE(k->activeSelf());
    // activeSelf reads an object's own flag, so the grandchild stays true even though its parent
    // is now off.
    EXPECT_TRUE(grandChild.activeSelf()) << "only direct children";
    EXPECT_TRUE(rigs.activeSelf());
}

TEST_F(CutsceneTest, AnEmptyCutsceneListIsAnErrorNotACrash) {
    manager->Custscens.clear();
    log::Capture cap;
    EventList<> list;
    list.addPersistent(manager, "PlayFromTimelines", Value(0));
    list.invoke();
    // The empty list is reported once at error level, and invoke returns normally.
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 1);
    EXPECT_FALSE(director->isPlaying());
}

// The authored lists switch cutscene mode on and then ask for the cutscene; when it cannot play
// (a broken or missing timeline, an empty list, no player) its end never comes, so the manager
// itself gives the scene back to gameplay: camera off, interface shown and touchable again.
TEST_F(CutsceneTest, ACutsceneThatCannotPlayReturnsTheSceneToGameplay) {
    // This is well-formed JSON with the wrong types, text for the duration and a number for the
    // tracks, so it fails as a timeline and not as a document.
    AnimAssets::putTimeline("story_test_broken", R"({"duration": "long", "tracks": 7})");
    struct Case {
        const char* name;
        std::function<void()> breakIt;
    };
    // Each case breaks one thing only. The bad names go to position 1 because that is the cutscene
    // requested below.
    const Case cases[] = {
        {"broken timeline", [&] { manager->Custscens[1] = "story_test_broken"; }},
        {"missing timeline", [&] { manager->Custscens[1] = "story_test_no_such_cutscene"; }},
        {"empty list", [&] { manager->Custscens.clear(); }},
        {"no player", [&] { manager->cutscenePlayer = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        manager->isTimeLine(true);
        // A new capture per case, so a message from an earlier case cannot satisfy the check.
        log::Capture cap;
        EventList<> list;
        list.addPersistent(manager, "PlayFromTimelines", Value(1));
        list.invoke();
        EXPECT_TRUE(cap.contains("back to gameplay"));
        EXPECT_FALSE(director->isPlaying());
        EXPECT_FALSE(cam->activeSelf());
        for (CanvasGroup* g : {fade, hud, map}) {
            EXPECT_FLOAT_EQ(g->alpha, 1.0f);
            EXPECT_TRUE(g->blocksRaycasts);
        }
        EXPECT_TRUE(gameplayOnly->activeSelf());
        EXPECT_FALSE(cutsceneOnly->activeSelf());
        // Puts back the player and the full list, because the next case expects its own fault to
        // be the only one.
        manager->cutscenePlayer = director;
        manager->Custscens.clear();
        for (int i = 0; i < kCutsceneCount; ++i) manager->Custscens.push_back(cutsceneName(i));
    }
}

TEST_F(CutsceneTest, TimelineEventsRunStartAndEndListsWithTheirObject) {
    GameObject& prop = GameObject::create("Prop");
    // Switched off before the component is added, so neither adding it nor the frame below runs
    // the start list.
    prop.setActive(false);
    auto& ev = prop.addComponent<TimelineEvents>();
    ev.OnTimelineStart.addPersistent(&probe("start"), "Hit");
    ev.OnTimelineEnd.addPersistent(&probe("end"), "Hit");
    frame();
    prop.setActive(true);
    prop.setActive(false);
    prop.setActive(true);
    // Each activation records "start" and each deactivation "end". The prop is still active here,
    // so the second "end" has not come.
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "end", "start"}));
}

}  // namespace
}  // namespace dd::test
