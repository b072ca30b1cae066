// The player's orbit camera rig. TargetFollower is its base: it follows a target (the object
// tagged "Player" unless told otherwise) on every physics step, after every frame's movement
// or only when asked. FreeLookCam is the rig itself: the rig object follows the player, a
// pivot child tilts, the camera under the pivot sits at an offset; a drag on the right 60 %
// of the screen (or, while aiming, the look pad's axes) turns it. Lock-on makes it face a
// guard; player lock turns the player with it; archer mode moves the camera over the
// shoulder. Depends on core, input, ui (pointer over interface), render (Camera).
#pragma once
#include "platform/core/game_object.h"

namespace dd {

enum class UpdateType { FixedUpdate = 0, LateUpdate = 1, ManualUpdate = 2 };
DD_ENUM(UpdateType, {"FixedUpdate", 0}, {"LateUpdate", 1}, {"ManualUpdate", 2})

class TargetFollower : public Behaviour {
    DD_OBJECT(TargetFollower, Behaviour)
public:
    Ref<Transform> m_Target;
    bool m_AutoTargetPlayer = true;
    UpdateType m_UpdateType = UpdateType::LateUpdate;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    /// The follow step for ManualUpdate rigs.
    void ManualUpdate();
    /// Targets the object tagged "Player", when there is one.
    void FindAndTargetPlayer();
    virtual void SetTarget(Ref<Transform> newTransform) { m_Target = newTransform; }
    Ref<Transform> Target() const { return m_Target; }

protected:
    virtual void FollowTarget(float deltaTime) = 0;

private:
    void followStep(float dt);
};

class FreeLookCam : public TargetFollower {
    DD_OBJECT(FreeLookCam, TargetFollower)
public:
    Ref<Transform> m_Cam;
    Ref<Transform> m_Pivot;
    float m_MoveSpeed = 1;
    float m_TurnSpeed = 1.5f;
    float m_TurnSmoothing = 0;
    float m_TiltMax = 75;
    float m_TiltMin = 45;
    bool m_LockCursor = false;
    bool m_VerticalAutoReturn = false;
    float m_LookAngle = 0;
    float m_TiltAngle = 0;
    static constexpr float k_LookDistance = 100;
    Vector3 m_PivotEulers;
    Quaternion m_PivotTargetRot;
    Quaternion m_TransformTargetRot;
    float x = 0;
    float y = 0;
    bool Mobile = true;
    bool Archery = false;
    bool PlayerLock = false;
    float PlayerLockSpeed = 2;
    bool focus = false;
    Ref<Transform> focusTarget;
    float xRotationAngle = 0;
    Quaternion PlayerOffset = Quaternion::identity();
    float Distance = 4;
    float Height = 0;
    float Side = 0;

    void Awake() override;
    void Update() override;
    /// One turn step (input, lock-on, player lock, tilt).
    void HandleRotationMovement();

    /// The screen's shape against a landscape one: 1 there, down to 0.35 in portrait.
    float screenShape() const;
    /// The camera's offset to the side as placed on this screen: Side on a landscape screen,
    /// less on a narrower one (down to about a third in portrait), so the player stays in view.
    float screenSide() const;
    /// The camera's distance behind the pivot on this screen: Distance on a landscape screen,
    /// up to a third more in portrait.
    float screenDistance() const;
    /// The camera's own turn on the pivot: none, or towards the lock-on target's chest.
    Quaternion cameraTurn() const;
    /// How high above a lock-on target's feet the camera aims.
    static constexpr float kLockAimHeight = 1.1f;

    /// One follow step: the rig towards the player, the camera towards its offset.
    void FollowTarget(float deltaTime) override;

private:
    /// Stops the drag's turn and forgets its finger.
    void releaseLook();
    // The finger whose drag sets the turn rate (-1: none).
    int lookFinger_ = -1;
};

}  // namespace dd
