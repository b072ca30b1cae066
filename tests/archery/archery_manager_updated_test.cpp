// The mission hub: one live hub, the player chosen by the stored character, the archer-mode
// button, the detection eye's two looks, hiding and unhiding, the hunting guards forgotten on
// hiding, the nearest transform, the coins and the loading display.
#include <climits>

#include "archery_fixture.h"
#include "flow/prefs_manager.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/store/prefs.h"
#include "story/floating_text.h"

namespace dd::test {
namespace {

using HubTest = ArcheryTest;

// Construction and destruction are both covered: a second hub must neither take over the
// registrations when it appears nor clear them when it goes. Only the end of the live hub empties
// them.
TEST_F(HubTest, TheFirstHubIsTheLiveOneAndASecondIsReportedAndUnused) {
    ArcheryManagerUpdated& first = missionHub();
    EXPECT_EQ(ArcheryManagerUpdated::Instance.get(), &first);
    // One component is registered under three interfaces. Each cast yields the pointer to that
    // base, which is what the matching link hands out.
    EXPECT_EQ(MissionHub::live(), static_cast<MissionHub*>(&first));
    EXPECT_EQ(CharacterHub::live(), static_cast<CharacterHub*>(&first));
    EXPECT_EQ(MissionHubLink::live(), static_cast<MissionHubLink*>(&first));
    log::Capture cap;
    GameObject& other = GameObject::create("Second");
    other.addComponent<ArcheryManagerUpdated>();
    // The spelling is that of the logged message and has to match it letter for letter.
    EXPECT_TRUE(cap.contains("Mutliple Instances"));
    EXPECT_EQ(ArcheryManagerUpdated::Instance.get(), &first);
    destroyImmediate(&other);
    EXPECT_EQ(MissionHub::live(), static_cast<MissionHub*>(&first)) << "the unused one leaves the registration alone";
    destroyImmediate(&first.gameObject());
    EXPECT_EQ(MissionHub::live(), nullptr);
    EXPECT_FALSE(ArcheryManagerUpdated::Instance);
}

TEST_F(HubTest, TheStoredCharacterIsShownAndTheArcherButtonSwitchesItsBow) {
    // The character is stored before the hub is built, and the frame after that lets the hub make
    // its choice. Index 2 is the last of the three players.
    Prefs::setInt(keys::CurrentCharacter, 2);
    ArcheryManagerUpdated& h = missionHub(3);
    frame();
    EXPECT_EQ(h.Player.get(), h.Players[2].get());
    EXPECT_FALSE(h.Players[0]->activeSelf());
    EXPECT_FALSE(h.Players[1]->activeSelf());
    EXPECT_TRUE(h.Players[2]->activeSelf());
    // Exactly one listener may be attached, so that one press switches the bow once.
    EXPECT_EQ(ui->archerModeBtn->onClick.runtimeCount(), 1);
    ui->archerModeBtn->onClick.invoke();
    EXPECT_TRUE(h.Players[2]->getComponent<Player>()->archerModeOn());
    EXPECT_FALSE(h.Detect());

    // Only two players exist on the next hub, so index 7 has no entry and Players[0] is taken.
    Prefs::setInt(keys::CurrentCharacter, 7);  // out of range on this device: the first one
    // The old hub has to go first. While it lives, a new one would be reported as a second
    // instance and stay unused.
    destroyImmediate(&h.gameObject());
    ArcheryManagerUpdated& again = missionHub(2);
    frame();
    EXPECT_EQ(again.Player.get(), again.Players[0].get());
}

// A stored level at the top of the int range: Next Level keeps it there (it never wraps to a
// negative level) and, being past the last mission, loads nothing.
TEST_F(HubTest, NextLevelAtTheIntLimitStaysThere) {
    // Adding 1 to INT_MAX overflows a signed int, which C++ leaves undefined, so this value checks
    // that the limit is respected before any increment.
    Prefs::setInt(keys::Level, INT_MAX);
    ArcheryManagerUpdated& h = missionHub();
    frame();
    h.NextLevel();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(Prefs::getInt(keys::Level), INT_MAX);
    EXPECT_FALSE(ui->Loading->activeSelf());
}

TEST_F(HubTest, TheEyeHasTwoLooks) {
    ArcheryManagerUpdated& h = missionHub();
    frame();
    // Colour and sprite have to change together, and the second call must bring back both parts of
    // the calm look.
    h.setDetect(true);
    EXPECT_EQ(h.Eye->color, h.DetectColor);
    EXPECT_EQ(h.Eye->sprite, "ui/eye_open");
    h.setDetect(false);
    EXPECT_EQ(h.Eye->color, h.CoolColor);
    EXPECT_EQ(h.Eye->sprite, "ui/eye_closed");
}

TEST_F(HubTest, HidingMakesThePlayerUnseenAndEveryHuntingGuardForgetsHim) {
    ground();
    // The hub starts without players. The real player is pushed into the list before the first
    // frame runs, so the hub can still pick him as its own.
    ArcheryManagerUpdated& h = missionHub(0);
    Player& p = player({0, 0, 0});
    h.Players.push_back(Ref<GameObject>(p.gameObject()));
    // The guards stand ahead of the player at z = 5 and are turned back towards him, B and C by 20
    // degrees to either side, so that all three detect him.
    std::vector<Enemy*> guards = {&guard("A", {0, 0, 5}, 180), &guard("B", {3, 0, 5}, 200), &guard("C", {-3, 0, 5}, 160)};
    run(0.4f);
    ASSERT_EQ(h.detectedEnemy.count(), 3);
    ASSERT_TRUE(h.Detect());
    h.Hide();
    // Hiding has to clear both sides: the hub's list, and each guard's own state and Detect flag.
    EXPECT_TRUE(h.detectedEnemy.empty());
    for (Enemy* g : guards) {
        EXPECT_EQ(g->currentStates, CurrentStates::Patrolling);
        EXPECT_FALSE(g->Detect);
    }
    EXPECT_FALSE(h.Detect());
    EXPECT_EQ(p.gameObject().tag(), "Untagged");
    EXPECT_EQ(p.gameObject().layer(), 0);
    for (auto& r : p.getComponentsInChildren<MeshRenderer>(true)) EXPECT_FALSE(r->enabled());
    // The loop that follows would pass without checking anything if no skinned renderer were
    // found, so the list is first shown not to be empty.
    ASSERT_FALSE(p.getComponentsInChildren<SkinnedMeshRenderer>(true).empty()) << "the figure's skinned body";
    for (auto& r : p.getComponentsInChildren<SkinnedMeshRenderer>(true)) EXPECT_FALSE(r->enabled());
    // The hidden player stays where the guards saw him before. A full second, longer than the 0.4
    // s they first had, shows that they do not pick him up again.
    run(1);
    for (Enemy* g : guards) EXPECT_FALSE(g->Detect) << "hidden: not seen";
    h.UnHide();
    EXPECT_EQ(p.gameObject().tag(), "Player");
    EXPECT_EQ(p.gameObject().layer(), 9);
    for (auto& r : p.getComponentsInChildren<MeshRenderer>(true)) EXPECT_TRUE(r->enabled());
    run(0.3f);
    EXPECT_TRUE(guards[0]->Detect) << "seen again";
}

TEST_F(HubTest, TheNearestTransformKeepsTheEarlierOnATie) {
    ArcheryManagerUpdated& h = missionHub();
    frame();
    auto point = [](const char* n, Vector3 p) {
        GameObject& g = GameObject::create(n);
        g.transform().setPosition(p);
        return Ref<Transform>(g.transform());
    };
    // A and B both lie 2 units from the origin and Far lies 3 away, so swapping A and B in the
    // list is enough to change the answer.
    Ref<Transform> far = point("Far", {0, 0, 3}), a = point("A", {2, 0, 0}), b = point("B", {0, 0, -2});
    EXPECT_EQ(h.GetClosestTranfrom({far, a, b}).get(), a.get());
    EXPECT_EQ(h.GetClosestTranfrom({far, b, a}).get(), b.get());
    // An empty list gives an empty reference.
    EXPECT_FALSE(h.GetClosestTranfrom({}));
}

TEST_F(HubTest, CoinsAddToTheBalanceWithAFlyingPlus) {
    Prefs::setInt(keys::Coins, 30);
    ArcheryManagerUpdated& h = missionHub();
    frame();
    h.Coins(50);
    EXPECT_EQ(Prefs::getInt(keys::Coins, 0), 80);
    GameObject* pop = ui->lastPopUp().get();
    ASSERT_NE(pop, nullptr);
    auto ft = pop->getComponent<FloatingText>();
    EXPECT_EQ(ft->FloatText->text, "+50");
    // The flying text heads for the parent of the coin label, not for the label itself.
    EXPECT_EQ(ft->target.get(), ui->Coinstxt->transform().parent());
}

TEST_F(HubTest, TheLoadingLabelRunsFromZeroToAHundredPercentAtNinetyPercentProgress) {
    ArcheryManagerUpdated& h = missionHub();
    frame();
    // The scale is lowered first so that the check after MainMenu proves a reset to 1.
    Time::setTimeScale(0.5f);
    h.MainMenu();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(ui->Loading->activeSelf());
    EXPECT_EQ(ui->LoadingText->text, "0%");
    std::vector<std::string> seen;
    // The interface goes with the scene: ask by its id, never through the freed pointer.
    const ObjectId uiId = ui->id();
    // The limit of 10 frames makes a load that never finishes fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 10 && SceneManager::getActiveScene().name != "MainMenu"; ++i) {
        frame();
        if (Object::resolve(uiId)) seen.push_back(ui->LoadingText->text);
    }
    ASSERT_FALSE(seen.empty());
    // Labels are recorded only while the interface exists, so this is the last text shown before
    // the scene change took it away.
    EXPECT_EQ(seen.back(), "100%");
    EXPECT_EQ(SceneManager::getActiveScene().name, "MainMenu");
}

TEST_F(HubTest, NextLevelGoesOnUpToTheLastMissionAndNoFurther) {
    // At the last mission: nothing is stored and nothing loads.
    Prefs::setInt(keys::Level, 1);
    ArcheryManagerUpdated& last = missionHub();
    // With two missions the valid indices are 0 and 1, so a stored level of 1 is already the last.
    last.LevelSceneName = {"MissionLevel1", "MissionLevel2"};
    frame();
    last.NextLevel();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(Prefs::getInt(keys::Level, 0), 1);
    EXPECT_FALSE(ui->Loading->activeSelf());
    EXPECT_NE(SceneManager::getActiveScene().name, "MissionLevel2");

    // Before it: the next index is stored and its scene loads behind the percent label.
    Prefs::setInt(keys::Level, 0);
    last.NextLevel();
    // The new index is stored at once, before the scene has loaded. Level 0 becomes 1, which
    // selects MissionLevel2 from the list.
    EXPECT_EQ(Prefs::getInt(keys::Level, 0), 1);
    EXPECT_TRUE(ui->Loading->activeSelf());
    EXPECT_EQ(ui->LoadingText->text, "0%");
    for (int i = 0; i < 10 && SceneManager::getActiveScene().name != "MissionLevel2"; ++i) frame();
    EXPECT_EQ(SceneManager::getActiveScene().name, "MissionLevel2");
}

TEST_F(HubTest, RestartReloadsTheStoredMission) {
    Prefs::setInt(keys::Level, 0);
    ArcheryManagerUpdated& h = missionHub();
    h.LevelSceneName = {"MissionLevel1", "MissionLevel2"};
    frame();
    Time::setTimeScale(0.5f);  // the failed panel's half speed
    h.Restart();
    // Full speed is back as soon as Restart returns, without waiting for the scene to load.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    for (int i = 0; i < 10 && SceneManager::getActiveScene().name != "MissionLevel1"; ++i) frame();
    EXPECT_EQ(SceneManager::getActiveScene().name, "MissionLevel1");
    // Unlike NextLevel, Restart leaves the stored index alone, and index 0 selects MissionLevel1
    // again.
    EXPECT_EQ(Prefs::getInt(keys::Level, 0), 0);
}

}  // namespace
}  // namespace dd::test
