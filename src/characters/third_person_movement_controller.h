// ThirdPersonMovementController: turns a desired movement direction into animation
// parameters and lets the animation's root motion move the character's rigid body. Owns
// ground detection, jumping, extra gravity while airborne and the two combat stances
// (battle and archer) that change turning, jumping and the archer animation layer. Shared
// by the player (driven by ThirdPersonInput every physics step) and every NPC (driven by its
// navigation agent every frame). Depends on core, physics, anim, the character hub.
#pragma once
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"

namespace dd {

class ThirdPersonMovementController : public Behaviour {
    DD_OBJECT(ThirdPersonMovementController, Behaviour)
public:
    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    float m_JumpPower = 12;
    float m_GravityMultiplier = 2;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1;
    float m_AnimSpeedMultiplier = 1;
    float m_GroundCheckDistance = 0.1f;
    bool battleMode = false;
    bool archerMode = false;

    Ref<Rigidbody> m_Rigidbody;
    Ref<Animator> m_Animator;
    Ref<CapsuleCollider> m_Capsule;
    bool m_IsGrounded = false;
    float m_OrigGroundCheckDistance = 0;
    float m_TurnAmount = 0;
    float m_ForwardAmount = 0;
    Vector3 m_GroundNormal = Vector3::up();
    float m_CapsuleHeight = 0;
    Vector3 m_CapsuleCenter;
    bool m_Crouching = false;
    static constexpr float k_Half = 0.5f;
    /// Vertical speed (m/s) above which an airborne body counts as rising.
    static constexpr float kRising = 0.05f;

    bool BattleMode() const { return battleMode; }
    void setBattleMode(bool on) { battleMode = on; }
    bool ArcherMode() const { return archerMode; }
    /// Stores the stance and applies it (archer layer, cross-hair and shoot button).
    void setArcherMode(bool on);
    /// Archer layer weight and the hub's cross-hair and shoot button from archerMode (the
    /// argument is not read).
    void archerModeStatus(bool archermode);

    void Start() override;
    /// One movement step: a world-space request (length up to 1), crouch held, jump pressed.
    void Move(Vector3 move, bool crouch, bool jump);
    void OnAnimatorMove() override;

private:
    void CheckGroundStatus();
    void ApplyExtraTurnRotation();
    void HandleGroundedMovement(bool crouch, bool jump);
    void HandleAirborneMovement();
    void UpdateAnimator(Vector3 move);
    bool applyRootMotion_ = false;
};

}  // namespace dd
