// Attack and DamageCoolDown: animation state hooks that turn animation timing into combat
// rules. Attack sits on every attack state: while the state plays the fighter is attacking
// and the melee hit test runs on every update from a hand, a foot or the weapon. DamageCoolDown
// sits on the hit-reaction state: when it ends the fighter can be damaged again.
// Depends on anim, physics, the humanoid, the weapon marker.
#pragma once
#include "platform/anim/animator.h"
#include "platform/anim/state_hook.h"
#include "platform/core/list.h"
#include "platform/physics/collider.h"

namespace dd {

class Humanoid;

enum class AttackOrigin { RightHand = 0, LeftHand = 1, RightLeg = 2, LeftLeg = 3, Weapon = 4 };
DD_ENUM(AttackOrigin, {"RightHand", 0}, {"LeftHand", 1}, {"RightLeg", 2}, {"LeftLeg", 3}, {"Weapon", 4})

class Attack : public StateHook {
    DD_OBJECT(Attack, StateHook)
public:
    float attackRadius = 1;
    AttackOrigin attackOrigin = AttackOrigin::RightHand;
    List<Ref<Collider>> enemies;
    Ref<Transform> origin;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override;
    /// Lets the humanoids of these colliders be damaged again.
    void EnemyCoolDownReset(List<Ref<Collider>> colliders);
    /// Chooses the hit sphere's centre (and, for a weapon, its radius) for this fighter.
    void GetOriginPoint(Animator& animator, Humanoid& fighter);
};

class DamageCoolDown : public StateHook {
    DD_OBJECT(DamageCoolDown, StateHook)
public:
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

}  // namespace dd
