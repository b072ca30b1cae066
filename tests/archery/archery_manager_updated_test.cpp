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

TEST_F(HubTest, TheFirstHubIsTheLiveOneAndASecondIsReportedAndUnused) {
    ArcheryManagerUpdated& first = missionHub();
    EXPECT_EQ(ArcheryManagerUpdated::Instance.get(), &first);
    EXPECT_EQ(MissionHub::live(), static_cast<MissionHub*>(&first));
    EXPECT_EQ(CharacterHub::live(), static_cast<CharacterHub*>(&first));
    EXPECT_EQ(MissionHubLink::live(), static_cast<MissionHubLink*>(&first));
    log::Capture cap;
    GameObject& other = GameObject::create("Second");
    other.addComponent<ArcheryManagerUpdated>();
    EXPECT_TRUE(cap.contains("Mutliple Instances"));
    EXPECT_EQ(ArcheryManagerUpdated::Instance.get(), &first);
    destroyImmediate(&other);
    EXPECT_EQ(MissionHub::live(), static_cast<MissionHub*>(&first)) << "the unused one leaves the registration alone";
    destroyImmediate(&first.gameObject());
    EXPECT_EQ(MissionHub::live(), nullptr);
    EXPECT_FALSE(ArcheryManagerUpdated::Instance);
}

TEST_F(HubTest, TheStoredCharacterIsShownAndTheArcherButtonSwitchesItsBow) {
    Prefs::setInt(keys::CurrentCharacter, 2);
    ArcheryManagerUpdated& h = missionHub(3);
    frame();
    EXPECT_EQ(h.Player.get(), h.Players[2].get());
    EXPECT_FALSE(h.Players[0]->activeSelf());
    EXPECT_FALSE(h.Players[1]->activeSelf());
    EXPECT_TRUE(h.Players[2]->activeSelf());
    EXPECT_EQ(ui->archerModeBtn->onClick.runtimeCount(), 1);
    ui->archerModeBtn->onClick.invoke();
    EXPECT_TRUE(h.Players[2]->getComponent<Player>()->archerModeOn());
    EXPECT_FALSE(h.Detect());

    Prefs::setInt(keys::CurrentCharacter, 7);  // out of range on this device: the first one
    destroyImmediate(&h.gameObject());
    ArcheryManagerUpdated& again = missionHub(2);
    frame();
    EXPECT_EQ(again.Player.get(), again.Players[0].get());
}

// Stored levels at and past the ends of the list: Next Level at the top of the int range stays
// there instead of wrapping to a negative level, and a stored level outside the list plays the
// nearest end of it with one error line instead of loading nothing.
TEST_F(HubTest, NextLevelAndRestartKeepTheStoredLevelInsideTheList) {
    struct Case {
        int stored;
        bool next;
        int storedAfter;
        const char* scene;
    };
    // Each case loads the other scene than the one before, so the load is seen to happen.
    for (Case c : {Case{INT_MAX, true, INT_MAX, "MissionLevel2"}, Case{-3, false, -3, "MissionLevel1"},
                   Case{9, false, 9, "MissionLevel2"}, Case{0, false, 0, "MissionLevel1"},
                   Case{0, true, 1, "MissionLevel2"}}) {
        SCOPED_TRACE(c.stored);
        ArcheryManagerUpdated& h = missionHub();
        frame();
        Prefs::setInt(keys::Level, c.stored);
        log::Capture cap;
        if (c.next) h.NextLevel();
        else h.Restart();
        EXPECT_EQ(Prefs::getInt(keys::Level), c.storedAfter);
        EXPECT_EQ(cap.countLevel(LogLevel::Error), c.storedAfter == 0 || c.storedAfter == 1 ? 0 : 1);
        const ObjectId hubId = h.id();
        for (int i = 0; i < 10 && SceneManager::getActiveScene().name != c.scene; ++i) frame();
        EXPECT_EQ(SceneManager::getActiveScene().name, c.scene);
        if (Object* left = Object::resolve(hubId)) destroyImmediate(&static_cast<Component*>(left)->gameObject());
    }
}

TEST_F(HubTest, TheEyeHasTwoLooks) {
    ArcheryManagerUpdated& h = missionHub();
    frame();
    h.setDetect(true);
    EXPECT_EQ(h.Eye->color, h.DetectColor);
    EXPECT_EQ(h.Eye->sprite, "ui/eye_open");
    h.setDetect(false);
    EXPECT_EQ(h.Eye->color, h.CoolColor);
    EXPECT_EQ(h.Eye->sprite, "ui/eye_closed");
}

TEST_F(HubTest, HidingMakesThePlayerUnseenAndEveryHuntingGuardForgetsHim) {
    ground();
    ArcheryManagerUpdated& h = missionHub(0);
    Player& p = player({0, 0, 0});
    h.Players.push_back(Ref<GameObject>(p.gameObject()));
    std::vector<Enemy*> guards = {&guard("A", {0, 0, 5}, 180), &guard("B", {3, 0, 5}, 200), &guard("C", {-3, 0, 5}, 160)};
    run(0.4f);
    ASSERT_EQ(h.detectedEnemy.count(), 3);
    ASSERT_TRUE(h.Detect());
    h.Hide();
    EXPECT_TRUE(h.detectedEnemy.empty());
    for (Enemy* g : guards) {
        EXPECT_EQ(g->currentStates, CurrentStates::Patrolling);
        EXPECT_FALSE(g->Detect);
    }
    EXPECT_FALSE(h.Detect());
    EXPECT_EQ(p.gameObject().tag(), "Untagged");
    EXPECT_EQ(p.gameObject().layer(), 0);
    for (auto& r : p.getComponentsInChildren<MeshRenderer>(true)) EXPECT_FALSE(r->enabled());
    ASSERT_FALSE(p.getComponentsInChildren<SkinnedMeshRenderer>(true).empty()) << "the figure's skinned body";
    for (auto& r : p.getComponentsInChildren<SkinnedMeshRenderer>(true)) EXPECT_FALSE(r->enabled());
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
    Ref<Transform> far = point("Far", {0, 0, 3}), a = point("A", {2, 0, 0}), b = point("B", {0, 0, -2});
    EXPECT_EQ(h.GetClosestTranfrom({far, a, b}).get(), a.get());
    EXPECT_EQ(h.GetClosestTranfrom({far, b, a}).get(), b.get());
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
    EXPECT_EQ(ft->target.get(), ui->Coinstxt->transform().parent());
}

TEST_F(HubTest, TheLoadingLabelRunsFromZeroToAHundredPercentAtNinetyPercentProgress) {
    ArcheryManagerUpdated& h = missionHub();
    frame();
    Time::setTimeScale(0.5f);
    h.MainMenu();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(ui->Loading->activeSelf());
    EXPECT_EQ(ui->LoadingText->text, "0%");
    std::vector<std::string> seen;
    // The interface goes with the scene: ask by its id, never through the freed pointer.
    const ObjectId uiId = ui->id();
    for (int i = 0; i < 10 && SceneManager::getActiveScene().name != "MainMenu"; ++i) {
        frame();
        if (Object::resolve(uiId)) seen.push_back(ui->LoadingText->text);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "100%");
    EXPECT_EQ(SceneManager::getActiveScene().name, "MainMenu");
}

}  // namespace
}  // namespace dd::test
