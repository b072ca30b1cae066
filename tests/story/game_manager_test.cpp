// The family activity framework: the activity chain's start, the win, lose, next, skip and
// restart sequences of the game manager, the double-cash button, pause and the typed objective.
// The hub is built in code over a five-scene build list (tests/fixtures/family).
#include <memory>
#include <stdexcept>

#include "ads/ads_manager.h"
#include "flow/prefs_manager.h"
#include "flow/save_manager.h"
#include "platform/ads/ad_service.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"
#include "story/activity.h"
#include "story/activity_manager.h"
#include "story/event_triggers.h"
#include "story/game_manager.h"
#include "story/timeline_manager.h"
#include "story_fixture.h"

namespace dd {
namespace test {
namespace {

/// An advertising layer that always has an interstitial, or throws on every question.
class StubAds final : public AdService {
public:
    // Makes isInterstitialReady throw; the other calls go on answering. Tests turn it on once the
    // hub or the ad manager has been set up.
    bool throws = false;
    // Number of interstitials requested, which tells a test whether an advert was shown at all.
    int shown = 0;
    void setConfiguration(const AdBuildConfiguration&) override {}
    void setInitializationCallback(AdInitCallback) override {}
    void initialize() override {}
    bool isInterstitialReady() override {
        if (throws) throw std::runtime_error("ad layer down");
        return true;
    }
    bool isRewardedVideoReady() override { return false; }
    void showInterstitial() override { ++shown; }
    void showRewardedVideo() override {}
    std::shared_ptr<BannerView> createBanner(BannerSize, unsigned) override { return nullptr; }
};

// Build index of each activity's environment in the fixture's build list.
const List<int> kEnv{2, 2, 3, 4, 3, 2, 2, 4, 2, 2};

// Preferences, the scene manager, the ad service and the time scale outlive a single test, so the
// constructor sets up the first three and the destructor resets what tests change. A test stores
// its preferences first, then calls buildHub, then runs a frame in which the hub reads them.
struct FamilyTest : StoryTest {
    FamilyTest() {
        // Values left by another test would otherwise choose this hub's activity and unlocked
        // level.
        Prefs::deleteAll();
        SceneManager::install(world);
        SceneManager::setAssetRoot(DD_FAMILY_FIXTURES);
        auto stub = std::make_unique<StubAds>();
        // The raw pointer is taken before ownership moves to Ads, so tests can still set throws
        // and read shown. It is good only while that service stays installed.
        ads = stub.get();
        Ads::setService(std::move(stub));
    }
    ~FamilyTest() override {
        Ads::setService(nullptr);
        SceneManager::setAssetRoot(DD_SOURCE_ASSETS);
        // Tests set the scale to 0, 0.5 or 1e-4, and a leftover value would slow or stop the
        // scaled waits of the next test.
        Time::setTimeScale(1);
        Prefs::deleteAll();
    }

    // Panels start switched off, so a panel found active later was opened during the test.
    GameObject& hidden(const std::string& name) {
        GameObject& go = uiObject(name);
        go.setActive(false);
        return go;
    }
    // Returns the object and not its CanvasGroup, because Controls and CarControls hold objects;
    // minimap and Fade fetch the component from it.
    GameObject& group(const std::string& name) {
        GameObject& go = uiObject(name);
        go.addComponent<CanvasGroup>();
        return go;
    }

    /// The family scene's hub: the game manager, the chain of ten activities, the cutscene
    /// manager and the save manager. Wakes in the next frame, with the stored activity.
    void buildHub() {
        GameObject& managers = GameObject::create("Managers");
        managers.addComponent<SaveManager>();
        timelines = &managers.addComponent<TimelineManager>();
        cutsceneCamera = &GameObject::create("CutsceneCamera");
        cutsceneCamera->addComponent<Camera>();
        timelines->CutsceneCamera = &*cutsceneCamera->getComponent<Camera>();
        timelines->Fade = group("Hud").getComponent<CanvasGroup>();
        GameObject& parent = GameObject::create("Activities");
        // The child order gives each activity its number, which is also its position in activities
        // and in kEnv. All three have to stay at ten entries in the same order.
        for (int i = 0; i < 10; ++i) {
            GameObject& a = GameObject::create("Activity" + std::to_string(i));
            a.transform().setParent(&parent.transform(), false);
            activities.push_back(&a.addComponent<Activity>());
        }
        chain = &managers.addComponent<ActivityManager>();
        chain->Activities = &parent;
        gm = &GameObject::create("GameManager").addComponent<GameManager>();
        gm->WinPanel = &hidden("WinPanel");
        gm->LosePanel = &hidden("LosePanel");
        gm->SkipPanel = &hidden("SkipPanel");
        gm->PausePanel = &hidden("PausePanel");
        gm->loading = &hidden("Loading");
        gm->skipBtn = &uiObject("Skip");
        gm->nextBtn = &uiObject("Next");
        gm->Controls = &group("Controls");
        gm->CarControls = &group("CarControls");
        gm->minimap = group("MiniMap").getComponent<CanvasGroup>();
        gm->objectivesText = &label("Objective");
        gm->LevelWinText = &label("WinCash");
        gm->DoubleRewardButton = &button("Double");
        gm->Env = kEnv;
    }
    /// Ads: a live ad manager over the stub service.
    void liveAds() {
        // The frame starts the ad manager and also wakes a hub built just before, which is why the
        // skip tests call no frame of their own.
        GameObject::create("Ads").addComponent<AdsManager>();
        frame();
    }
    // A missing key reads as 0, so after the constructor's wipe each of these three starts at 0.
    int cash() const { return Prefs::getInt(keys::Cash, 0); }
    int unlocked() const { return Prefs::getInt(keys::UnlockedLevel, 0); }
    int stored() const { return Prefs::getInt(keys::Activity, 0); }
    /// Frames for that many seconds of the headless frame time (scaled time moves by less
    /// when the time scale is below 1, and not at all at 0).
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose one when the
        // division falls just short. 1.4 s gives 70 frames and 0.14 s gives 7.
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) frame();
    }
    /// Frames until the replacing load has happened; the scene's name then.
    std::string loaded() {
        // The load does not happen inside the call that asks for it, so a few frames pass before
        // the active scene is read.
        for (int i = 0; i < 5; ++i) frame();
        return SceneManager::getActiveScene().name;
    }

    // As a member it is open before the hub exists, so it also holds the messages logged while the
    // hub starts.
    log::Capture capture;
    StubAds* ads = nullptr;
    GameManager* gm = nullptr;
    ActivityManager* chain = nullptr;
    TimelineManager* timelines = nullptr;
    GameObject* cutsceneCamera = nullptr;
    std::vector<Activity*> activities;
};

TEST_F(FamilyTest, StartSwitchesOnOnlyTheStoredActivityAfterTheChainThenTheCutsceneManager) {
    Prefs::setInt(keys::Activity, 3);
    buildHub();
    // Every activity hid itself when it was created.
    for (Activity* a : activities) EXPECT_FALSE(a->gameObject().activeSelf());
    // The order shows in what each step switches on: the activity, then the gameplay mode's objects.
    GameObject& gameplayOnly = GameObject::create("GameplayOnly");
    // Off from the start, so its enable event fires only when the cutscene manager goes over to
    // gameplay mode.
    gameplayOnly.setActive(false);
    timelines->CutscenesHideObjects.push_back(&gameplayOnly);
    activities[3]->gameObject().addComponent<EventTriggers>().OnEnableEvent.addListener([&] { trace.push_back("activity"); });
    gameplayOnly.addComponent<EventTriggers>().OnEnableEvent.addListener([&] { trace.push_back("gameplay mode"); });
    // Switched on by hand, so finding it off after the frame shows that gameplay mode was really
    // applied.
    cutsceneCamera->setActive(true);
    frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"activity", "gameplay mode"}));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(activities[i]->gameObject().activeSelf(), i == 3) << i;
    EXPECT_EQ(chain->Activity.count(), 10);
    EXPECT_TRUE(chain->saveManager.get() == SaveManager::Instance().get());
    EXPECT_FALSE(cutsceneCamera->activeSelf());
    EXPECT_TRUE(activities[3]->UI.get() == gm);
    EXPECT_TRUE(gm->nextBtn->activeSelf());
}

TEST_F(FamilyTest, TheStartListFiresAfterTheDelayOfScaledTime) {
    buildHub();
    // Set before the first frame, because that frame starts the delayed sequence.
    activities[0]->OnInitDelayTimer = 1.5f;
    StoryProbe& started = probe("Started");
    activities[0]->OnInit.addListener([&] { started.Hit(); });
    frame();
    run(1.4);
    EXPECT_EQ(started.hits, 0);
    // At scale 0 the 50 frames add nothing to the 1.4 s already waited. The 0.14 s afterwards
    // brings the total to about 1.54 s, past the 1.5 s delay.
    Time::setTimeScale(0);
    run(1.0);
    EXPECT_EQ(started.hits, 0);
    Time::setTimeScale(1);
    run(0.14);
    EXPECT_EQ(started.hits, 1);
    // OnActivityInit runs the sequence once more.
    activities[0]->OnActivityInit();
    run(1.54);
    EXPECT_EQ(started.hits, 2);
}

// The unlocked level rises by one only when the activity played equals it and is below 9: {0, 0}
// gives 1, while {3, 7}, {5, 4} and {9, 9} stay as they were.
struct WinCase {
    int activity, unlockedBefore, unlockedAfter;
};

struct FamilyWinTest : FamilyTest, ::testing::WithParamInterface<WinCase> {};

TEST_P(FamilyWinTest, PaysTwoHundredAfterTwoSecondsAndUnlocksOnlyFromTheHighestActivity) {
    const WinCase c = GetParam();
    // Both preferences have to be stored before the hub wakes, since the frame below picks the
    // activity from them.
    Prefs::setInt(keys::Activity, c.activity);
    Prefs::setInt(keys::UnlockedLevel, c.unlockedBefore);
    buildHub();
    frame();
    StoryProbe& done = probe("Done");
    activities[c.activity]->OnComplete.addListener([&] { done.Hit(); });
    activities[c.activity]->ActivityComplete();
    // The activity's own list runs at once; the pay and the panel wait 2 s.
    EXPECT_EQ(done.hits, 1);
    // 95 frames make 1.9 s, just short of the 2 s wait; the six frames of the next run bring it to
    // 2.02 s.
    run(1.9);
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(gm->WinPanel->activeSelf());
    run(0.12);
    EXPECT_EQ(cash(), 200);
    EXPECT_TRUE(gm->WinPanel->activeSelf());
    EXPECT_TRUE(capture.contains("ActivityPref "));
    EXPECT_EQ(unlocked(), c.unlockedAfter);
    // The last activity hides Next and Skip for good.
    EXPECT_EQ(gm->nextBtn->activeSelf(), c.activity != 9);
    EXPECT_EQ(gm->skipBtn->activeSelf(), c.activity != 9);
}

INSTANTIATE_TEST_SUITE_P(Wins, FamilyWinTest,
                         ::testing::Values(WinCase{0, 0, 1},   // a fresh first win
                                           WinCase{3, 7, 7},   // a replay pays, unlocks nothing
                                           WinCase{8, 8, 9},   // the last unlock
                                           WinCase{9, 9, 9},   // the day's end: nothing past 9
                                           WinCase{5, 4, 4})); // beyond the unlocked (level screen)

TEST_F(FamilyTest, TwoCompletionReportsPayTwiceShowOnePanelAndUnlockOnce) {
    buildHub();
    frame();
    activities[0]->ActivityComplete();
    run(0.5);
    // The first report pays 2 s after it was made and this one 0.5 s later, so the 3 s below cover
    // both. By the second payment the unlocked level is already 1, so activity 0 is no longer the
    // highest and unlocks nothing more.
    activities[0]->ActivityComplete();
    run(3);
    EXPECT_EQ(cash(), 400);
    EXPECT_TRUE(gm->WinPanel->activeSelf());
    EXPECT_EQ(unlocked(), 1);
}

TEST_F(FamilyTest, ACompletionWithADelayWaitsThatLongFirst) {
    buildHub();
    frame();
    // The 1 s delay comes on top of the usual 2 s, so nothing is paid at 2.9 s and the 200 is
    // there at 3.04 s.
    activities[0]->ActivityComplete(1.0f);
    run(2.9);
    EXPECT_EQ(cash(), 0);
    run(0.14);
    EXPECT_EQ(cash(), 200);
}

TEST_F(FamilyTest, AFailureShowsTheLosePanelAtOnceAndRunsTheFailedList) {
    buildHub();
    frame();
    StoryProbe& failed = probe("Failed");
    activities[0]->OnFailed.addListener([&] { failed.Hit(); });
    // No frame passes before the checks, so the panel and the list must both respond within this
    // call.
    activities[0]->ActivityFailed();
    EXPECT_TRUE(gm->LosePanel->activeSelf());
    EXPECT_EQ(failed.hits, 1);
    EXPECT_EQ(cash(), 0);
}

TEST_F(FamilyTest, NextStoresTheNextActivityAndItsEnvironmentAndLoadsIt) {
    Prefs::setInt(keys::Activity, 1);
    buildHub();
    frame();
    // Almost stops the game, so the scale of 1 below can only come from Next itself.
    Time::setTimeScale(1e-4f);
    gm->Next();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(gm->loading->activeSelf());
    EXPECT_EQ(stored(), 2);
    // kEnv[2] is 3, the build index of the "School" scene.
    EXPECT_EQ(Prefs::getInt(keys::CurrentEnv, 0), 3);
    EXPECT_EQ(loaded(), "School");
}

TEST_F(FamilyTest, NextAndSkipNeverStorePastTheLastActivity) {
    Prefs::setInt(keys::Activity, 9);
    buildHub();
    frame();
    // From activity 9 there is no following one, so both Next and the skip keep 9 and store its
    // own environment, kEnv[9] = 2.
    gm->Next();
    EXPECT_EQ(stored(), 9);
    gm->SkipLevel();
    EXPECT_EQ(stored(), 9);
    EXPECT_EQ(Prefs::getInt(keys::CurrentEnv, 0), kEnv[9]);
    // Stopping at the last activity is normal play and logs no error; the capture covers the hub's
    // start as well.
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 0);
}

TEST_F(FamilyTest, AStoredActivityOutsideTheChainPlaysTheFirstOneAndSaysSo) {
    // The chain covers 0 to 9, so 42 falls back to activity 0.
    Prefs::setInt(keys::Activity, 42);
    buildHub();
    frame();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(activities[i]->gameObject().activeSelf(), i == 0) << i;
    EXPECT_TRUE(capture.contains("Stored \"Activity\" = 42"));
    // Restart then reloads the first activity's environment rather than reading past the table.
    gm->restart();
    EXPECT_EQ(Prefs::getInt(keys::CurrentEnv, 0), kEnv[0]);
}

TEST_F(FamilyTest, RestartReloadsTheCurrentActivitysEnvironment) {
    Prefs::setInt(keys::Activity, 3);
    // Deliberately different from kEnv[3] = 4, so the check shows that restart writes the
    // environment again and does not keep the stored one.
    Prefs::setInt(keys::CurrentEnv, 2);
    buildHub();
    frame();
    gm->restart();
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(Prefs::getInt(keys::CurrentEnv, 0), 4);
    EXPECT_EQ(loaded(), "Office");
}

TEST_F(FamilyTest, SkippingTheHighestActivityUnlocksAndMovesOnWithoutPayThenAsksForAnAdvert) {
    // The activity equals the unlocked level, so skipping it counts as finishing the highest one
    // and raises the level from 8 to 9.
    Prefs::setInt(keys::Activity, 8);
    Prefs::setInt(keys::UnlockedLevel, 8);
    buildHub();
    liveAds();
    gm->SkipPanel->setActive(true);
    gm->SkipLevel();
    EXPECT_FALSE(gm->SkipPanel->activeSelf());
    EXPECT_EQ(unlocked(), 9);
    EXPECT_EQ(stored(), 9);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(Prefs::getInt(keys::CurrentEnv, 0), kEnv[9]);
    // Checked before any further frame, so the advert is requested during the skip itself and not
    // after the new scene has loaded.
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(loaded(), "Home");
}

TEST_F(FamilyTest, SkippingAnEarlierActivityUnlocksNothingAndAFailingAdvertStopsNothing) {
    Prefs::setInt(keys::Activity, 2);
    Prefs::setInt(keys::UnlockedLevel, 6);
    buildHub();
    liveAds();
    // The readiness question now throws. The skip still has to store activity 3 and load kEnv[3] =
    // 4, the "Office" scene.
    ads->throws = true;
    gm->SkipLevel();
    EXPECT_EQ(unlocked(), 6);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(loaded(), "Office");
}

// The parameter says whether an ad manager exists: true adds one over the throwing stub, false
// leaves the scene without any.
struct FamilyDoubleCashTest : FamilyTest, ::testing::WithParamInterface<bool> {};

TEST_P(FamilyDoubleCashTest, PaysOnceMoreShowsFourHundredAndHidesItselfWhateverTheAdLayerDoes) {
    buildHub();
    if (GetParam()) liveAds();
    ads->throws = true;
    // Without an ad manager this is the frame that wakes the hub.
    frame();
    gm->DoubleLevelCash();
    // No win has been played here, so these 200 are the button's own payment. The label shows 400
    // all the same, the win's 200 and this one together, and does not read the stored cash.
    EXPECT_EQ(cash(), 200);
    EXPECT_EQ(gm->LevelWinText->text, "400");
    EXPECT_FALSE(gm->DoubleRewardButton->gameObject().activeSelf());
    EXPECT_EQ(ads->shown, 0);
}

// With a live ad manager whose layer throws, and with no ad manager at all.
INSTANTIATE_TEST_SUITE_P(AdLayers, FamilyDoubleCashTest, ::testing::Bool());

TEST_F(FamilyTest, PauseLeavesTimeRunningAndResumeForcesNormalSpeedWithTheControlsBack) {
    buildHub();
    frame();
    // Half speed tells the two calls apart: Pause leaves the 0.5 alone, while Resume sets 1 and
    // does not return to the earlier scale.
    Time::setTimeScale(0.5f);
    gm->ControlsOff();
    EXPECT_EQ(gm->controlsGroup()->alpha, 0);
    EXPECT_EQ(gm->carControlsGroup()->alpha, 0);
    EXPECT_EQ(gm->minimap->alpha, 0);
    gm->Pause();
    EXPECT_TRUE(gm->PausePanel->activeSelf());
    const double before = now();
    run(0.2);
    EXPECT_GT(now(), before);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    gm->Resume();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(gm->PausePanel->activeSelf());
    EXPECT_EQ(gm->controlsGroup()->alpha, 1);
    EXPECT_EQ(gm->carControlsGroup()->alpha, 1);
    EXPECT_EQ(gm->minimap->alpha, 1);
}

TEST_F(FamilyTest, DontSkipClosesThePanelAndBringsTheControlsBack) {
    buildHub();
    frame();
    gm->SkipPanel->setActive(true);
    // Hides the controls first, so the alpha of 1 below is the work of DontSkipLevel.
    gm->ControlsOff();
    Time::setTimeScale(1e-4f);
    gm->DontSkipLevel();
    EXPECT_FALSE(gm->SkipPanel->activeSelf());
    EXPECT_EQ(gm->controlsGroup()->alpha, 1);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(FamilyTest, AnObjectiveTypesOneCharacterEveryFortyMillisecondsAndANewOneReplacesIt) {
    buildHub();
    frame();
    const std::string line = "Walk to Granny's room now";  // 25 characters
    ASSERT_EQ(line.size(), 25u);
    gm->SetObjectivesText(line);
    Text& label = *gm->objectivesText;
    run(0.5);
    // 0.5 s at 0.04 s per character is 12.5, so 12 to 14 characters are accepted.
    EXPECT_NEAR(static_cast<int>(label.text.size()), 13, 1);
    // rfind with position 0 can match only at the start, so this checks that the shown text is a
    // prefix of the line.
    EXPECT_EQ(line.rfind(label.text, 0), 0u);
    // Typing follows scaled time, so at scale 0 the half second adds no character.
    Time::setTimeScale(0);
    const std::string held = label.text;
    run(0.5);
    EXPECT_EQ(label.text, held);
    Time::setTimeScale(1);
    // 0.9 s of typing gives about 22 of the 25 characters. The whole line needs 1.0 s, which the
    // next 0.12 s passes.
    run(0.4);
    EXPECT_LT(label.text.size(), 25u);
    run(0.12);
    EXPECT_EQ(label.text, line);
    // A new objective replaces the one being typed; the old one never comes back.
    gm->SetObjectivesText(line);
    run(0.2);
    gm->SetObjectivesText("Go downstairs");
    // The 13 characters need only about 0.52 s and the rest of the old line about 0.8 s, so old
    // typing still running would show by now.
    run(1.5);
    EXPECT_EQ(label.text, "Go downstairs");
}

TEST_F(FamilyTest, ThePlayerHelpersPlaceRunAndScaleThePlayerAndTheCar) {
    buildHub();
    GameObject& player = GameObject::create("Player");
    // The player faces 30 degrees and the spot 90, so the checks can tell a kept rotation from a
    // copied one.
    player.transform().setRotation(Quaternion::euler(0, 30, 0));
    gm->player = &player;
    GameObject& car = GameObject::create("Car");
    gm->Car = &car;
    GameObject& spot = GameObject::create("Spot");
    spot.transform().setPosition({4, 0, 2});
    spot.transform().setRotation(Quaternion::euler(0, 90, 0));
    frame();
    // Makes the player a child of the spot and moves it there, but its world rotation stays at 30
    // degrees.
    gm->SetPositionAndRotation(&spot.transform());
    EXPECT_TRUE(player.transform().parent() == &spot.transform());
    EXPECT_LT((player.transform().position() - Vector3{4, 0, 2}).magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::angle(player.transform().rotation(), Quaternion::euler(0, 30, 0)), 0.01f);
    // The car, unlike the player, takes over the spot's rotation as well as its position.
    gm->SetCarPositionAndRotation(&spot.transform());
    EXPECT_LT((car.transform().position() - Vector3{4, 0, 2}).magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::angle(car.transform().rotation(), Quaternion::euler(0, 90, 0)), 0.01f);
    gm->SetPlayerScale(0.8f);
    EXPECT_NEAR(player.transform().localScale().x, 0.8f, 1e-6f);
}

}  // namespace
}  // namespace test
}  // namespace dd
