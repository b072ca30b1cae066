// The mission interface manager: the info panel, the complete and failed panels in their
// order, and the floating pop-up texts placed at a world point's screen point.
#include <climits>

#include "flow/save_manager_new.h"
#include "mission_fixture.h"
#include "platform/store/prefs.h"

namespace dd::test {
namespace {

// Works out where the pivot lies inside the object's screen rectangle, so positions compare alike
// whatever the size of the text or the scale of its canvas. A rectangle starting at x 100 and 40
// wide with pivot 0.5 gives 120. The object must carry a RectTransform, since the result of the
// lookup is used unchecked.
Vector2 pivotOnScreen(GameObject& go) {
    auto rt = go.getComponent<RectTransform>();
    const Rect r = rt->screenRect();
    return {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
}

TEST_F(MissionTest, MissioninfoShowsThePanelWithTheText) {
    ui->Missioninfo("Reach the market");
    EXPECT_TRUE(ui->MissionInfoPanel->activeSelf());
    EXPECT_EQ(ui->MissionInfoTxt->text, "Reach the market");
}

// The scale in each recorded call tracks the time scale: 10 goes with normal speed here, 5 with
// half speed in the failure test. The win call still reads 10 while the scale ends at 0, so the
// pause has to come after all three calls.
TEST_F(MissionTest, MissionCompletePaysShowsUnlocksLogsAndPausesInThatOrder) {
    Prefs::setInt("Level", 2);
    Prefs::setInt("UnlockLevel", 2);
    log::Capture cap;
    ui->MissionComplete(100);
    // Asserted rather than expected, because the lines below index the first three entries.
    ASSERT_EQ(hub->calls.size(), 3u);
    EXPECT_EQ(hub->calls[0], "Adds scale=10") << "the advert is asked for before anything shows";
    EXPECT_EQ(hub->calls[1], "Coins reward=100 scale=10") << "the reward label is set before the coins are paid";
    EXPECT_EQ(hub->calls[2], "Win reward=100 complete scale=10") << "the win sound plays with the panel shown";
    EXPECT_EQ(hub->coinsPaid, 100);
    EXPECT_EQ(Prefs::getInt("UnlockLevel"), 3);
    EXPECT_EQ(cap.count("Level 2 Complete"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

// Level 2 appears twice in the table. With 5 unlocked it changes nothing and Next stays; with 2
// unlocked and three level scenes nothing more is unlocked and Next goes. The outcome thus hangs
// on the unlock count as well as on the level.
TEST_F(MissionTest, TheUnlockIsGuardedByTheHighestLevelAndTheLastLevelHidesNext) {
    struct Case {
        int level, unlocked, expectUnlocked;
        bool nextShown;
    };
    hub->levelScenes = 3;
    // At the top of the int range the unlock stays there instead of wrapping negative.
    for (Case c : {Case{2, 5, 5, true}, Case{1, 1, 2, true}, Case{2, 2, 2, false},
                   Case{INT_MAX, INT_MAX, INT_MAX, true}}) {
        Time::setTimeScale(1);
        // The manager takes another result once the panel is hidden, so this has to come before
        // each completion. The time scale, the Next button and the coins paid are put back too, as
        // the previous case leaves its own values in them.
        ui->MissionCompletePanel->setActive(false);
        ui->NextLevelButton->gameObject().setActive(true);
        Prefs::setInt("Level", c.level);
        Prefs::setInt("UnlockLevel", c.unlocked);
        hub->coinsPaid = 0;
        ui->MissionComplete(40);
        EXPECT_EQ(hub->coinsPaid, 40) << "every completion pays";
        EXPECT_EQ(Prefs::getInt("UnlockLevel"), c.expectUnlocked) << "level " << c.level;
        EXPECT_EQ(ui->NextLevelButton->gameObject().activeSelf(), c.nextShown) << "level " << c.level;
    }
}

TEST_F(MissionTest, WithoutAHubTheRewardStillReachesTheCoinBalance) {
    // The hub must be gone before the completion below, with no frame in between. The fixture's
    // pointer is not to be used after this.
    destroyImmediate(hub);
    Prefs::setInt("Coins", 10);
    ui->MissionComplete(100);
    EXPECT_EQ(Prefs::getInt("Coins"), 110);
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(MissionTest, MissionCompleteWithDelayWaitsFourSecondsOfScaledTime) {
    frame();
    ui->MissionCompleteWithDelay(100);
    // The two runs stop at 3.9 s and 4.1 s, either side of the four second wait, so the result
    // doesn't depend on the exact frame that ends it.
    world.runFor(3.9f);
    EXPECT_FALSE(ui->MissionCompletePanel->activeSelf());
    world.runFor(0.2f);
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());
    EXPECT_EQ(hub->coinsPaid, 100);
}

// Unlike the win, the slowdown comes before the sound: the fail call already reads scale 5.
// Comparing the whole list also shows that no coin call slips in.
TEST_F(MissionTest, MissionFailedShowsThePanelLogsSlowsToHalfAndPlaysTheFailSound) {
    Prefs::setInt("Level", 4);
    log::Capture cap;
    ui->MissionFailed();
    EXPECT_EQ(hub->calls, (std::vector<std::string>{"Adds scale=10", "Fail failed scale=5"}));
    EXPECT_EQ(cap.count("Level 4 Failed"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(hub->coinsPaid, 0);
}

TEST_F(MissionTest, AMissionEndsOnceWhicheverResultComesFirst) {
    // Dying in the seconds before a win's panel: the win stands, unpaid twice, not slowed.
    Prefs::setInt("Coins", 0);
    // The first call settles the mission; the two after it must be ignored. A second payment would
    // show as 200 coins and the late failure as a time scale of 0.5.
    ui->MissionComplete(100);
    ui->MissionFailed();
    ui->MissionComplete(100);
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());
    EXPECT_FALSE(ui->MissionFailedPanel->activeSelf());
    EXPECT_EQ(hub->coinsPaid, 100);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);

    // A target falling after the player has: no reward, no unlock, still the failed card.
    ui->MissionCompletePanel->setActive(false);
    hub->coinsPaid = 0;
    Time::setTimeScale(1);
    // Level and highest unlocked level are equal, the state in which a win moves the unlock on to
    // 2. That it stays at 1 shows the late win was turned away.
    Prefs::setInt("Level", 1);
    Prefs::setInt("UnlockLevel", 1);
    ui->MissionFailed();
    ui->MissionComplete(100);
    EXPECT_TRUE(ui->MissionFailedPanel->activeSelf());
    EXPECT_FALSE(ui->MissionCompletePanel->activeSelf());
    EXPECT_EQ(hub->coinsPaid, 0);
    EXPECT_EQ(Prefs::getInt("UnlockLevel"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(MissionTest, PopTextLandsOnTheWorldPointsScreenPointWhateverTheCanvasScale) {
    GameObject& spot = GameObject::create("Spot");
    spot.transform().setPosition({2, 1.5f, 4});
    // Worked out once before the loop: neither the spot nor the camera moves, so the canvas scale
    // must make no difference to the screen point.
    const Vector3 expected = cam->worldToScreenPoint(spot.transform().position());
    for (float scale : {1.0f, 2.0f}) {
        canvas().getComponent<Canvas>()->scaleFactor = scale;
        ui->POP_Text("+50", &spot.transform(), Color::yellow(), nullptr);
        GameObject& pop = *ui->lastPopUp();
        EXPECT_EQ(pop.transform().parent(), &ui->MainCanvas->transform());
        EXPECT_TRUE(pop.activeSelf());
        const Vector2 at = pivotOnScreen(pop);
        EXPECT_NEAR(at.x, expected.x, 1e-3) << "scale " << scale;
        EXPECT_NEAR(at.y, expected.y, 1e-3) << "scale " << scale;
        auto ft = pop.getComponent<FloatingText>();
        EXPECT_EQ(ft->FloatText->text, "+50");
        EXPECT_EQ(ft->FloatText->color, Color::yellow());
    }
    EXPECT_FALSE(ui->PopUpText->activeSelf()) << "the template itself stays hidden";
}

TEST_F(MissionTest, FloatingTextStyleFollowsTheTargetAndFliesToIt) {
    // Puts the coin label by the top right corner, so the flying text has a distance to cover.
    ui->Coinstxt->getComponent<RectTransform>()->place({1, 1}, {-100, -40}, {120, 40});
    ui->POP_Text("+50", &player->transform(), Color::yellow(), &ui->Coinstxt->transform());
    GameObject& flying = *ui->lastPopUp();
    ui->POP_Text("-5", &player->transform(), Color::red(), nullptr);
    GameObject& rising = *ui->lastPopUp();
    frame();
    EXPECT_EQ(flying.getComponent<Animator>()->getInteger("Style"), 1);
    EXPECT_EQ(rising.getComponent<Animator>()->getInteger("Style"), 2);

    const Vector2 goal = ui->Coinstxt->getComponent<RectTransform>()->screenRect().center();
    // Closing 2 x frame time of the gap each frame leaves about e^-2, or 0.135, of it after one
    // second; at 0.02 s a frame it is 0.96 to the power 50, about 0.13. The limit of a quarter
    // leaves room for other frame times.
    const float before = Vector2::distance(pivotOnScreen(flying), goal);
    const Vector2 risingAt = pivotOnScreen(rising);
    world.runFor(1.0f);
    const float after = Vector2::distance(pivotOnScreen(flying), goal);
    EXPECT_LT(after, before * 0.25f) << "about 2 x frame time of the way each frame";
    EXPECT_EQ(pivotOnScreen(rising), risingAt) << "a text without a target stays where it popped";
}

TEST_F(MissionTest, FloatingTextLivesThreeSecondsAtMost) {
    ui->POP_Text("stealth", &player->transform(), Color::white(), nullptr);
    // Held as a Ref because it turns false once the object is destroyed, which a plain pointer
    // could not show.
    Ref<GameObject> pop = ui->lastPopUp();
    world.runFor(2.9f);
    EXPECT_TRUE(pop);
    world.runFor(0.2f);
    EXPECT_FALSE(pop);
}

// The limit is inclusive: 0.51 survives and 0.5 does not. Both results of a mission therefore
// clear the texts, the failure at 0.5 and the win at 0.
TEST_F(MissionTest, FloatingTextGoesTheFrameAfterTheGameSlowsToHalfOrLess) {
    struct Case {
        float scale;
        bool survives;
    };
    for (Case c : {Case{1.0f, true}, Case{0.51f, true}, Case{0.5f, false}, Case{0.0f, false}}) {
        Time::setTimeScale(1);
        ui->POP_Text("+1", &player->transform(), Color::white(), nullptr);
        Ref<GameObject> pop = ui->lastPopUp();
        // One frame at normal speed first, so that a text gone later can only have gone because of
        // the new scale.
        frame();
        ASSERT_TRUE(pop);
        Time::setTimeScale(c.scale);
        frame();
        EXPECT_EQ(static_cast<bool>(pop), c.survives) << "time scale " << c.scale;
        if (pop) destroyImmediate(pop.get());
    }
}

// The win stops scaled time, so the three second life could not run out; the text has to go by the
// time scale itself.
TEST_F(MissionTest, APopUpFollowedByMissionCompleteIsGoneInTheNextFrame) {
    ui->POP_Text("+100", &player->transform(), Color::yellow(), &ui->Coinstxt->transform());
    Ref<GameObject> pop = ui->lastPopUp();
    frame();
    ui->MissionComplete(100);
    frame();
    EXPECT_FALSE(pop);
}

TEST_F(MissionTest, EveryFieldAndOperationIsReachableByName) {
    // The names are looked up as strings, so renaming a member still compiles and shows up only
    // here.
    const TypeInfo& t = UIManager::staticType();
    for (const char* f : {"Healthbar", "unLockBtn", "archerModeBtn", "SkipAnimationbutton", "NextLevelButton", "archerBtn",
                          "CrossAir", "StealthKillButton", "MainCanvas", "GamePlayPanel", "MissionInfoPanel",
                          "MissionCompletePanel", "MissionFailedPanel", "Loading", "PopUpText", "Coinstxt",
                          "MissionInfoTxt", "MissionNotetxt", "RewardCoinstxt", "LoadingText", "LoadingSlider"})
        EXPECT_NE(t.field(f), nullptr) << f;
    for (const char* op : {"Missioninfo", "MissionComplete", "MissionCompleteWithDelay", "MissionFailed", "POP_Text"})
        EXPECT_TRUE(t.hasOp(op)) << op;
    // Goes the way an authored event entry does: the operation is found by name and its argument
    // travels as a Value.
    EventList<> list;
    list.addPersistent(ui, "Missioninfo", Value(std::string("Find the key")));
    list.invoke();
    EXPECT_EQ(ui->MissionInfoTxt->text, "Find the key");
}

}  // namespace
}  // namespace dd::test
