// Humanoid: the base of every open-world fighter (the player, NPCs, guards). Owns health and
// its bar, the melee hit test its attack animations run, receiving damage (hit pause on both
// fighters, blood and spark effects, a floating number, sounds) and death.
// Depends on core, physics, anim, ui, the movement controller, the character hub.
#pragma once
#include <string>

#include "characters/third_person_movement_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/slider.h"

namespace dd {

class Humanoid : public Behaviour {
    DD_OBJECT(Humanoid, Behaviour)
public:
    float health = 100;
    float maxhealth = 100;
    bool isDead = false;
    Ref<Slider> healthBar;
    Ref<Animator> m_Animator;
    float attackDamageValue = 5;
    float damageCoolDown = 2;
    LayerMask EnemyLayers;
    bool Attacking = false;
    bool Damaged = false;
    EventList<> OnDeath;
    Ref<ThirdPersonMovementController> Controller;

    float Health() const { return health; }
    /// Sets health and starts the bar animation towards it.
    void setHealth(float h);

    // Virtual operations, in the order every fighter shares.
    void Start() override;
    /// Finds the animation controller and the movement controller on this object.
    virtual void GetRefferences();
    /// Full health; the bar starts moving to it.
    virtual void Gethealth();
    /// Sets the "Attack" trigger.
    virtual void Attack();
    /// Sets the "Attack" trigger and turns to face other.
    virtual void Attack(Ref<Collider> other);
    /// Receives a hit: damage, the attacker (or null), a text shown instead of the number
    /// (empty: the number), and whether it is a stealth kill.
    virtual void Damage(float damage, Ref<Transform> enemy, std::string comment, bool stealth);

    /// The melee hit test of an attack animation: damages every humanoid on EnemyLayers
    /// touching the sphere; empty while not attacking.
    List<Ref<Collider>> AttackDamage(Ref<Transform> origin, float radius);
    /// Picks one of ten dodge variations ("AutoDodge" 0..9).
    void AutoDodge();

    /// Turns to face a point on the ground plane (the body stays upright).
    void faceTowards(Vector3 point);
    /// The text a hit of this size shows: "-" and the damage in its shortest form.
    static std::string damageText(float damage);

protected:
    void startBarAnimation();

private:
    Co barAnimation();
    Co hitPause(Ref<Animator> attacker);
};

}  // namespace dd
