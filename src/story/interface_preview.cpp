/*
 * Plays the part of a mission hub with just enough behaviour to try the interface. Awake registers
 * it as the live hub, and Start puts the coins, the eye and the optional mission card into their
 * first state. Each frame Update turns the heading and walks the player relative to it, then
 * LateUpdate places the camera from the same heading. The result panel's operations pick a scene
 * name and go through load(). Most scene references may be left empty, in which case the step that
 * needs them is skipped.
 */
#include "story/interface_preview.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/input/virtual_input.h"
#include "platform/scene/scene_manager.h"
#include "story/particles_manager.h"
#include "story/ui_manager.h"
#include "platform/store/prefs.h"

namespace dd {

DD_REGISTER(InterfacePreviewHub) {
    t.field("Player", &InterfacePreviewHub::Player);
    t.field("MainCamera", &InterfacePreviewHub::MainCamera);
    t.field("Fx", &InterfacePreviewHub::Fx);
    t.field("UI", &InterfacePreviewHub::UI);
    t.field("Particles", &InterfacePreviewHub::Particles);
    t.field("Eye", &InterfacePreviewHub::Eye);
    t.field("EyesSpires", &InterfacePreviewHub::EyesSpires);
    t.field("DetectColor", &InterfacePreviewHub::DetectColor);
    t.field("CoolColor", &InterfacePreviewHub::CoolColor);
    t.field("LevelSceneName", &InterfacePreviewHub::LevelSceneName);
    t.field("moveSpeed", &InterfacePreviewHub::moveSpeed);
    t.field("lookSpeed", &InterfacePreviewHub::lookSpeed);
    t.field("cameraYaw", &InterfacePreviewHub::cameraYaw);
    t.field("Missioninfo", &InterfacePreviewHub::Missioninfo);
    t.field("MissioninfoNote", &InterfacePreviewHub::MissioninfoNote);
    t.op("ArcherMode", &InterfacePreviewHub::ArcherMode);
    t.property("Detect", [](InterfacePreviewHub& h) { return h.Detect(); },
               [](InterfacePreviewHub& h, bool d) { h.setDetect(d); });
    t.op("Coins", &InterfacePreviewHub::Coins);
    t.op("Adds", &InterfacePreviewHub::Adds);
    t.op("NextLevel", &InterfacePreviewHub::NextLevel);
    t.op("Restart", &InterfacePreviewHub::Restart);
    t.op("MainMenu", &InterfacePreviewHub::MainMenu);
}

void InterfacePreviewHub::Awake() { registerLive<MissionHub, MissionHubLink>(*this); }

void InterfacePreviewHub::Start() {
    // Besides setting the coins to 0, this makes sure the save component exists, which NextLevel
    // later reads the level from.
    Coins(0);
    setDetect(false);
    if (UI && !Missioninfo.empty()) {
        UI->Missioninfo(Missioninfo);
        if (UI->MissionNotetxt) UI->MissionNotetxt->setText(MissioninfoNote);
    }
}

void InterfacePreviewHub::ArcherMode() {
    if (!UI || !UI->archerBtn) return;
    const bool on = !UI->archerBtn->activeSelf();
    UI->archerBtn->setActive(on);
    // The cross-hair takes the button's new state instead of flipping its own, so the two cannot
    // drift apart.
    if (UI->CrossAir) UI->CrossAir->setActive(on);
}

void InterfacePreviewHub::Update() {
    if (!Player || Time::timeScale() <= 0) return;
    cameraYaw += VirtualInput::getAxis("TouchX") * lookSpeed;
    const float h = VirtualInput::getAxis("Horizontal"), v = VirtualInput::getAxis("Vertical");
    Vector3 move = Quaternion::euler(0, cameraYaw, 0) * Vector3{h, 0, v};
    // A full diagonal (1, 1) has length 1.41 and is cut to 1, so it is no faster than straight
    // ahead. Shorter input keeps its length: half stick at moveSpeed 4 walks at 2 metres per
    // second. Below 0.05 the player neither moves nor turns.
    if (move.magnitude() > 1) move = move.normalized();
    if (move.magnitude() < 0.05f) return;
    Transform& p = Player->transform();
    p.setPosition(p.position() + move * (moveSpeed * Time::deltaTime()));
    p.setRotation(Quaternion::slerp(p.rotation(), Quaternion::lookRotation(move), 10 * Time::deltaTime()));
}

// Runs after Update, so the camera sees this frame's player position. It sits 6.5 behind the
// player and 2.2 above the aim point, which is itself 1.4 above the player's origin, so 3.6 up in
// all.
void InterfacePreviewHub::LateUpdate() {
    if (!Player || !MainCamera) return;
    const Vector3 target = Player->transform().position() + Vector3{0, 1.4f, 0};
    Transform& cam = MainCamera->transform();
    cam.setPosition(target + Quaternion::euler(0, cameraYaw, 0) * Vector3{0, 2.2f, -6.5f});
    cam.lookAt(target);
}

void InterfacePreviewHub::Coins(int coins) {
    SaveManagerNew* save = getComponent<SaveManagerNew>().get();
    if (!save) save = &gameObject().addComponent<SaveManagerNew>();
    save->setCoins(coins);
    // Zero coins still goes through the save above but shows no pop-up.
    if (coins == 0 || !UI || !Player) return;
    Ref<Transform> counter = UI->Coinstxt ? Ref<Transform>(UI->Coinstxt->transform().parent()) : Ref<Transform>();
    UI->POP_Text("+" + std::to_string(coins), &Player->transform(), Color(1, 0.85f, 0.2f, 1), counter);
}

void InterfacePreviewHub::playSound(HubSound sound) {
    // Indexed by the value of the sound, so the order must match the enumerators of HubSound.
    static const char* names[] = {"Detect", "Hurt", "Kill", "Coins", "Win", "Fail"};
    log::info(std::string("Preview hub sound: ") + names[static_cast<int>(sound)]);
}

// The state is stored before the eye is checked, so Detect() answers correctly even without an eye
// image. A missing sprite entry leaves the old sprite and changes only the colour.
void InterfacePreviewHub::setDetect(bool detected) {
    detect_ = detected;
    if (!Eye) return;
    Eye->color = detected ? DetectColor : CoolColor;
    const std::size_t i = detected ? 0 : 1;
    if (i < EyesSpires.size()) Eye->sprite = EyesSpires[i];
}

void InterfacePreviewHub::hideNextLevelButton() {
    if (UI && UI->NextLevelButton) UI->NextLevelButton->gameObject().setActive(false);
}

void InterfacePreviewHub::load(const std::string& scene) {
    Time::setTimeScale(1);
    SceneManager::loadScene(scene);
}

// With five scene names, level 2 stores 3 and loads entry 3; level 4 stores 5, which has no entry,
// so the current scene loads again. The saturating add keeps the highest int from wrapping round
// to a negative level.
void InterfacePreviewHub::NextLevel() {
    SaveManagerNew* save = getComponent<SaveManagerNew>().get();
    const int next = save ? saturatingAdd(save->Level(), 1) : 0;
    if (save) save->setLevel(next);
    load(next >= 0 && next < static_cast<int>(LevelSceneName.size()) ? LevelSceneName[next] : SceneManager::getActiveScene().name);
}

void InterfacePreviewHub::Restart() { load(SceneManager::getActiveScene().name); }

void InterfacePreviewHub::MainMenu() { load("MainMenu"); }

}  // namespace dd
