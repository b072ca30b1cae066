/*
 * Runs a mission level from loading to payout. Start launches a coroutine that fades the screen,
 * adds the "GamePlay" scene and waits for a live hub with a player; init then sets up the markers,
 * briefing, fly-over and guards. The fly-over's start and end events swap the view between the
 * hub's camera rig and the level's own, and flyingOver_ with briefingHeld_ carries the briefing
 * card across it. MissionComplete starts a second coroutine that waits out a hunt before paying.
 * The hub is looked up afresh in each step, so most steps tolerate its absence.
 */
#include "story/mission.h"

#include "flow/fading.h"
#include "platform/anim/off_screen_indicator.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "story/click_binding.h"
#include "story/mission_hub.h"
#include "story/mission_marker.h"
#include "story/ui_manager.h"

namespace dd {

DD_REGISTER(Mission) {
    t.field("Missioninfo", &Mission::Missioninfo);
    t.field("MissioninfoNote", &Mission::MissioninfoNote);
    t.field("MissionReward", &Mission::MissionReward);
    t.field("PlayerPosition", &Mission::PlayerPosition);
    t.field("CameraAnimator", &Mission::CameraAnimator);
    t.field("Fx", &Mission::Fx);
    t.field("Target", &Mission::Target);
    t.field("Guards", &Mission::Guards);
    t.field("ArrivalEvents", &Mission::ArrivalEvents);
    // Reads -1 while this mission has started no load, which is also the case when a hub was
    // already live and the load was skipped.
    t.property("operation", [](Mission& m) { return m.operation ? m.operation->progress() : -1.0f; }, nullptr);
    t.property("completing", [](Mission& m) { return m.completing(); }, nullptr);
    t.op("LoadGamePlay", &Mission::LoadGamePlay);
    t.op("init", &Mission::init);
    t.op("MissionComplete", &Mission::MissionComplete);
    t.op("CameraAnimationStartEvent", &Mission::CameraAnimationStartEvent);
    t.op("CameraAnimationEndEvent", &Mission::CameraAnimationEndEvent);
    t.op("Coins", &Mission::Coins);
}

namespace {
Ref<UIManager> hubInterface() {
    MissionHub* hub = MissionHub::live();
    return hub ? hub->uiManager() : Ref<UIManager>();
}
}  // namespace

void Mission::Awake() {
    // Guards, fly-over and target stay off until init switches them on, because the hub and the
    // player they depend on arrive some frames later.
    if (Guards) Guards->setActive(false);
    if (CameraAnimator) CameraAnimator->setActive(false);
    if (Target) Target->gameObject().setActive(false);
}

void Mission::Start() { LoadGamePlay(); }

void Mission::LoadGamePlay() { StartCoroutine(loadGamePlay()); }

Co Mission::loadGamePlay() {
    // The time scale is global, so a pause left over from whatever ran before would otherwise
    // carry into this level.
    Time::setTimeScale(1);
    if (Ref<Fading> fade = Fading::Instance) fade->BeginFade(1);
    else log::error("Mission '" + gameObject().name() + "': no fade overlay is live");
    // A hub already loaded (the level reloaded over a live "GamePlay") is not loaded twice.
    if (!MissionHub::live()) {
        operation = SceneManager::loadSceneAsync("GamePlay", LoadSceneMode::Additive);
        while (operation && !operation->isDone()) co_await NextFrame{};
    }
    // The hub registers itself when created and picks the player before its first tick.
    while (!MissionHub::live() || !MissionHub::live()->playerObject()) co_await NextFrame{};
    // The fade lifts in the same step that runs init, with no frame in between, so the level is
    // not seen before it is set up.
    if (Ref<Fading> fade = Fading::Instance) fade->BeginFade(-1);
    init();
}

void Mission::setVolume(bool on) {
    // An object without a box is left alone; such a mission simply has no arrival volume to
    // switch.
    if (Ref<BoxCollider> box = getComponent<BoxCollider>()) box->enabled = on;
}

void Mission::retireLevelCameras() {
    const int scene = gameObject().sceneHandle();
    MissionHub* hub = MissionHub::live();
    const Camera* hubCamera = hub ? hub->mainCamera().get() : nullptr;
    for (Camera* c : Camera::allCameras()) {
        GameObject& go = c->gameObject();
        // Cameras of other scenes and the hub's own are spared, as are cameras already off.
        if (c == hubCamera || go.sceneHandle() != scene || !go.compareTag("MainCamera") || !c->enabled()) continue;
        // The fly-over's cameras must stay enabled, since they take the view once the rig is
        // switched on.
        if (CameraAnimator && (&go == CameraAnimator.get() || go.transform().isChildOf(CameraAnimator->transform()))) continue;
        c->setEnabled(false);
        // The listener goes off with its camera so that it does not compete with the one that
        // stays in use.
        if (Ref<AudioListener> ears = go.getComponent<AudioListener>()) ears->setEnabled(false);
    }
}

void Mission::init() {
    MissionHub* hub = MissionHub::live();
    if (!hub) {
        log::error("Mission '" + gameObject().name() + "': init without a live mission hub");
        return;
    }
    // Runs before the fly-over rig is switched on below, and needs the live hub to know which
    // camera to keep.
    retireLevelCameras();
    installMissionMarkers();
    if (PlayerPosition) hub->placePlayer(PlayerPosition->position(), PlayerPosition->rotation());
    if (Target) {
        // Style 1 is what drawMissionMarker draws as a target; the destination below gets 0. With
        // a target the arrival volume is off, so walking into the box completes nothing.
        OffScreenIndicator::addIndicator(*Target, 1);
        setVolume(false);
        Target->gameObject().setActive(true);
    } else {
        OffScreenIndicator::addIndicator(transform(), 0);
        setVolume(true);
    }
    // The fly-over's effect stays off until CameraAnimationStartEvent enables it.
    if (Fx) Fx->setEnabled(false);
    if (Ref<UIManager> ui = hub->uiManager()) {
        ui->Missioninfo(Missioninfo);
        if (ui->MissionNotetxt) ui->MissionNotetxt->setText(MissioninfoNote);
    }
    // Comes after the player is placed and the briefing is filled, as switching the rig on starts
    // its timeline and so the events that hide both panels.
    if (CameraAnimator) CameraAnimator->setActive(true);
    if (Guards) Guards->setActive(true);
}

void Mission::OnTriggerEnter(Collider& other) {
    if (other.compareTag("Player")) ArrivalEvents.invoke();
}

void Mission::MissionComplete(float Delay) {
    // completing_ is set only after the hunt, so several calls can be waiting at once; the second
    // test in completion lets a single one through.
    if (completing_) return;
    StartCoroutine(completion(Delay));
}

Co Mission::completion(float delay) {
    auto hunted = [] {
        MissionHub* hub = MissionHub::live();
        return hub && hub->Detect();
    };
    // The hint is shown once per call, before the wait, and not again on later rounds of the loop.
    if (hunted()) {
        if (Ref<UIManager> ui = hubInterface(); ui && ui->PopUpText && ui->MainCanvas)
            ui->POP_Text("Guards are looking for You Kill Them First", Ref<Transform>(transform()), Color(0.25f, 0.55f, 1, 1), nullptr);
    }
    while (hunted()) {
        co_await NextFrame{};
        // A destination is entered again once the hunt is over; a target waits for it.
        if (!Target) co_return;
        // The hunt is sampled about every three seconds, so completion can follow its end by up to
        // that long. A hunt that stops and resumes between two samples goes unnoticed.
        co_await Seconds{3};
    }
    // Another waiting call may have finished first. Nothing suspends between this test and setting
    // the flag, so the reward is paid once.
    if (completing_) co_return;
    completing_ = true;
    // The volume goes off before the delay, so that stepping in again does not run the arrival
    // events a second time.
    setVolume(false);
    co_await Seconds{delay};
    if (Ref<UIManager> ui = hubInterface()) ui->MissionComplete(MissionReward);
    else log::error("Mission '" + gameObject().name() + "': complete without the mission interface");
}

void Mission::CameraAnimationStartEvent() {
    MissionHub* hub = MissionHub::live();
    if (!hub) return;
    Ref<UIManager> ui = hub->uiManager();
    if (ui && ui->GamePlayPanel) ui->GamePlayPanel->setActive(false);
    if (Ref<GameObject> rig = hub->cameraRigObject()) rig->setActive(false);
    hub->setAnimating(true);
    flyingOver_ = true;
    // Called directly so that a card already open is put away at once and not a frame later. It
    // depends on flyingOver_ being set just above.
    Update();
    if (Ref<PostEffect> fx = hub->cameraEffect()) fx->setEnabled(false);
    if (Fx) Fx->setEnabled(true);
    if (ui && ui->SkipAnimationbutton) {
        ui->SkipAnimationbutton->gameObject().setActive(true);
        // The handler is replaced, not added, so repeated fly-overs do not pile up calls on the
        // button.
        replaceClickHandler(*ui->SkipAnimationbutton, boundHandler(*this, &Mission::CameraAnimationEndEvent));
    }
}

void Mission::Update() {
    // The briefing waits for the fly-over: a card shown while the town flies by (the set-up's,
    // or a training card) is put away and comes back when the view is the player's again.
    if (!flyingOver_) return;
    MissionHub* hub = MissionHub::live();
    Ref<UIManager> ui = hub ? hub->uiManager() : Ref<UIManager>();
    if (ui && ui->MissionInfoPanel && ui->MissionInfoPanel->activeSelf()) {
        ui->MissionInfoPanel->setActive(false);
        // Set only when a card was really put away, so the end of the fly-over does not open one
        // that was never up.
        briefingHeld_ = true;
    }
}

void Mission::CameraAnimationEndEvent() {
    MissionHub* hub = MissionHub::live();
    Ref<UIManager> ui = hub ? hub->uiManager() : Ref<UIManager>();
    // Must be cleared before the card returns, or the next Update would hide it again.
    flyingOver_ = false;
    if (briefingHeld_ && ui && ui->MissionInfoPanel) ui->MissionInfoPanel->setActive(true);
    // Cleared so that a second call, say the skip button followed by the timeline's own event,
    // does not reopen a card the player has closed.
    briefingHeld_ = false;
    if (ui && ui->GamePlayPanel) ui->GamePlayPanel->setActive(true);
    if (hub)
        if (Ref<GameObject> rig = hub->cameraRigObject()) rig->setActive(true);
    if (Fx) Fx->setEnabled(false);
    if (hub) {
        if (Ref<PostEffect> fx = hub->cameraEffect()) fx->setEnabled(true);
        hub->setAnimating(false);
    }
    // The level's side is reset even without a hub, so the fly-over cannot keep the view.
    if (CameraAnimator) CameraAnimator->setActive(false);
    if (ui && ui->SkipAnimationbutton) ui->SkipAnimationbutton->gameObject().setActive(false);
}

void Mission::Coins(int coins) {
    // Without a live hub the coins are dropped silently.
    if (MissionHub* hub = MissionHub::live()) hub->Coins(coins);
}

}  // namespace dd
