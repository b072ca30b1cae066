// CameraLockOn: target lock for sword fights, on the player's camera rig. Ten times a second
// it finds the guards the camera can see and wires each one's world-space lock button to
// lock on to that guard. Locking puts the player in battle stance and turns the rig (and the
// player) towards the guard; the interface's unlock button releases it. Locking and archer
// mode exclude each other. Depends on core, physics, ui, the rig, the fighters, the hub.
#pragma once
#include "characters/free_look_cam.h"
#include "characters/humanoid.h"
#include "platform/core/list.h"
#include "platform/physics/physics.h"

namespace dd {

class CharacterHub;
class Enemy;
class UIManager;

class CameraLockOn : public Behaviour {
    DD_OBJECT(CameraLockOn, Behaviour)
public:
    float RunTimePerSecond = 0.1f;
    float RayCastOffSet = 2;
    float viewRadius = 30;
    float viewAngle = 120;
    LayerMask targetMask;
    LayerMask obstacleMask;
    List<Ref<Transform>> visibleTargets;
    Ref<FreeLookCam> cam;
    Ref<Humanoid> player;
    /// The mission hub (as its component).
    Ref<Component> manager;
    /// While locked on the camera sits this far to the right of the player and this much
    /// higher (the rig's Side and, negated, Height), so he does not stand between it and the
    /// guard; the free orbit's own offsets come back on release.
    float LockSide = 3.0f;
    float LockRaise = 1.4f;

    void OnEnable() override;
    void Start() override;
    /// Locks on to target; refused in archer mode.
    void BattleModeOn(Ref<Transform> target);
    /// Locks on to the first visible guard.
    void BattleModeOnAuto();
    /// Releases the lock; refused in archer mode.
    void BattleModeOff();
    /// One search for the guards the camera can see.
    void FindVisibleTargets();

private:
    Co searchLoop();
    CharacterHub* hub() const;
    /// The hub's interface manager, or nullptr.
    UIManager* hubUI() const;
    /// The player fighter, found again if the hub chose it after this component started.
    Humanoid* playerFighter();
    void lockCamera(Ref<Transform> target);
    // The guards the last search saw (the player can see them).
    List<Ref<Enemy>> guardsInView_;
    float freeSide_ = 0, freeHeight_ = 0;
    bool sideSet_ = false;
};

}  // namespace dd
