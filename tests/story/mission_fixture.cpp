/*
 * Sets up the world the mission interface tests run in and records what the interface asks of its
 * hub. The test constructor creates camera, player, hub and widgets, then wires them by pointer
 * into the hub and the interface manager. Coins, Adds and playSound each log their name joined to
 * the interface state at that moment, so a test can check call order and visible state with one
 * string comparison.
 */
#include "mission_fixture.h"

#include "platform/store/prefs.h"

namespace dd {

DD_REGISTER(StandInHub) {}

// Widgets the manager lacks add nothing, so a test may clear some of them. With reward text "50",
// the complete panel on and time scale 0, a Coins call logs "Coins reward=50 complete scale=0".
std::string StandInHub::snapshot() const {
    std::string s;
    if (ui && ui->RewardCoinstxt && !ui->RewardCoinstxt->text.empty()) s += " reward=" + ui->RewardCoinstxt->text;
    if (ui && ui->MissionCompletePanel) s += ui->MissionCompletePanel->activeSelf() ? " complete" : "";
    if (ui && ui->MissionFailedPanel) s += ui->MissionFailedPanel->activeSelf() ? " failed" : "";
    // Scale is logged in whole tenths, cut rather than rounded: 1 gives 10, 0.5 gives 5, a paused
    // game gives 0.
    s += " scale=" + std::to_string(static_cast<int>(Time::timeScale() * 10));
    return s;
}

void StandInHub::Coins(int coins) {
    coinsPaid += coins;
    calls.push_back("Coins" + snapshot());
}

void StandInHub::hideNextLevelButton() {
    if (ui && ui->NextLevelButton) ui->NextLevelButton->gameObject().setActive(false);
}

void StandInHub::Adds() { calls.push_back("Adds" + snapshot()); }

void StandInHub::playSound(HubSound sound) {
    sounds.push_back(sound);
    // Sounds other than Win and Fail share the name "Sound" here; the sounds list keeps the exact
    // value.
    calls.push_back(std::string(sound == HubSound::Win ? "Win" : sound == HubSound::Fail ? "Fail" : "Sound") + snapshot());
}

namespace test {

MissionTest::MissionTest() {
    Prefs::deleteAll();
    cameraObject = &GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 0, -10});
    cam = &cameraObject->addComponent<Camera>();

    player = &GameObject::create("Player");
    player->setTag("Player");

    GameObject& hubObject = GameObject::create("Hub");
    ui = &hubObject.addComponent<UIManager>();
    hub = &hubObject.addComponent<StandInHub>();
    hub->camera = cam;
    hub->player = player;
    hub->ui = ui;

    ui->MainCanvas = &canvas();
    ui->MissionInfoPanel = &uiObject("MissionInfoPanel");
    ui->MissionInfoPanel->setActive(false);
    ui->MissionInfoTxt = &label("MissionInfo");
    ui->MissionNotetxt = &label("MissionNote");
    ui->MissionCompletePanel = &uiObject("MissionComplete");
    // Result panels start off, so snapshot adds " complete" or " failed" only once something has
    // switched them on.
    ui->MissionCompletePanel->setActive(false);
    ui->MissionFailedPanel = &uiObject("MissionFailed");
    ui->MissionFailedPanel->setActive(false);
    ui->RewardCoinstxt = &label("RewardCoins");
    ui->Coinstxt = &label("Coins");
    ui->PopUpText = &popUpTemplate();
    ui->NextLevelButton = &button("NextLevel");
}

MissionTest::~MissionTest() {
    // A test may end with the scale changed, for example paused at 0.
    Time::setTimeScale(1);
    Prefs::deleteAll();
}

GameObject& MissionTest::popUpTemplate() {
    GameObject& go = uiObject("PopUpText", {0, 0}, {300, 60});
    auto& ft = go.addComponent<FloatingText>();
    auto& anim = go.addComponent<Animator>();
    anim.setController("Mission/PopUpText");
    ft.anim = &anim;
    GameObject& label = GameObject::create("Text");
    label.transform().setParent(&go.transform(), false);
    label.addComponent<RectTransform>().stretchToParent();
    ft.FloatText = &label.addComponent<Text>();
    go.setActive(false);
    return go;
}

}  // namespace test
}  // namespace dd
