// The archery activity: set-up and the objectives text, counting targets, arrows and health,
// the win and loss sequences, pay and unlock, the panel buttons and the controls seam.
#include "ads/ads_manager.h"
#include "archery/archer_aim.h"
#include "archery/arrows.h"
#include "range_fixture.h"
#include "flow/control_links.h"
#include "flow/panel_controls.h"
#include "platform/core/type_builder.h"
#include "story/activity_manager_link.h"

namespace dd::test {

// The whole string is compared, so the space after each newline and the order of targets before
// arrows belong to the contract. The call goes through the class, so no activity has to be set up.
TEST(ArcheryObjectives, TextAsTheGameWritesIt) {
    const std::pair<std::pair<int, int>, const char*> table[] = {
        {{3, 8}, "Smash all fruits using your archery skill.\n Targets: 3\n Arrows: 8"},
        {{12, 17}, "Smash all fruits using your archery skill.\n Targets: 12\n Arrows: 17"},
        {{25, 30}, "Smash all fruits using your archery skill.\n Targets: 25\n Arrows: 30"}};
    for (auto& [n, text] : table) EXPECT_EQ(ArcheryManager::objectivesText(n.first, n.second), text);
}

TEST_F(RangeTest, SetUpShowsTheLevelAndTheChosenCharacter) {
    // The arguments are the stored level, the highest unlocked level and the chosen character.
    // Levels count from 0: index 4 gives 7 targets and 12 arrows, and character 1 picks
    // Players[1].
    ArcheryManager& m = activity(4, 4, 1);
    EXPECT_EQ(ArcheryManager::instance.get(), &m);
    EXPECT_EQ(m.ObjectivesText->text, "Smash all fruits using your archery skill.\n Targets: 7\n Arrows: 12");
    EXPECT_TRUE(m.ObjectivesPanel->activeSelf());
    EXPECT_EQ(m.HealthSlider->transform().getChild(0).gameObject().getComponent<Image>()->sprite, "Portrait1");
    EXPECT_EQ(m.CurrentTargets, 7);
    EXPECT_EQ(m.CurrentTargetText->text, "7");
    EXPECT_EQ(m.count, 12);
    EXPECT_EQ(m.ArrowText->text, "12");
    EXPECT_FALSE(m.Players[0]->activeSelf());
    EXPECT_TRUE(m.Players[1]->activeSelf());
    EXPECT_EQ(m.Player.get(), m.Players[1].get());
    // The clock already runs behind the objectives panel. What holds the fruit back until Continue
    // is the inactive spawner.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(m.AISpawner->activeSelf());
    m.Continue();
    EXPECT_FALSE(m.ObjectivesPanel->activeSelf());
    EXPECT_TRUE(m.AISpawner->activeSelf());
}

TEST_F(RangeTest, AStoredLevelOutsideTheTablesPlaysTheFirstLevel) {
    // Both stored values are out of range: level 25 falls back to level 0 with its 3 targets and 8
    // arrows, and character 7 falls back to Players[0]. The bad level must also be logged under
    // its key.
    ArcheryManager& m = activity(25, 0, 7);
    EXPECT_EQ(m.CurrentTargets, 3);
    EXPECT_EQ(m.count, 8);
    EXPECT_TRUE(m.Players[0]->activeSelf());
    EXPECT_TRUE(logs.contains("ArcheryActivityPref"));
}

// One win: the level played, the highest level unlocked before it, and the highest expected once
// the win panel is up.
struct WinCase {
    int level, unlocked;
    int unlockedAfter;
};

class ArcheryWin : public RangeTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(ArcheryWin, PaysTwoHundredThenTwoHundredMoreAndUnlocksOnlyFromTheTop) {
    const WinCase& c = GetParam();
    ArcheryManager& m = activity(c.level, c.unlocked);
    m.Continue();
    world.stepFrames(1);
    // The count is copied into i first because TargetCheck lowers CurrentTargets. Comparing a
    // rising index with the live member would stop about halfway through the targets.
    for (int i = m.CurrentTargets; i > 0; --i) m.TargetCheck();
    EXPECT_EQ(m.CurrentTargets, 0);
    EXPECT_EQ(m.CurrentTargetText->text, "0");
    EXPECT_FALSE(m.AISpawner->activeSelf());
    EXPECT_EQ(PrefsManager::CashPref(), 200);
    // The two short runs bracket the swap to the celebration: the player still stands 1.4 s after
    // the last target and is gone by 1.6 s.
    world.runFor(1.4f);
    EXPECT_TRUE(m.Player->activeSelf());
    world.runFor(0.2f);
    // The celebration: the player swaps for his cheering double under the result camera.
    EXPECT_FALSE(m.Player->activeSelf());
    EXPECT_TRUE(m.AnimatingCharacters[0]->activeSelf());
    EXPECT_TRUE(m.AnimatingCharacters[0]->getComponent<Animator>()->getBool("Happy"));
    EXPECT_FALSE(m.AnimatingCharacters[0]->getComponent<Animator>()->getBool("Angry"));
    EXPECT_FALSE(m.PlayerCamera->activeSelf());
    EXPECT_TRUE(m.AnimatingCamera->activeSelf());
    EXPECT_FALSE(m.WinPanel->activeSelf());
    // The first 200 is paid with the last target, but the second 200 and the unlock come later,
    // with the win panel. At this point the unlocked level must still be the old one.
    EXPECT_EQ(PrefsManager::UnlockedArcheryActivityPref(), c.unlocked);
    world.runFor(3.0f);
    EXPECT_TRUE(m.WinPanel->activeSelf());
    EXPECT_FALSE(m.LosePanel->activeSelf());
    EXPECT_EQ(PrefsManager::CashPref(), 400);
    EXPECT_EQ(PrefsManager::UnlockedArcheryActivityPref(), c.unlockedAfter);
}

// {3, 3, 4} wins the highest open level and opens the next. {3, 7, 7} replays an earlier level and
// must not pull the unlock back to 4. {19, 19, 19} is the last level, with nothing left to open.
INSTANTIATE_TEST_SUITE_P(Ladder, ArcheryWin,
                         ::testing::Values(WinCase{0, 0, 1}, WinCase{3, 3, 4}, WinCase{3, 7, 7}, WinCase{18, 18, 19},
                                           WinCase{19, 19, 19}));

// afterNext and afterSkip are the stored level after each button. Only Skip has an expected unlock
// of its own, because Next must leave the unlocked level as it was.
struct ButtonCase {
    int level, unlocked;
    int afterNext;
    int afterSkip, unlockedAfterSkip;
};

class ArcheryButtons : public RangeTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ArcheryButtons, NextAndSkipStopAtTheLastLevel) {
    const ButtonCase& c = GetParam();
    auto ads = std::make_unique<CountingAds>();
    // The raw pointer is taken before the move, since the service takes over ownership and the
    // test still has to read the counter afterwards.
    CountingAds* counter = ads.get();
    Ads::setService(std::move(ads));
    GameObject::create("AdsManager").addComponent<AdsManager>();
    ArcheryManager& m = activity(c.level, c.unlocked);
    m.Next();
    EXPECT_EQ(PrefsManager::ArcheryActivityPref(), c.afterNext);
    EXPECT_EQ(PrefsManager::UnlockedArcheryActivityPref(), c.unlocked);
    EXPECT_TRUE(m.Loading->activeSelf());
    // Next has already changed the stored level, so it is put back to judge Skip from the same
    // start. Otherwise the first case would begin at 1 instead of 0.
    PrefsManager::setArcheryActivityPref(c.level);
    m.Skip();
    EXPECT_EQ(PrefsManager::ArcheryActivityPref(), c.afterSkip);
    EXPECT_EQ(PrefsManager::UnlockedArcheryActivityPref(), c.unlockedAfterSkip);
    EXPECT_EQ(PrefsManager::CashPref(), 0);  // skipping pays nothing
    // The counter covers both buttons, so Next and Skip together show one ad. That holds at level
    // 19 too, where neither button advances.
    EXPECT_EQ(counter->shown, 1);
}

// {5, 9, 6, 6, 9} moves the stored level on while the higher unlock stays. From 18 both buttons
// reach 19, and from 19 they stay there.
INSTANTIATE_TEST_SUITE_P(Ladder, ArcheryButtons,
                         ::testing::Values(ButtonCase{0, 0, 1, 1, 1}, ButtonCase{5, 9, 6, 6, 9}, ButtonCase{18, 18, 19, 19, 19},
                                           ButtonCase{19, 19, 19, 19, 19}));

TEST_F(RangeTest, SkipWithoutAnAdManagerStillAdvances) {
    activity(2, 2).Skip();
    EXPECT_EQ(PrefsManager::ArcheryActivityPref(), 3);
    EXPECT_EQ(PrefsManager::UnlockedArcheryActivityPref(), 3);
}

TEST_F(RangeTest, TheLastArrowWithTargetsLeftLosesAtOnceAndALateWinCancelsTheLoss) {
    ArcheryManager& m = activity(0, 0);  // 3 targets, 8 arrows
    m.Continue();
    m.TargetCheck();
    for (int i = 0; i < 7; ++i) m.ArrowCheck();
    EXPECT_EQ(m.count, 1);
    EXPECT_EQ(logs.count("Arrow Released"), 7);
    // Three seconds is longer than the 1.6 s in which a loss shows below, so a loss wrongly
    // started by the seventh arrow would be seen here.
    world.runFor(3);
    EXPECT_TRUE(m.Player->activeSelf());  // no loss while arrows remain
    // The eighth arrow brings the count to 0 with two targets standing. No arrow object is in
    // flight in this test, so the loss has nothing to wait for.
    m.ArrowCheck();
    EXPECT_EQ(m.ArrowText->text, "0");
    world.runFor(1.6f);
    EXPECT_FALSE(m.Player->activeSelf());
    EXPECT_TRUE(m.AnimatingCharacters[0]->getComponent<Animator>()->getBool("Angry"));
    EXPECT_TRUE(m.AnimatingCamera->activeSelf());
    EXPECT_FALSE(m.LosePanel->activeSelf());
    // The last two fruit still go down before the lose card: the win takes over and the lose
    // card never comes, over the win card or under it.
    m.TargetCheck();
    m.TargetCheck();
    world.runFor(6.0f);
    EXPECT_TRUE(m.WinPanel->activeSelf());
    EXPECT_FALSE(m.LosePanel->activeSelf());
    // The overtaking win pays in full, 200 with the last target and 200 with the panel, although
    // the loss sequence had already begun.
    EXPECT_EQ(PrefsManager::CashPref(), 400);
    EXPECT_EQ(PrefsManager::UnlockedArcheryActivityPref(), 1);
    // A won level loses no more: not by health either.
    m.HealthDamage(200);
    world.runFor(5);
    EXPECT_FALSE(m.LosePanel->activeSelf());
}

TEST_F(RangeTest, TheLastArrowsLossWaitsForItToLand) {
    struct Case {
        const char* what;
        float aimX;  // 0 hits the last fruit, 3 flies past it
        bool won;
    };
    for (Case c : {Case{"hits the last fruit", 0, true}, Case{"misses", 3, false}}) {
        ArcheryManager& m = activity(0, 0);  // 3 targets, 8 arrows
        m.Continue();
        m.TargetCheck();
        m.TargetCheck();
        // A Ref is kept because a hit can remove the fruit during the run. The clean-up below
        // tests it before destroying anything.
        Ref<GameObject> fruit(fruitAt({0, 0, 25}, 0).gameObject());
        world.stepFrames(2);
        for (int i = 0; i < 7; ++i) m.ArrowCheck();
        // The last arrow leaves the bow, slow, 17 m from the fruit.
        GameObject& a = arrow({c.aimX, 0.8f, 8}, {0, 0, 6});
        a.addComponent<Arrows>();
        a.addComponent<ArrowFlight>().lifetime = 4;  // one that misses is gone after 4 s
        Ref<GameObject> shot(a);
        m.ArrowCheck();
        // At 6 m/s the arrow covers about 12 of the 17 m in this time, so it is still in the air
        // in both cases.
        world.runFor(2.0f);
        EXPECT_TRUE(m.Player->activeSelf()) << c.what << ": no loss while the last arrow flies";
        // The miss needs the longest wait: some 2 s of the arrow's 4 s lifetime are left, and only
        // then does the delay before the lose panel begin.
        world.runFor(7.0f);
        EXPECT_EQ(m.WinPanel->activeSelf(), c.won) << c.what;
        EXPECT_EQ(m.LosePanel->activeSelf(), !c.won) << c.what;
        EXPECT_EQ(PrefsManager::CashPref(), c.won ? 400 : 0) << c.what;
        // Cash is a stored preference and outlives the activity. Left at 400, it would break the
        // second case, which expects 0.
        PrefsManager::setCashPref(0);
        if (fruit) destroyImmediate(fruit.get());
        if (shot) destroyImmediate(shot.get());
        destroyImmediate(&m.gameObject());
    }
}

TEST_F(RangeTest, AnArrowAfterTheWinDoesNotFail) {
    ArcheryManager& m = activity(0, 0);
    m.Continue();
    // Seven of the eight arrows are spent, leaving one to release after the three targets have won
    // the level. Reaching 0 arrows must then not count as a loss.
    for (int i = 0; i < 7; ++i) m.ArrowCheck();
    for (int i = 0; i < 3; ++i) m.TargetCheck();
    m.ArrowCheck();
    EXPECT_EQ(m.count, 0);
    world.runFor(5);
    EXPECT_TRUE(m.WinPanel->activeSelf());
    EXPECT_FALSE(m.LosePanel->activeSelf());
    EXPECT_FALSE(m.AnimatingCharacters[0]->getComponent<Animator>()->getBool("Angry"));
}

TEST_F(RangeTest, HealthAtOrBelowZeroLoses) {
    struct Case {
        std::vector<float> hits;
        bool lost;
    };
    // Exactly 0 loses, as 40 + 60 shows, while 99.9 leaves 0.1 and 34 + 34 + 31 leaves 1, which
    // both survive. Three hits of 34 make 102 and overshoot zero.
    const Case cases[] = {{{100}, true}, {{99.9f}, false}, {{40, 60}, true}, {{34, 34, 31}, false}, {{34, 34, 34}, true}};
    for (const Case& c : cases) {
        ArcheryManager& m = activity(1, 1);
        for (float h : c.hits) m.HealthDamage(h);
        world.runFor(4.7f);
        EXPECT_EQ(m.LosePanel->activeSelf(), c.lost) << c.hits.size() << " hits";
        // PlayerHealth may fall below zero but the slider stops there: after 102 damage the health
        // is -2 and the slider shows 0.
        EXPECT_NEAR(m.HealthSlider->value, std::max(m.PlayerHealth, 0.0f), 1e-4f);
        destroyImmediate(&m.gameObject());
    }
}

TEST_F(RangeTest, PauseFreezesOnlyThroughControlsOffAndResumeRestores) {
    ArcheryManager& m = activity(1, 1);
    m.Pause();
    EXPECT_TRUE(m.PausePanel->activeSelf());
    // Pause only shows the panel. Stopping the clock, hiding the controls and fading out the mini
    // map are left to ControlsOff.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    m.ControlsOff();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(m.Controls->activeSelf());
    EXPECT_FLOAT_EQ(m.MiniMap->alpha, 0.0f);
    m.Resume();
    EXPECT_FALSE(m.PausePanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(m.Controls->activeSelf());
    EXPECT_FLOAT_EQ(m.MiniMap->alpha, 1.0f);
    m.SkipPanel->setActive(true);
    m.ControlsOff();
    // DontSkip has to undo ControlsOff as well as close its panel, or declining the skip would
    // leave the game frozen.
    m.DontSkip();
    EXPECT_FALSE(m.SkipPanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // A result button leaves the game running: home from the pause panel must not reach the
    // menu frozen.
    m.ControlsOff();
    m.Home();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(m.Loading->activeSelf());
}

TEST_F(RangeTest, PanelControlsHideTheArcheryControlsAndTheMiniMap) {
    ArcheryManager& m = activity(1, 1);
    ASSERT_EQ(ArcheryControlsLink::live(), &m);
    panelControls& pc = GameObject::create("Panel").addComponent<panelControls>();
    // The panel is given no reference to the activity here. It reaches it through
    // ArcheryControlsLink, which is why the link is asserted first and must be empty once the
    // activity is destroyed.
    pc.stopControls();
    EXPECT_FALSE(m.Controls->activeSelf());
    EXPECT_FLOAT_EQ(m.MiniMap->alpha, 0.0f);
    destroyImmediate(&m.gameObject());
    EXPECT_EQ(ArcheryControlsLink::live(), nullptr);
    pc.stopControls();  // no activity: nothing happens, nothing is reported
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 0);
}

// Counts the Init calls that arrive through the link. It is a Behaviour so that it can be added to
// an object, and an ActivityManagerLink so that it can be registered as the live service.
struct StubActivities : Behaviour, ActivityManagerLink {
    DD_OBJECT(StubActivities, Behaviour)
public:
    int inits = 0;
    void Init() override { ++inits; }
};
DD_REGISTER(StubActivities) {}

TEST_F(RangeTest, InitReachesTheActivityManagerWhenOneIsLoaded) {
    ArcheryManager& m = activity(1, 1);
    // With no manager registered the call must simply return. The stub is created afterwards, so
    // two calls to Init leave its count at 1.
    m.Init();  // none loaded
    StubActivities& stub = GameObject::create("Activities").addComponent<StubActivities>();
    LiveService<ActivityManagerLink>::set(stub);
    m.Init();
    EXPECT_EQ(stub.inits, 1);
    // The registration is shared state outside the fixture's objects, so it is cleared here to
    // keep later tests from reaching this stub.
    LiveService<ActivityManagerLink>::reset();
}

}  // namespace dd::test
