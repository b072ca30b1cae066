/*
 * Turns a requested direction into turning, jumping and animator-driven motion of a rigid body.
 * Move makes the request local, checks the ground, derives forward and turn amounts, handles the
 * jump or the fall, and feeds the animator last. OnAnimatorMove turns root motion into horizontal
 * velocity while grounded. m_IsGrounded and m_GroundCheckDistance link the steps: a jump shortens
 * the check, and HandleAirborneMovement restores it once the body stops rising.
 */
#include "characters/third_person_movement_controller.h"

#include "characters/character_hub.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics.h"

namespace dd {

DD_REGISTER(ThirdPersonMovementController) {
    t.field("m_MovingTurnSpeed", &ThirdPersonMovementController::m_MovingTurnSpeed);
    t.field("m_StationaryTurnSpeed", &ThirdPersonMovementController::m_StationaryTurnSpeed);
    t.field("m_JumpPower", &ThirdPersonMovementController::m_JumpPower);
    t.field("m_GravityMultiplier", &ThirdPersonMovementController::m_GravityMultiplier);
    t.field("m_RunCycleLegOffset", &ThirdPersonMovementController::m_RunCycleLegOffset);
    t.field("m_MoveSpeedMultiplier", &ThirdPersonMovementController::m_MoveSpeedMultiplier);
    t.field("m_AnimSpeedMultiplier", &ThirdPersonMovementController::m_AnimSpeedMultiplier);
    t.field("m_GroundCheckDistance", &ThirdPersonMovementController::m_GroundCheckDistance);
    t.field("battleMode", &ThirdPersonMovementController::battleMode);
    t.field("archerMode", &ThirdPersonMovementController::archerMode);
    t.field("m_Rigidbody", &ThirdPersonMovementController::m_Rigidbody, false);
    t.field("m_Animator", &ThirdPersonMovementController::m_Animator, false);
    t.field("m_Capsule", &ThirdPersonMovementController::m_Capsule, false);
    t.field("m_IsGrounded", &ThirdPersonMovementController::m_IsGrounded, false);
    t.field("m_OrigGroundCheckDistance", &ThirdPersonMovementController::m_OrigGroundCheckDistance, false);
    t.field("m_TurnAmount", &ThirdPersonMovementController::m_TurnAmount, false);
    t.field("m_ForwardAmount", &ThirdPersonMovementController::m_ForwardAmount, false);
    t.field("m_GroundNormal", &ThirdPersonMovementController::m_GroundNormal, false);
    t.field("m_CapsuleHeight", &ThirdPersonMovementController::m_CapsuleHeight, false);
    t.field("m_CapsuleCenter", &ThirdPersonMovementController::m_CapsuleCenter, false);
    t.field("m_Crouching", &ThirdPersonMovementController::m_Crouching, false);
    t.property("k_Half", [](ThirdPersonMovementController&) { return ThirdPersonMovementController::k_Half; }, nullptr);
    t.property("BattleMode", &ThirdPersonMovementController::BattleMode, &ThirdPersonMovementController::setBattleMode);
    t.property("ArcherMode", &ThirdPersonMovementController::ArcherMode, &ThirdPersonMovementController::setArcherMode);
    t.op("archerModeStatus", &ThirdPersonMovementController::archerModeStatus);
    t.op("Move", &ThirdPersonMovementController::Move);
}

void ThirdPersonMovementController::Start() {
    m_Animator = getComponent<Animator>();
    m_Rigidbody = getComponent<Rigidbody>();
    m_Capsule = getComponent<CapsuleCollider>();
    if (m_Capsule) {
        m_CapsuleHeight = m_Capsule->height;
        m_CapsuleCenter = m_Capsule->center;
    }
    if (m_Rigidbody) {
        // Added to the authored constraints, so contacts cannot tip the body; turning is done on
        // the transform instead.
        m_Rigidbody->constraints = m_Rigidbody->constraints | RigidbodyConstraints::FreezeRotation;
    }
    // Authored modes are overridden at the start, and archerModeStatus below then brings the
    // animator layer and the UI in line.
    battleMode = false;
    archerMode = false;
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
    archerModeStatus(archerMode);
}

void ThirdPersonMovementController::setArcherMode(bool on) {
    archerMode = on;
    archerModeStatus(archerMode);
}

// The argument is ignored and the field is read, so a caller must store the mode first, as
// setArcherMode does.
void ThirdPersonMovementController::archerModeStatus(bool) {
    if (m_Animator && m_Animator->layerCount() > 2) m_Animator->setLayerWeight(2, archerMode ? 1.0f : 0.0f);
    UIManager* ui = CharacterHub::liveUI();
    if (!ui) return;
    if (ui->CrossAir) ui->CrossAir->setActive(archerMode);
    if (ui->archerBtn) ui->archerBtn->setActive(archerMode);
}

void ThirdPersonMovementController::Move(Vector3 move, bool crouch, bool jump) {
    // Only longer requests are cut: a half-pushed stick keeps its 0.5, while (1, 0, 1) becomes
    // about 0.71 on each axis.
    if (move.magnitude() > 1) move.normalize();
    move = transform().inverseTransformDirection(move);
    // Must run before the projection, which uses the ground normal it finds.
    CheckGroundStatus();
    move = Vector3::projectOnPlane(move, m_GroundNormal);
    m_ForwardAmount = move.z;
    // In a combat stance a backward request walks backwards facing forward.
    if (move.z < -0.1f && (battleMode || archerMode)) m_TurnAmount = mathf::atan(move.x);
    else m_TurnAmount = mathf::atan2(move.x, move.z);
    ApplyExtraTurnRotation();
    if (m_IsGrounded) HandleGroundedMovement(crouch, jump);
    else HandleAirborneMovement();
    UpdateAnimator(move);
}

void ThirdPersonMovementController::ApplyExtraTurnRotation() {
    // The forward amount blends the two turn speeds. The turn amount shrinks as the body comes
    // round to the request, so the turn slows towards its end.
    const float turnSpeed = mathf::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    transform().rotate(Vector3(0, m_TurnAmount * turnSpeed * Time::deltaTime(), 0));
}

void ThirdPersonMovementController::CheckGroundStatus() {
    // The ray starts 0.1 above the transform's position, so it reaches m_GroundCheckDistance minus
    // 0.1 below it. The 0.01 used while rising ends 0.09 above that position, which keeps the
    // ground just left from being found.
    RaycastHit hit;
    // Trigger volumes (hiding places, NPC proximity volumes) are not ground.
    if (Physics::raycast(transform().position() + Vector3::up() * 0.1f, Vector3::down(), hit, m_GroundCheckDistance,
                         Physics::AllLayers, QueryTriggerInteraction::Ignore)) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        applyRootMotion_ = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = Vector3::up();
        applyRootMotion_ = false;
    }
    if (m_Animator) m_Animator->applyRootMotion = applyRootMotion_;
}

void ThirdPersonMovementController::HandleGroundedMovement(bool crouch, bool jump) {
    if (!jump) return;
    if (battleMode) {
        if (m_Animator) m_Animator->setTrigger("Dash");
        return;
    }
    // This also rejects a null animator, which the lines below use unchecked.
    if (crouch || !m_Animator || !m_Animator->getCurrentAnimatorStateInfo(0).isName("Grounded")) return;
    if (m_Rigidbody) {
        Vector3 v = m_Rigidbody->velocity();
        m_Rigidbody->setVelocity(Vector3(v.x, m_JumpPower, v.z));
    }
    // Cleared at once, so UpdateAnimator in this same Move reports the body as airborne and
    // OnAnimatorMove leaves the jump's velocity alone.
    m_IsGrounded = false;
    applyRootMotion_ = false;
    m_Animator->applyRootMotion = false;
    m_GroundCheckDistance = 0.1f;
}

void ThirdPersonMovementController::HandleAirborneMovement() {
    if (!m_Rigidbody) return;
    const Vector3 g = Physics::gravity();
    // Only the surplus over normal gravity is added: a multiplier of 2 with -9.81 adds another
    // -9.81, and a multiplier of 1 adds nothing.
    m_Rigidbody->AddForce(g * m_GravityMultiplier - g, ForceMode::Acceleration);
    // Short only while really rising: a body at rest (a landing the contact pushed back out, a
    // teleport, the solver's jitter of a few micrometres a second) would otherwise never find
    // the ground again.
    m_GroundCheckDistance = m_Rigidbody->velocity().y > kRising ? 0.01f : m_OrigGroundCheckDistance;
}

void ThirdPersonMovementController::UpdateAnimator(Vector3 move) {
    if (!m_Animator) return;
    const float dt = Time::deltaTime();
    m_Animator->setFloat("Forward", m_ForwardAmount, 0.1f, dt);
    m_Animator->setFloat("Turn", m_TurnAmount, 0.1f, dt);
    m_Animator->setBool("Crouch", m_Crouching);
    m_Animator->setBool("OnGround", m_IsGrounded);
    m_Animator->setBool("BattleMode", battleMode);
    m_Animator->setBool("ArcherMode", archerMode);
    if (!m_IsGrounded && m_Rigidbody) m_Animator->setFloat("Jump", m_Rigidbody->velocity().y);
    const float t = m_Animator->getCurrentAnimatorStateInfo(0).normalizedTime + m_RunCycleLegOffset;
    // Keeps the fraction of the cycle: 3.4 loops plus an offset of 0.2 give 3.6, and so 0.6. The
    // half it falls in sets the sign of JumpLeg, which is written only on the ground and so holds
    // its take-off value in the air.
    const float runCycle = t - mathf::floor(t);
    const float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) m_Animator->setFloat("JumpLeg", jumpLeg);
    m_Animator->speed = (m_IsGrounded && move.magnitude() > 0) ? m_AnimSpeedMultiplier : 1.0f;
}

void ThirdPersonMovementController::OnAnimatorMove() {
    const float dt = Time::deltaTime();
    if (!m_IsGrounded || !(dt > 0) || !m_Animator || !m_Rigidbody) return;
    // Displacement becomes speed: 0.08 in 0.02 s is 4 at a multiplier of 1. The guard above keeps
    // a zero dt out of the division, and the body's own vertical velocity is kept so that gravity
    // still acts.
    const Vector3 v = m_Animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
    m_Rigidbody->setVelocity(Vector3(v.x, m_Rigidbody->velocity().y, v.z));
}

}  // namespace dd
