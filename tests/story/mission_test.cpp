// A mission level's goal logic: set-up once the hub is live (player start, destination or
// target, briefing, fly-over, guards), the completion that waits while guards hunt the player,
// the fly-over's hand-over of the view and its skip button, the level's own camera retired,
// and the training cards of TutorialManager.
#include "flow/fading.h"
#include "mission_fixture.h"
#include "platform/anim/off_screen_indicator.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"
#include "story/mission.h"
#include "story/tutorial_manager.h"

namespace dd::test {
namespace {

// Adds to the mission fixture what a level's set-up touches: the play panel, the skip button, the
// camera rig, the camera's effect and a start place. The start differs from the fixture player's
// place, so a move there can be seen.
class MissionLevelTest : public MissionTest {
public:
    MissionLevelTest() {
        ui->GamePlayPanel = &uiObject("GamePlayPanel");
        GameObject& skip = uiObject("SkipAnimation");
        skip.addComponent<Image>();
        ui->SkipAnimationbutton = &skip.addComponent<Button>();
        skip.setActive(false);
        rig = &GameObject::create("FreeLookCameraRig");
        hub->rig = rig;
        hub->effect = &cameraObject->addComponent<PostEffect>();
        start = &GameObject::create("PlayerStart");
        start->transform().setPosition({12, 0.14f, -30});
        start->transform().setEulerAngles({0, 90, 0});
    }
    // The indicator's entries are reached through static calls and are not tied to one test, so
    // they are cleared here; otherwise a later test could find a marker left by this one.
    ~MissionLevelTest() override { OffScreenIndicator::removeAll(); }

    /// A mission object with its arrival volume, fly-over rig (with a camera of its own),
    /// guards and optionally a target; created inactive so its fields are set before it wakes.
    Mission& mission(bool withTarget) {
        // The volume is switched off before the Mission is added, and on again when all fields are
        // set. Waking the mission also switches off the fly-over, the guards and the target. A
        // second call replaces the fixture's pointers to these, so they refer to the latest
        // mission.
        GameObject& go = volume("Mission", {0, 0, 20});
        go.setActive(false);
        Mission& m = go.addComponent<Mission>();
        m.PlayerPosition = &start->transform();
        m.Missioninfo = "Reach the market";
        m.MissioninfoNote = "Nobody must see you";
        flyOver = &GameObject::create("FlyOver");
        GameObject& flyCam = GameObject::create("FlyCamera");
        // This camera has the same tag as the main one on purpose: it lets the tests check that
        // the mission tells its own fly-over camera from other level cameras.
        flyCam.setTag("MainCamera");
        flyCam.transform().setParent(&flyOver->transform(), false);
        flyCam.addComponent<Camera>();
        m.Fx = &flyCam.addComponent<PostEffect>();
        m.CameraAnimator = flyOver;
        guards = &GameObject::create("Guards");
        m.Guards = guards;
        if (withTarget) {
            target = &GameObject::create("Boss");
            m.Target = &target->transform();
        }
        go.setActive(true);
        return m;
    }

    int popUpsSaying(const std::string& text) {
        int n = 0;
        // Each pop-up adds 0 or 1. One already marked for destruction can still be found, so it is
        // left out to count just those that remain.
        for (auto& ft : findObjectsOfType<FloatingText>())
            n += ft->FloatText && ft->FloatText->text == text && !ft->gameObject().destroyPending();
        return n;
    }

    GameObject* rig = nullptr;
    GameObject* start = nullptr;
    GameObject* flyOver = nullptr;
    GameObject* guards = nullptr;
    GameObject* target = nullptr;
};

TEST_F(MissionLevelTest, SetUpPlacesThePlayerMarksTheGoalBriefsAndStartsTheFlyOverAndGuards) {
    // Both kinds of mission run through the same checks. With a target, the marker has style 1 and
    // sits on the target, and the arrival volume is off; without one, the marker has style 0 on
    // the mission itself and the volume stays on.
    for (bool withTarget : {false, true}) {
        Mission& m = mission(withTarget);
        EXPECT_FALSE(flyOver->activeSelf()) << "switched off when created";
        EXPECT_FALSE(guards->activeSelf());
        if (withTarget) { EXPECT_FALSE(target->activeSelf()); }
        frame();  // the hub is live: set-up at the first tick
        EXPECT_EQ(player->transform().position(), start->transform().position());
        EXPECT_NEAR(player->transform().eulerAngles().y, 90, 1e-3);
        Transform& goal = withTarget ? target->transform() : m.transform();
        const IndicatorEntry* marker = OffScreenIndicator::find(goal);
        ASSERT_NE(marker, nullptr) << "target " << withTarget;
        EXPECT_EQ(marker->style, withTarget ? 1 : 0);
        EXPECT_EQ(m.getComponent<BoxCollider>()->enabled, !withTarget) << "the volume is the destination";
        if (withTarget) { EXPECT_TRUE(target->activeSelf()); }
        EXPECT_FALSE(m.Fx->enabled());
        EXPECT_TRUE(ui->MissionInfoPanel->activeSelf());
        EXPECT_EQ(ui->MissionInfoTxt->text, "Reach the market");
        EXPECT_EQ(ui->MissionNotetxt->text, "Nobody must see you");
        EXPECT_TRUE(flyOver->activeSelf());
        EXPECT_TRUE(guards->activeSelf());
        // Clears the first pass's marker, so the second pass cannot be satisfied by an entry it
        // did not make.
        OffScreenIndicator::removeAll();
    }
}

// The delay of 2 is bracketed: nothing shows after 1.9 seconds, and the panel is up at 2.1.
// Completing level 0 raises UnlockLevel from 0 to 1, so both values are set first instead of
// relying on what is stored.
TEST_F(MissionLevelTest, ATargetMissionCompletedUnseenPaysAfterTheDelayAndFreezesTheGame) {
    Prefs::setInt("Level", 0);
    Prefs::setInt("UnlockLevel", 0);
    Mission& m = mission(true);
    frame();
    m.MissionComplete(2);
    EXPECT_FALSE(m.getComponent<BoxCollider>()->enabled);
    world.runFor(1.9f);
    EXPECT_FALSE(ui->MissionCompletePanel->activeSelf());
    world.runFor(0.2f);
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());
    EXPECT_EQ(hub->coinsPaid, 100);
    EXPECT_EQ(ui->RewardCoinstxt->text, "100");
    EXPECT_EQ(Prefs::getInt("UnlockLevel"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // A second call (the target's death raised twice) pays nothing more.
    m.MissionComplete(0);
    // The pay must still be 100 after this run, so the second call has to be refused although its
    // delay is 0.
    world.runFor(0.5f);
    EXPECT_EQ(hub->coinsPaid, 100);
}

TEST_F(MissionLevelTest, ADestinationReachedWhileHuntedWarnsOnceAndCompletesOnALaterEntry) {
    Mission& m = mission(false);
    // Arrival calls MissionComplete by name with a delay of 1 second, in the way an event set up
    // in a scene would. It is added before the walker enters, since the entry is what raises it.
    m.ArrivalEvents.addPersistent(&m, "MissionComplete", Value(1.0f));
    frame();
    GameObject& walker = body("Walker");
    hub->detected = true;
    // Entering while hunted drops the request instead of queuing it: the player gets the warning,
    // completing() stays false and the volume stays on for another try.
    moveTo(walker, m.transform().position());
    EXPECT_EQ(popUpsSaying("Guards are looking for You Kill Them First"), 1);
    world.runFor(5);
    EXPECT_FALSE(ui->MissionCompletePanel->activeSelf());
    EXPECT_TRUE(m.getComponent<BoxCollider>()->enabled) << "the destination stays open";
    EXPECT_FALSE(m.completing());
    // The hunt is over; standing on the spot does nothing until the player comes back.
    hub->detected = false;
    world.runFor(3);
    EXPECT_FALSE(ui->MissionCompletePanel->activeSelf());
    // The walker has to leave first, because arrival is raised on entry and not by standing
    // inside. The count of 0 below also needs the first warning to be gone by now.
    moveTo(walker, away);
    moveTo(walker, m.transform().position());
    EXPECT_EQ(popUpsSaying("Guards are looking for You Kill Them First"), 0) << "no warning when unseen";
    world.runFor(1.1f);
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());
    EXPECT_EQ(hub->coinsPaid, 100);
}

// Unlike a destination, a dead target cannot be reached again, so this request is kept and tested
// again until the hunt ends. The 8 seconds are far longer than the delay of 1, which shows that
// the hunt is what holds it back.
TEST_F(MissionLevelTest, ATargetDownWhileHuntedCompletesOnceTheHuntIsOver) {
    Mission& m = mission(true);
    frame();
    hub->detected = true;
    m.MissionComplete(1);
    world.runFor(8);
    EXPECT_FALSE(ui->MissionCompletePanel->activeSelf());
    hub->detected = false;
    world.runFor(3.2f + 1.1f);  // the next test of the hunt, then the delay
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());
    EXPECT_EQ(hub->coinsPaid, 100);
}

TEST_F(MissionLevelTest, TheFlyOverTakesTheViewAndHoldsTheBriefingAndTheSkipButtonGivesBothBackWithOneHandler) {
    Mission& m = mission(false);
    frame();
    // The start event has to be repeatable: the skip button must end up with one run-time handler,
    // not two.
    for (int i = 0; i < 2; ++i) m.CameraAnimationStartEvent();  // a timeline may raise it again
    EXPECT_FALSE(ui->GamePlayPanel->activeSelf());
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_TRUE(hub->animating);
    EXPECT_FALSE(hub->effect->enabled());
    EXPECT_TRUE(m.Fx->enabled());
    Button& skip = *ui->SkipAnimationbutton;
    EXPECT_TRUE(skip.gameObject().activeSelf());
    EXPECT_EQ(skip.onClick.runtimeCount(), 1);
    // The briefing shown at set-up waits for the view, and so does a card shown meanwhile.
    EXPECT_FALSE(ui->MissionInfoPanel->activeSelf());
    EXPECT_TRUE(m.flyingOver());
    // A card asked for during the flight replaces the briefing being held, so the later text is
    // the one that appears when the view is given back. The frame after it checks that a tick does
    // not open the panel early.
    ui->Missioninfo("A card while flying");
    frame();
    EXPECT_FALSE(ui->MissionInfoPanel->activeSelf());
    // The button's handler has to undo every change of the start event: play panel, rig, the hub's
    // animating flag and both effects. It also switches off the fly-over and hides the button
    // itself.
    skip.onClick.invoke();
    EXPECT_FALSE(m.flyingOver());
    EXPECT_TRUE(ui->MissionInfoPanel->activeSelf());
    EXPECT_EQ(ui->MissionInfoTxt->text, "A card while flying");
    EXPECT_TRUE(ui->GamePlayPanel->activeSelf());
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_FALSE(hub->animating);
    EXPECT_TRUE(hub->effect->enabled());
    EXPECT_FALSE(m.Fx->enabled());
    EXPECT_FALSE(flyOver->activeSelf());
    EXPECT_FALSE(skip.gameObject().activeSelf());
}

TEST_F(MissionLevelTest, OnceTheHubIsLiveTheLevelsOwnCameraStandsDown) {
    GameObject& levelCam = GameObject::create("LevelCamera");
    // Three cameras now share the MainCamera tag: the hub's, this one and the fly-over's. Set-up
    // must disable just this one.
    levelCam.setTag("MainCamera");
    Camera& own = levelCam.addComponent<Camera>();
    Mission& m = mission(false);
    frame();
    EXPECT_FALSE(own.enabled()) << "the town would be drawn twice and the minimap would follow it";
    EXPECT_TRUE(m.Fx->gameObject().getComponent<Camera>()->enabled()) << "the fly-over's camera is the level's to fly";
    // The end event is raised here without a start event before it, so it has to work on its own.
    // Afterwards the hub's camera must be the one that Camera::main() finds.
    m.CameraAnimationEndEvent();
    EXPECT_EQ(Camera::main().get(), cam);
}

TEST_F(MissionLevelTest, LoadGamePlayWaitsBehindTheFadeUntilTheHubIsLive) {
    destroyImmediate(hub);
    // The hub is already destroyed, so the fixture's pointer is cleared to keep later code from
    // using it.
    hub = nullptr;
    SceneManager::install(world);
    // Loading by scene name now reads the test's own scenes. The root is static, so the last line
    // of the test sets it back for the tests that follow.
    SceneManager::setAssetRoot(DD_MISSION_FIXTURES);
    GameObject& fader = GameObject::create("Fader");
    Fading& fade = fader.addComponent<Fading>();
    fade.alpha = 0;
    Mission& m = mission(false);
    frame();
    // fadeDir 1 darkens the view and -1 clears it again. The scene is loaded behind the dark view,
    // and the direction may turn only once a hub has answered.
    EXPECT_EQ(fade.fadeDir, 1) << "it fades out first";
    world.runFor(2);
    EXPECT_FALSE(ui->MissionInfoPanel->activeSelf()) << "no set-up without a hub";
    EXPECT_FALSE(guards->activeSelf());
    EXPECT_TRUE(SceneManager::getSceneByName("GamePlay").isLoaded);
    GameObject& h = GameObject::create("Hub2");
    // The hub registers itself when it wakes, which happens on adding it, before its fields are
    // set. That does no harm here because the mission looks for it in the next frame.
    StandInHub& late = h.addComponent<StandInHub>();
    late.player = player;
    late.ui = ui;
    late.camera = cam;
    frame();
    EXPECT_TRUE(ui->MissionInfoPanel->activeSelf());
    EXPECT_TRUE(guards->activeSelf());
    EXPECT_EQ(fade.fadeDir, -1);
    EXPECT_EQ(player->transform().position(), start->transform().position());
    (void)m;
    SceneManager::setAssetRoot(DD_SOURCE_ASSETS);
}

// ---- training cards -------------------------------------------------------------------

TEST_F(MissionLevelTest, EachCardShowsItsTextAndTheButtonKeepsExactlyOneRunTimeHandler) {
    Button& infoButton = button("MissionButton");
    StoryProbe& authored = probe("authored");
    // This handler stands for one saved with the scene. It must survive each change of card and
    // run before the card's own step.
    infoButton.onClick.addPersistent(&authored, "Hit");
    std::vector<StoryProbe*> steps;
    GameObject& go = GameObject::create("Tutorial");
    go.setActive(false);
    TutorialManager& t = go.addComponent<TutorialManager>();
    t.PlayerPosition = &start->transform();
    t.MissionInfoButton = &infoButton;
    t.MissioninfoNote = "Training";
    for (const char* text : {"Move", "Look", "Sword"}) {
        t.Missioninfo.push_back(text);
        steps.push_back(&probe(std::string("step ") + text));
        EventList<> e;
        // Each card gets its own list with one probe, so the trace shows which card's events the
        // button ran.
        e.addPersistent(steps.back(), "Hit");
        t.Events.push_back(e);
    }
    go.setActive(true);
    frame();
    EXPECT_EQ(player->transform().position(), start->transform().position());
    for (int card = 0; card < 3; ++card) {
        // Card 0 is shown by the set-up in the first frame, so only cards 1 and 2 are asked for.
        if (card > 0) t.SetInstructions(card);
        EXPECT_EQ(ui->MissionInfoTxt->text, t.Missioninfo[card]);
        EXPECT_EQ(ui->MissionNotetxt->text, "Training");
        EXPECT_EQ(infoButton.onClick.runtimeCount(), 1) << "card " << card;
        EXPECT_EQ(infoButton.onClick.persistentCount(), 1) << "the authored handler stays";
        // The trace is shared by the probes, so it is emptied before each press; otherwise earlier
        // cards would show up in the comparison.
        trace.clear();
        infoButton.onClick.invoke();
        EXPECT_EQ(trace, (std::vector<std::string>{"authored", steps[card]->label})) << "card " << card;
    }
    // Setting events again on a button that already has a run-time handler must replace it, so the
    // count stays at 1.
    t.SetEvents(1);
    EXPECT_EQ(infoButton.onClick.runtimeCount(), 1);
    // A card with no events of its own leaves the button doing nothing of another card.
    log::Capture cap;
    // There are lists for cards 0 to 2 only. For card 5 the old handler is still removed, and one
    // message is logged instead of reading past the end.
    t.SetEvents(5);
    EXPECT_EQ(infoButton.onClick.runtimeCount(), 0);
    EXPECT_EQ(cap.count("no events for card 5"), 1);
}

}  // namespace
}  // namespace dd::test
