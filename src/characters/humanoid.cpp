/*
 * Runs a fighter's life: it finds its components, fills its health, turns, strikes and takes hits
 * until it dies. AttackDamage searches a sphere and passes each struck humanoid to Damage, which
 * lowers health, shows the effects and ends in either death or a flinch. Attacking opens the hit
 * test, while Damaged and isDead shut out further hits. Each method here that changes health then
 * calls startBarAnimation, and the bar catches up over several frames.
 */
#include "characters/humanoid.h"

#include <cstdio>

#include "characters/character_hub.h"
#include "characters/player.h"
#include "characters/sound_manager_new.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "story/particles_manager.h"

namespace dd {

DD_REGISTER(Humanoid) {
    t.field("health", &Humanoid::health);
    t.field("maxhealth", &Humanoid::maxhealth);
    t.field("isDead", &Humanoid::isDead);
    t.field("healthBar", &Humanoid::healthBar);
    t.field("m_Animator", &Humanoid::m_Animator, false);
    t.field("attackDamageValue", &Humanoid::attackDamageValue);
    t.field("damageCoolDown", &Humanoid::damageCoolDown);
    t.field("EnemyLayers", &Humanoid::EnemyLayers);
    t.field("Attacking", &Humanoid::Attacking);
    t.field("Damaged", &Humanoid::Damaged);
    t.field("OnDeath", &Humanoid::OnDeath);
    t.field("Controller", &Humanoid::Controller, false);
    t.property("Health", &Humanoid::Health, &Humanoid::setHealth);
    t.op("GetRefferences", &Humanoid::GetRefferences);
    t.op("Gethealth", &Humanoid::Gethealth);
    t.op("Attack", static_cast<void (Humanoid::*)()>(&Humanoid::Attack));
    t.op("Attack", static_cast<void (Humanoid::*)(Ref<Collider>)>(&Humanoid::Attack));
    t.op("Damage", &Humanoid::Damage);
    t.op("AttackDamage", &Humanoid::AttackDamage);
    t.op("AutoDodge", &Humanoid::AutoDodge);
}

// Writing zero here moves the bar but does not kill: isDead and OnDeath are handled in Damage.
void Humanoid::setHealth(float h) {
    health = h;
    startBarAnimation();
}

void Humanoid::Start() {
    // Both calls are virtual, so a derived fighter's versions run; references come first so that
    // Gethealth can use them.
    GetRefferences();
    Gethealth();
}

void Humanoid::GetRefferences() {
    m_Animator = getComponent<Animator>();
    Controller = getComponent<ThirdPersonMovementController>();
}

void Humanoid::Gethealth() {
    health = maxhealth;
    startBarAnimation();
}

void Humanoid::Attack() {
    if (m_Animator) m_Animator->setTrigger("Attack");
}

void Humanoid::Attack(Ref<Collider> other) {
    if (m_Animator) m_Animator->setTrigger("Attack");
    if (other) faceTowards(other->transform().position());
}

void Humanoid::faceTowards(Vector3 point) {
    // Looking at a point higher or lower than the fighter would tilt the upright body and
    // its capsule, so the look stays on the fighter's own height.
    Vector3 p = transform().position();
    Vector3 d = Vector3(point.x, p.y, point.z) - p;
    // Below a flat distance of 0.0001 (squared, 1e-8) there is no usable direction, so the fighter
    // keeps its facing.
    if (d.sqrMagnitude() < 1e-8f) return;
    transform().lookAt(p + d, Vector3::up());
}

List<Ref<Collider>> Humanoid::AttackDamage(Ref<Transform> origin, float radius) {
    List<Ref<Collider>> found;
    if (!Attacking || !origin) return found;
    found = Physics::overlapSphere(origin->position(), radius, EnemyLayers.value);
    // The returned list also holds the triggers and non-humanoids skipped here. A body with
    // several colliders is passed to Damage once for each, and the guard at the top of
    // Humanoid::Damage drops the repeats.
    for (const Ref<Collider>& c : found) {
        if (!c || c->isTrigger) continue;
        Ref<Humanoid> victim = c->getComponentInParent<Humanoid>();
        if (!victim) continue;
        victim->Damage(attackDamageValue, Ref<Transform>(transform()), std::string(), false);
    }
    return found;
}

std::string Humanoid::damageText(float damage) {
    char buf[32];
    // Seven significant digits hide float noise: 0.1f is about 0.1000000015 as a double but prints
    // as -0.1, and 12.5 gives -12.5.
    std::snprintf(buf, sizeof buf, "-%.7g", static_cast<double>(damage));
    return buf;
}

void Humanoid::Damage(float damage, Ref<Transform> enemy, std::string comment, bool stealth) {
    if (Damaged || isDead) return;
    if (enemy) faceTowards(enemy->position());
    health -= damage;
    startBarAnimation();

    CharacterHub* hub = CharacterHub::live();
    if (hub) {
        if (Ref<ParticlesManager> pm = hub->particlesManager()) {
            Ref<Transform> me(transform());
            if (pm->BloodParticle) pm->ParticleInstantiate(pm->BloodParticle, me, transform().up(), 1.0f);
            if (pm->Hit) pm->ParticleInstantiate(pm->Hit, me, transform().up(), 1.2f);
        }
        hub->popText(comment.empty() ? damageText(damage) : comment, Ref<Transform>(transform()), Color(1, 0, 0, 1),
                     nullptr);
    }

    Ref<SoundManagerNew> sound = SoundManagerNew::Instance;
    if (health <= 0) {
        // Set before OnDeath runs, so a listener that damages this fighter again is turned away by
        // the guard above.
        isDead = true;
        if (m_Animator) {
            if (stealth) m_Animator->setTrigger("Killed");
            else m_Animator->play("Death", 0, 0);
        }
        OnDeath.invoke();
        if (sound) sound->AudioPlayOneShot(stealth ? sound->Kill : sound->Hurt);
        if (getComponent<Player>() && Controller) {
            Controller->setArcherMode(false);
            Controller->setBattleMode(false);
        }
        // Leaving here skips the hit pause, which would freeze the animator just as the death
        // animation starts.
        return;
    }
    if (m_Animator) m_Animator->setTrigger("Damage");
    Damaged = true;
    if (sound) sound->AudioPlayOneShot(sound->Hurt);
    if (enemy) StartCoroutine(hitPause(enemy->getComponent<Animator>()));
}

void Humanoid::AutoDodge() {
    if (m_Animator) m_Animator->setInteger("AutoDodge", Random::range(0, 10));
}

void Humanoid::startBarAnimation() {
    // An inactive object cannot run a coroutine, so its bar stays put until a later call.
    if (healthBar && gameObject().activeInHierarchy()) StartCoroutine(barAnimation());
}

Co Humanoid::barAnimation() {
    // The bar cannot show health below its minimum (a killing blow), so it heads for the
    // nearest value it can show; and a lerp only creeps towards its end, so the last
    // hundredth (invisible on a bar) is a snap.
    auto shown = [this] { return mathf::clamp(health, healthBar->minValue, healthBar->maxValue); };
    while (healthBar && healthBar->value != shown()) {
        const float target = shown();
        // With a frame of 0.02 s the step is 4 percent of the gap: from 100 towards 95 it first
        // moves to 99.8. The target is read anew each frame, so a second hit redirects a running
        // animation.
        float v = mathf::lerp(healthBar->value, target, 2 * Time::deltaTime());
        if (mathf::abs(v - target) < 0.01f) v = target;
        healthBar->setValue(v);
        co_await NextFrame{};
    }
}

Co Humanoid::hitPause(Ref<Animator> attacker) {
    if (m_Animator) m_Animator->setEnabled(false);
    if (attacker) attacker->setEnabled(false);
    co_await Seconds{0.07f};
    if (attacker) attacker->setEnabled(true);
    if (m_Animator) m_Animator->setEnabled(true);
}

}  // namespace dd
