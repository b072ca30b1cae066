/*
 * Reacts to a hit with a sound and a forward ray test. Start publishes the component through the
 * static instance and fetches the player object and the audio source; playerDie relies on that
 * audio source. The ray test recognises its target by tag, so it does not depend on the player
 * reference.
 */
#include "characters/player_damage.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics.h"
#include "story/mission_hub.h"

namespace dd {

DD_REGISTER(PlayerDamage) {
    t.staticProperty<Ref<PlayerDamage>>("instance", [] { return PlayerDamage::instance; }, nullptr);
    t.field("player", &PlayerDamage::player);
    t.field("colors", &PlayerDamage::colors);
    t.field("hitSound", &PlayerDamage::hitSound);
    t.field("attack", &PlayerDamage::attack);
    t.field("anim", &PlayerDamage::anim);
    t.field("bloodImages", &PlayerDamage::bloodImages);
    t.field("bloodImage", &PlayerDamage::bloodImage);
    t.field("sightDistance", &PlayerDamage::sightDistance);
    t.field("heightMultiplier", &PlayerDamage::heightMultiplier);
    t.field("decal1", &PlayerDamage::decal1);
    t.field("decak2", &PlayerDamage::decak2);
    t.field("DecalSize", &PlayerDamage::DecalSize);
    t.op("playerDie", &PlayerDamage::playerDie);
}

void PlayerDamage::Start() {
    // Assigned without a check, so the component started last is the one reached through instance.
    instance = Ref<PlayerDamage>(this);
    // The family game's manager is not part of mission levels; the hub's player (or the
    // object tagged "Player") stands in for its player object.
    if (MissionHub* hub = MissionHub::live()) player = hub->playerObject();
    // The tag search runs only while player is still null, so a hub's player, or without a hub an
    // authored one, takes precedence.
    if (!player)
        if (GameObject* p = GameObject::findWithTag("Player")) player = Ref<GameObject>(p);
    hitSound = getComponent<AudioSource>();
}

void PlayerDamage::playerDie() {
    if (hitSound) {
        hitSound->play();
        hitSound->play();
    }
    RaycastHit hit;
    // The ray starts heightMultiplier above the object's position, 1.5 by default, and reaches
    // sightDistance along its forward. The hit itself must carry the tag, so an obstacle struck
    // first stops the reaction.
    if (Physics::raycast(transform().position() + Vector3::up() * heightMultiplier, transform().forward(), hit, sightDistance,
                         Physics::AllLayers) &&
        hit.transform && hit.transform->compareTag("Player")) {
        // Needs at least four entries in colors; only the alpha of the fourth changes.
        colors[3].a = 1;
        StartCoroutine(bulletHit());
    }
    (void)Random::range(1, 3);
}

Co PlayerDamage::bulletHit() {
    log::info("AI Bullet hit");
    co_await Seconds{2.0f};
}

}  // namespace dd
