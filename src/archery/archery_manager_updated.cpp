/*
 * Holds a mission level's shared references and answers requests for them through virtual hub
 * functions. Awake claims the static Instance and registers the hub; Start then gathers the
 * components on the same object, resets the mission state and activates one character. The stored
 * detection flag drives the eye's colour and sprite, while a coroutine counts eyeFlash down to
 * animate it. The next-level, restart and menu calls all end in LoadingScene, which restores
 * normal time before it starts the load.
 */
#include "archery/archery_manager_updated.h"

#include <algorithm>
#include <cmath>

#include "archery/arrows.h"
#include "characters/player.h"
#include "characters/sound_manager_new.h"
#include "flow/flow_util.h"
#include "flow/loading_sequence.h"
#include "flow/prefs_manager.h"
#include "platform/core/content_error.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"

namespace dd {

DD_REGISTER(ArcheryManagerUpdated) {
    t.staticProperty<Ref<ArcheryManagerUpdated>>("Instance", [] { return ArcheryManagerUpdated::Instance; }, nullptr);
    t.field("UIManager", &ArcheryManagerUpdated::UIManager);
    t.field("ParticlesManager", &ArcheryManagerUpdated::ParticlesManager);
    t.field("saveManager", &ArcheryManagerUpdated::saveManager);
    t.field("Indicator", &ArcheryManagerUpdated::Indicator);
    t.field("Player", &ArcheryManagerUpdated::Player);
    t.field("Players", &ArcheryManagerUpdated::Players);
    t.field("MainCamera", &ArcheryManagerUpdated::MainCamera);
    t.field("Fx", &ArcheryManagerUpdated::Fx);
    t.field("CameraProtector", &ArcheryManagerUpdated::CameraProtector);
    t.field("CameraPivot", &ArcheryManagerUpdated::CameraPivot);
    t.field("cameraLockOn", &ArcheryManagerUpdated::cameraLockOn);
    t.field("Animating", &ArcheryManagerUpdated::Animating);
    t.field("LoadSceneAtRuntime", &ArcheryManagerUpdated::LoadSceneAtRuntime);
    t.field("LevelSceneName", &ArcheryManagerUpdated::LevelSceneName);
    // Reads as -1 while no operation exists, which keeps "no load yet" distinct from a load at
    // progress 0.
    t.property("operation", [](ArcheryManagerUpdated& h) { return h.operation ? h.operation->progress() : -1.0f; }, nullptr);
    t.field("detect", &ArcheryManagerUpdated::detect, false);
    t.property("Detect", [](ArcheryManagerUpdated& h) { return h.Detect(); },
               [](ArcheryManagerUpdated& h, bool d) { h.setDetect(d); });
    t.field("DetectColor", &ArcheryManagerUpdated::DetectColor);
    t.field("CoolColor", &ArcheryManagerUpdated::CoolColor);
    t.field("Eye", &ArcheryManagerUpdated::Eye);
    t.field("EyesSpires", &ArcheryManagerUpdated::EyesSpires);
    t.field("detectedEnemy", &ArcheryManagerUpdated::detectedEnemy, false);
    t.field("eyeFlash", &ArcheryManagerUpdated::eyeFlash, false);
    t.field("EyeFlashTime", &ArcheryManagerUpdated::EyeFlashTime);
    t.op("SetStates", &ArcheryManagerUpdated::SetStates);
    t.op("Coins", &ArcheryManagerUpdated::Coins);
    t.op("Hide", &ArcheryManagerUpdated::Hide);
    t.op("UnHide", &ArcheryManagerUpdated::UnHide);
    t.op("Adds", &ArcheryManagerUpdated::Adds);
    t.op("TimeScale", &ArcheryManagerUpdated::TimeScale);
    t.op("NextLevel", &ArcheryManagerUpdated::NextLevel);
    t.op("Restart", &ArcheryManagerUpdated::Restart);
    t.op("MainMenu", &ArcheryManagerUpdated::MainMenu);
    t.op("GoogleAnalytic", &ArcheryManagerUpdated::GoogleAnalytic);
    t.op("GetClosestTranfrom", &ArcheryManagerUpdated::GetClosestTranfrom);
}

void ArcheryManagerUpdated::Awake() {
    // The first hub keeps the slot. A later one leaves here, before it can register a second link
    // or set up the arrow layers again.
    if (Instance) {
        log::info("Mutliple Instances");
        return;
    }
    Instance = Ref<ArcheryManagerUpdated>(this);
    registerLive<MissionHub, MissionHubLink>(*this);
    Arrows::setUpLayers();
}

void ArcheryManagerUpdated::OnDestroy() {
    // The check matters when a duplicate hub is destroyed: it never held the slot, so the live hub
    // must stay registered.
    if (Instance == this) Instance = nullptr;
}

void ArcheryManagerUpdated::Start() {
    // These lookups replace whatever the fields held, and any of them may come back null. The
    // checks further down report a missing interface manager or save data and let the level go on.
    UIManager = getComponent<dd::UIManager>();
    ParticlesManager = getComponent<dd::ParticlesManager>();
    Indicator = getComponent<OffScreenIndicator>();
    saveManager = getComponent<SaveManagerNew>();
    // Has to follow the saveManager lookup, because the coin reset is skipped while that reference
    // is null.
    SetStates();
    // The whole list is switched off first, so only the chosen entry ends up active, whatever
    // state the scene was saved in.
    for (const Ref<GameObject>& p : Players)
        if (p) p->setActive(false);
    if (!Players.empty()) {
        // A stored index from the device is read through the guard before it picks a character.
        const int chosen = storedIndex(keys::CurrentCharacter, Players.count(), 0);
        Player = Players[chosen];
        if (Player) Player->setActive(true);
        else contentError(*this, "Players", "no player character at index " + std::to_string(chosen));
    } else {
        contentError(*this, "Players", "no player characters");
    }
    if (!UIManager) contentError(*this, "UIManager", "no UIManager beside the hub");
    else if (!UIManager->archerModeBtn) contentError(*this, "UIManager/archerModeBtn", "no archer-mode button to wire");
    if (!saveManager) contentError(*this, "saveManager", "no SaveManagerNew beside the hub");
    if (UIManager && UIManager->archerModeBtn) {
        // Clearing first leaves one handler per press. The lambda copies the reference to the
        // character chosen now, so assigning Player later does not redirect the button.
        UIManager->archerModeBtn->onClick.removeAllListeners();
        Ref<GameObject> chosen = Player;
        UIManager->archerModeBtn->onClick.addListener([chosen] {
            if (chosen)
                if (Ref<dd::Player> p = chosen->getComponent<dd::Player>()) p->ArcherMode();
        });
    }
}

void ArcheryManagerUpdated::SetStates() {
    if (saveManager) saveManager->setCoins(0);
    setDetect(false);
}

void ArcheryManagerUpdated::setDetect(bool detected) {
    // The flag is stored before the eye is checked, so Detect() answers correctly even in a level
    // without an eye. With fewer than two sprites the tint still changes and only the picture
    // stays as it was.
    detect = detected;
    if (!Eye) {
        contentError(*this, "Eye", "no detection eye to restyle");
        return;
    }
    Eye->color = detected ? DetectColor : CoolColor;
    if (EyesSpires.count() < 2) {
        contentError(*this, "EyesSpires", "needs two sprites (seen, not seen)");
        return;
    }
    Eye->sprite = EyesSpires[detected ? 0 : 1];
}

// ---- the eye's flash -------------------------------------------------------------------

void ArcheryManagerUpdated::detectionFlash() {
    // Must be read before the timer is refilled. A positive value means a coroutine is already
    // looping, and refilling is enough to restart its beats; a second coroutine would subtract the
    // frame time twice and halve the flash. The 0.01 floor makes sure a new coroutine enters its
    // loop even if EyeFlashTime is zero.
    const bool running = eyeFlash > 0;
    eyeFlash = std::max(EyeFlashTime, 0.01f);
    if (!running) StartCoroutine(eyeFlashing());
}

Co ArcheryManagerUpdated::eyeFlashing() {
    // Two quick beats, white-hot and swelling, settling into the detected tint; a second guard
    // finding him during it starts the beats again.
    const float length = std::max(EyeFlashTime, 0.01f);
    while (eyeFlash > 0) {
        // Length is fixed when the coroutine starts. If EyeFlashTime is raised meanwhile, a refill
        // can exceed it, and the clamp then holds t at 0 instead of letting it go negative.
        const float t = mathf::clamp01(1 - eyeFlash / length);
        if (Eye) {
            // One full sine turn, made positive, gives two humps, and (1 - t) weakens the second.
            // With a length of 0.6 and 0.45 left, t is 0.25, the beat 0.75 and the scale 1.45; at
            // t = 0.75 the beat is 0.25 and the scale 1.15.
            const float beat = std::fabs(std::sin(t * 2 * mathf::PI)) * (1 - t);
            Eye->transform().setLocalScale(Vector3::one() * (1 + 0.6f * beat));
            Eye->color = Color::lerp(Color::white(), detect ? DetectColor : CoolColor, t);
        }
        co_await NextFrame{};
        // Subtracted after the wait, so the first frame shows t = 0: plain white at normal size.
        // Stopping at exactly 0 ends the loop and tells detectionFlash that nothing is running.
        eyeFlash = std::max(0.0f, eyeFlash - Time::deltaTime());
    }
    // The last pass through the loop drew some t below 1, so the resting size and tint are set
    // outright. The tint follows detect as it is now, which may have changed during the flash.
    if (Eye) {
        Eye->transform().setLocalScale(Vector3::one());
        Eye->color = detect ? DetectColor : CoolColor;
    }
}

void ArcheryManagerUpdated::Coins(int coins) {
    // The mission save data sits beside the hub; its values live in the progress store.
    if (!saveManager) saveManager = Ref<SaveManagerNew>(gameObject().addComponent<SaveManagerNew>());
    saveManager->setCoins(coins);
    // The pop-up's destination is the parent of the coin text. It stays null when the interface,
    // the text or the parent is missing, and the pop-up is still requested with that null target.
    Ref<Transform> to;
    if (Ref<dd::UIManager> ui = uiManager(); ui && ui->Coinstxt && ui->Coinstxt->transform().parent())
        to = Ref<Transform>(ui->Coinstxt->transform().parent());
    if (Player) popText("+" + std::to_string(coins), Ref<Transform>(Player->transform()), Color(1, 0.86f, 0.1f, 1), to);
    playSound(HubSound::Coins);
}

// Switches the renderers only. The character object stays active, so hiding does not stop its
// behaviours.
void ArcheryManagerUpdated::setPlayerShown(bool shown) {
    if (!Player) return;
    for (const Ref<MeshRenderer>& r : Player->getComponentsInChildren<MeshRenderer>(true))
        if (r) r->setEnabled(shown);
}

void ArcheryManagerUpdated::Hide() {
    if (!Player) return;
    Player->setTag("Untagged");
    Player->setLayer(0);
    setPlayerShown(false);
    // Loops over a copy because detectedEnemies() hands out the real list for others to change. If
    // Undetect led to an entry being removed, a loop over the original would be left with invalid
    // iterators.
    const List<Ref<Enemy>> hunting = detectedEnemy;
    for (const Ref<Enemy>& e : hunting)
        if (e) e->Undetect();
}

// Puts back a fixed tag and layer, not values remembered by Hide, so both must match what the
// character normally uses. Enemies dropped by Hide are not put back on the list.
void ArcheryManagerUpdated::UnHide() {
    if (!Player) return;
    Player->setTag("Player");
    Player->setLayer(9);
    setPlayerShown(true);
}

void ArcheryManagerUpdated::TimeScale(float t) { Time::setTimeScale(t); }

void ArcheryManagerUpdated::NextLevel() {
    if (!saveManager) return;
    // Saturating: a stored level at the top of the int range must not wrap to a negative one.
    const int next = saturatingAdd(saveManager->Level(), 1);
    // Past the last mission there is nothing to go on to: the stored level stays a real one.
    if (next < 0 || next >= LevelSceneName.count()) {
        log::info("NextLevel: level " + std::to_string(next) + " is past the last mission");
        return;
    }
    // Stored before the load starts, because Restart picks its scene from the stored level and
    // must find the new one.
    saveManager->setLevel(next);
    LoadingScene(LevelSceneName[next]);
}

void ArcheryManagerUpdated::Restart() {
    if (!saveManager) return;
    const int level = saveManager->Level();
    if (level < 0 || level >= LevelSceneName.count()) {
        log::error("Restart: stored level " + std::to_string(level) + " names no mission scene");
        return;
    }
    LoadingScene(LevelSceneName[level]);
}

void ArcheryManagerUpdated::MainMenu() { LoadingScene("MainMenu"); }

void ArcheryManagerUpdated::GoogleAnalytic(const std::string& Msg) { googleAnalytic(Msg); }

Ref<Transform> ArcheryManagerUpdated::GetClosestTranfrom(List<Ref<Transform>> transforms) {
    Ref<Transform> best;
    float bestDistance = mathf::Infinity;
    // Without a player, distances are measured from the world origin, so the call still returns an
    // entry. Null entries are skipped, and a list of nothing else gives null.
    const Vector3 from = Player ? Player->transform().position() : Vector3::zero();
    for (const Ref<Transform>& t : transforms) {
        if (!t) continue;
        const float d = Vector3::distance(t->position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

void ArcheryManagerUpdated::LoadingScene(const std::string& scene) {
    // A level may be left while paused or slowed through TimeScale; without this the next scene
    // would inherit that speed.
    Time::setTimeScale(1);
    Ref<dd::UIManager> ui = uiManager();
    // With no interface there is no percentage to show, so the load starts directly and its handle
    // is kept here.
    if (!ui) {
        operation = loading::start(SceneTarget{scene});
        return;
    }
    // The address of the member is passed so that the coroutine can publish its handle through the
    // hub; the hub has to outlive the coroutine's use of it.
    StartCoroutine(loadWithPercent(SceneTarget{scene}, ui->Loading, ui->LoadingSlider, ui->LoadingText, &operation));
}

// ---- seams -------------------------------------------------------------------------

Ref<Camera> ArcheryManagerUpdated::mainCamera() const {
    // Tries the rig's own camera reference first, then a camera among the rig's children, and
    // finally the global main camera.
    if (MainCamera && MainCamera->m_Cam)
        if (Ref<Camera> c = MainCamera->m_Cam->getComponent<Camera>()) return c;
    if (MainCamera)
        if (Ref<Camera> c = MainCamera->getComponentInChildren<Camera>(true)) return c;
    return Camera::main();
}

void ArcheryManagerUpdated::placePlayer(Vector3 position, Quaternion rotation) {
    if (!Player) return;
    Transform& p = Player->transform();
    p.setPosition(position);
    p.setRotation(rotation);
    // Cleared so that speed gathered at the old place does not carry the player away from the new
    // one.
    if (auto rb = Player->getComponent<Rigidbody>()) rb->setVelocity(Vector3::zero());
    // The orbit rig follows smoothly: put it behind the player at once, looking his way.
    if (MainCamera) {
        MainCamera->transform().setPosition(position);
        MainCamera->m_LookAngle = rotation.eulerAngles().y;
    }
    // The transform was written directly, so physics is brought up to date now; queries later in
    // this frame then find the player at the new place.
    Physics::syncTransforms();
}

Ref<OffScreenIndicator> ArcheryManagerUpdated::offScreenIndicator() const {
    // The lookup covers calls that arrive before Start has filled the field. uiManager and
    // particlesManager fall back in the same way.
    return Indicator ? Indicator : getComponent<OffScreenIndicator>();
}

Ref<GameObject> ArcheryManagerUpdated::cameraRigObject() const {
    return MainCamera ? Ref<GameObject>(MainCamera->gameObject()) : Ref<GameObject>();
}

Ref<dd::UIManager> ArcheryManagerUpdated::uiManager() const {
    return UIManager ? UIManager : getComponent<dd::UIManager>();
}

Ref<dd::ParticlesManager> ArcheryManagerUpdated::particlesManager() const {
    return ParticlesManager ? ParticlesManager : getComponent<dd::ParticlesManager>();
}

void ArcheryManagerUpdated::playSound(HubSound sound) {
    if (Ref<SoundManagerNew> s = SoundManagerNew::Instance) s->play(sound);
}

void ArcheryManagerUpdated::popText(const std::string& text, Ref<Transform> location, Color color, Ref<Transform> target) {
    Ref<dd::UIManager> ui = uiManager();
    // Both the pop-up template and the canvas are required; if either is missing the text is
    // dropped without an error.
    if (ui && ui->PopUpText && ui->MainCanvas) ui->POP_Text(text, location, color, target);
}

void ArcheryManagerUpdated::hideNextLevelButton() {
    Ref<dd::UIManager> ui = uiManager();
    if (ui && ui->NextLevelButton) ui->NextLevelButton->gameObject().setActive(false);
}

}  // namespace dd
