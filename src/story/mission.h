// Mission: one open-world mission level. Adds "GamePlay" behind the fade and, once its hub is
// live, puts the player at his start, marks the destination (the mission's own box volume) or
// the target, shows the briefing and starts the fly-over and the guards. The fly-over's events
// hand the view to its camera and back (the skip button ends it early). The completion waits
// while guards hunt the player, then pays through the interface's complete panel. Sits on the
// mission object, which carries the box-shaped arrival volume. The briefing card waits for the
// end of the fly-over, and the objective's marker is drawn the mission's way. Depends on dd_core, dd_scene,
// dd_physics, dd_render, flow (the fade), the mission hub seam and the interface manager.
#pragma once
#include <memory>
#include <string>

#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/render/post_effect.h"
#include "platform/scene/scene_manager.h"

namespace dd {

class Mission : public Behaviour {
    DD_OBJECT(Mission, Behaviour)
public:
    std::string Missioninfo = "Current Missions";
    std::string MissioninfoNote = "Assassinante Guards to get extra reward";
    /// Coins paid on completion.
    int MissionReward = 100;
    Ref<Transform> PlayerPosition;
    /// The fly-over rig; its timeline starts when it is switched on.
    Ref<GameObject> CameraAnimator;
    /// The fly-over camera's post effect.
    Ref<PostEffect> Fx;
    /// The target; without one the mission object itself is the destination.
    Ref<Transform> Target;
    Ref<GameObject> Guards;
    /// Run when the player enters the mission volume.
    EventList<> ArrivalEvents;
    std::shared_ptr<AsyncOperation> operation;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Update() override;

    /// Adds "GamePlay" behind the fade and sets the mission up once its hub is live.
    void LoadGamePlay();
    /// Player start, destination or target marker, briefing, fly-over and guards.
    void init();
    /// Completes the mission Delay seconds after no guard hunts the player any more.
    void MissionComplete(float Delay);
    /// The fly-over takes the view: gameplay panel and the player's camera off, skip shown.
    void CameraAnimationStartEvent();
    /// The fly-over gives the view back (also the skip button).
    void CameraAnimationEndEvent();
    /// Adds coins through the hub, with its flying "+n".
    void Coins(int coins);

    /// Set once the completion has begun its final delay (the volume is off by then).
    bool completing() const { return completing_; }
    /// Set from the fly-over's start to its end (or its skip).
    bool flyingOver() const { return flyingOver_; }

private:
    Co loadGamePlay();
    Co completion(float delay);
    /// The level's own cameras tagged "MainCamera" (outside the fly-over) go off: once the
    /// hub is live its camera is the only main camera.
    void retireLevelCameras();
    void setVolume(bool on);
    bool completing_ = false;
    /// While the fly-over plays; a briefing card shown meanwhile is held until it ends.
    bool flyingOver_ = false;
    bool briefingHeld_ = false;
};

}  // namespace dd
