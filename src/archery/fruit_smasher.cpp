/*
 * Runs one fruit from its first step to its burst. Start copies the player, camera and health bar
 * from ArcheryManager, and Update walks the fruit and watches for the end of the level. Arrow
 * hits, contact with the player and the end of the level all go through smash, which swaps the
 * models and stops the walk. Two flags keep the outcomes apart: hit_ marks an arrow or player
 * contact, smashed a burst from Update. A separate flag, counted_, ties the fruit to the spawner's
 * AICount.
 */
#include "archery/fruit_smasher.h"

#include "archery/archery_manager.h"
#include "archery/random_point_on_nav_mesh.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace dd {

namespace {
// Raw pointers, not owned: OnEnable adds a fruit and OnDisable removes it, so the two must stay
// paired.
std::vector<FruitSmasher*> gLive;

// Takes the caller's flag by reference and clears it before touching the spawner, so one fruit
// lowers AICount at most once, even when an arrow hit is followed by DestroyFruit. With no spawner
// the flag is still cleared.
void uncount(bool& counted) {
    if (!counted) return;
    counted = false;
    if (RandomPointOnNavMesh* spawner = RandomPointOnNavMesh::instance.get()) spawner->AICount -= 1;
}
}  // namespace

const std::vector<FruitSmasher*>& FruitSmasher::live() { return gLive; }

void FruitSmasher::OnEnable() { gLive.push_back(this); }

void FruitSmasher::OnDisable() { std::erase(gLive, this); }

void FruitSmasher::Start() {
    ArcheryManager& activity = *ArcheryManager::instance;
    PlayerTarget = activity.Player;
    Target = activity.PlayerCamera;
    healthSlider = activity.HealthSlider;
}

void FruitSmasher::Update() {
    if (GameObject* player = PlayerTarget.get()) {
        const Vector3 goal = player->transform().position();
        Transform& t = transform();
        // Within 1 unit the fruit stands still and keeps its facing. Beyond that a step is Speed
        // times the frame time: 2 units per second over 0.02 s moves it 0.04.
        if (Vector3::distance(t.position(), goal) > 1) {
            t.setPosition(Vector3::moveTowards(t.position(), goal, Speed * Time::deltaTime()));
            t.lookAt(goal);
        }
    }
    // The level is over (won, or lost on health): every fruit still standing bursts.
    if (ArcheryManager::instance->CurrentTargets == 0 && !smashed) {
        smash(true);
        smashed = true;
    }
    if (healthSlider->value <= 0 && !smashed) {
        smash(true);
        smashed = true;
    }
}

void FruitSmasher::smash(bool showSquash) {
    Fruit->setActive(false);
    if (showSquash) Squash->setActive(true);
    // Update keeps running after a burst; zero speed is what holds the fruit in place.
    Speed = 0;
    if (auto anim = getComponent<Animator>()) anim->setBool("Squash", true);
    if (auto src = getComponent<AudioSource>()) src->play();
    if (auto capsule = getComponent<CapsuleCollider>()) capsule->enabled = false;
    // Done even when the squashed model stays hidden. The intact model is already off, but its
    // transform still gives the place.
    Squash->transform().setPosition(Fruit->transform().position());
    if (GameObject* cam = Target.get()) Squash->transform().lookAt(cam->transform().position());
}

void FruitSmasher::OnCollisionEnter(const Collision& collision) {
    GameObject* arrow = collision.gameObject.get();
    if (!arrow || !arrow->compareTag("Arrow")) return;
    // A second arrow landing in the same physics step meets a fruit already burst.
    if (hit_) return;
    // Set before the effects below, so another contact finds the fruit already spent.
    hit_ = true;
    uncount(counted_);
    log::info("FruitSmash");
    smash(true);
    ArcheryManager::instance->TargetCheck();
    destroy(arrow);
}

void FruitSmasher::OnTriggerEnter(Collider& other) {
    GameObject* who = &other.gameObject();
    // The touching collider may be an untagged part of the player, so the tag of the body it
    // belongs to is tried as well.
    if (!who->compareTag("Player")) {
        Ref<Rigidbody> body = other.attachedRigidbody();
        if (!body || !body->gameObject().compareTag("Player")) return;
    }
    // A fruit already burst (by an arrow, or at the end of the level) hurts nobody.
    if (hit_ || smashed) return;
    hit_ = true;
    ArcheryManager::instance->HealthDamage(DamageOnPlayer);
    log::info("FruitSmash");
    // The squashed model stays hidden here; the explosion takes its place. The spawner's count is
    // left alone on this path until DestroyFruit.
    smash(false);
    if (GameObject* effect = Explosion.get()) {
        GameObject& boom = instantiate(*effect, transform().position() + Vector3{0, 1, 0}, Quaternion::identity());
        // Makes the clone show even if its template is kept switched off.
        boom.setActive(true);
    }
}

void FruitSmasher::DestroyFruit() {
    uncount(counted_);
    destroy(&gameObject());
}

DD_REGISTER(FruitSmasher) {
    t.field("PlayerTarget", &FruitSmasher::PlayerTarget);
    t.field("Squash", &FruitSmasher::Squash);
    t.field("Fruit", &FruitSmasher::Fruit);
    t.field("DamageOnPlayer", &FruitSmasher::DamageOnPlayer);
    t.field("Explosion", &FruitSmasher::Explosion);
    t.field("Speed", &FruitSmasher::Speed);
    t.field("smashed", &FruitSmasher::smashed);
    t.field("Target", &FruitSmasher::Target);
    t.field("healthSlider", &FruitSmasher::healthSlider);
    t.field("Paint", &FruitSmasher::Paint);
    t.field("decalSize", &FruitSmasher::decalSize);
    t.field("DecalPoint", &FruitSmasher::DecalPoint);
    t.property("counted", &FruitSmasher::counted, nullptr);
    t.op("DestroyFruit", &FruitSmasher::DestroyFruit);
}

}  // namespace dd
