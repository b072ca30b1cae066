/*
 * Ties melee hits to the time an animation state plays. Entering Attack fixes the centre of the
 * hit sphere and marks the fighter as attacking, each update runs the fighter's AttackDamage
 * there, and leaving clears the mark. DamageCoolDown clears Damaged in the same way. The fighter
 * is looked up through the animator on every call, and without one the hooks do nothing.
 */
#include "characters/attack.h"

#include "characters/humanoid.h"
#include "characters/weapons.h"

namespace dd {

DD_REGISTER_STATE_HOOK(Attack) {
    t.field("attackRadius", &Attack::attackRadius);
    t.field("attackOrigin", &Attack::attackOrigin);
    t.field("enemies", &Attack::enemies, false);
    t.field("origin", &Attack::origin, false);
    t.op("EnemyCoolDownReset", &Attack::EnemyCoolDownReset);
}

DD_REGISTER_STATE_HOOK(DamageCoolDown) {}

namespace {
Humanoid* fighterOf(Animator& animator) { return animator.getComponent<Humanoid>().get(); }
}  // namespace

void Attack::GetOriginPoint(Animator& animator, Humanoid& fighter) {
    switch (attackOrigin) {
        case AttackOrigin::RightHand: origin = animator.getBoneTransform(HumanBodyBones::RightHand); break;
        case AttackOrigin::LeftHand: origin = animator.getBoneTransform(HumanBodyBones::LeftHand); break;
        case AttackOrigin::RightLeg: origin = animator.getBoneTransform(HumanBodyBones::RightFoot); break;
        case AttackOrigin::LeftLeg: origin = animator.getBoneTransform(HumanBodyBones::LeftFoot); break;
        case AttackOrigin::Weapon: {
            Ref<Weapons> w = fighter.getComponentInChildren<Weapons>(true);
            if (w) {
                // The weapon's radius overwrites attackRadius and stays there for later entries;
                // without a weapon the radius is left alone and origin becomes null.
                origin = w->weoponOriginPoint;
                attackRadius = w->weoponHitRadius;
            } else {
                origin = nullptr;
            }
            break;
        }
        default: origin = Ref<Transform>(fighter.transform()); break;
    }
}

void Attack::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    Humanoid* fighter = fighterOf(animator);
    if (!fighter) return;
    // Resolved on every entry, so a weapon changed between two attacks is picked up.
    GetOriginPoint(animator, *fighter);
    fighter->Attacking = true;
}

void Attack::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
    if (Humanoid* fighter = fighterOf(animator)) enemies = fighter->AttackDamage(origin, attackRadius);
}

void Attack::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    if (Humanoid* fighter = fighterOf(animator)) fighter->Attacking = false;
}

void Attack::EnemyCoolDownReset(List<Ref<Collider>> colliders) {
    for (const Ref<Collider>& c : colliders) {
        if (!c) continue;
        // Searches upwards because a collider may sit on a limb below its humanoid. Two colliders
        // of one humanoid just clear the flag twice.
        if (Ref<Humanoid> h = c->getComponentInParent<Humanoid>()) h->Damaged = false;
    }
}

void DamageCoolDown::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    if (Humanoid* fighter = fighterOf(animator)) fighter->Damaged = false;
}

}  // namespace dd
