/*
 * Changes the list of hunting guards first, then derives the flags from it. Both seen and
 * forgotten hand over to publish, which asks anyone whether entries remain and copies the answer
 * to the player and the hub. Reads go through hunters, so expired references are pruned before
 * they can count.
 */
#include "characters/detection.h"

#include "characters/character_hub.h"
#include "characters/enemy.h"
#include "characters/player.h"

namespace dd {

namespace {
List<Ref<Enemy>>& withoutHub() {
    static List<Ref<Enemy>> list;
    return list;
}

bool listed(const List<Ref<Enemy>>& list, const Enemy& guard) {
    for (const Ref<Enemy>& e : list)
        if (e.get() == &guard) return true;
    return false;
}
}  // namespace

List<Ref<Enemy>>& Detection::hunters() {
    CharacterHub* hub = CharacterHub::live();
    List<Ref<Enemy>>& list = hub ? hub->detectedEnemies() : withoutHub();
    std::erase_if(list, [](const Ref<Enemy>& e) { return !e; });
    return list;
}

bool Detection::anyone() { return !hunters().empty(); }

bool Detection::seen(Enemy& guard, Player* player) {
    List<Ref<Enemy>>& list = hunters();
    // Must be taken before the push, after which the guard is always listed.
    const bool news = !listed(list, guard);
    if (news) list.push_back(Ref<Enemy>(&guard));
    guard.Detect = true;
    publish(player);
    if (news)
        if (CharacterHub* hub = CharacterHub::live()) hub->detectionFlash();
    return news;
}

void Detection::forgotten(Enemy& guard) {
    Player* player = nullptr;
    // PlayerTarget is read here, so callers clear it only after this call, as Enemy::forgetPlayer
    // does.
    if (guard.PlayerTarget)
        if (Ref<Player> p = guard.PlayerTarget->getComponent<Player>()) player = p.get();
    std::erase_if(hunters(), [&guard](const Ref<Enemy>& e) { return e.get() == &guard; });
    guard.Detect = false;
    publish(player);
}

void Detection::publish(Player* player) {
    // With two guards listed, one forgetting leaves one entry and hunted stays true.
    const bool hunted = anyone();
    if (player) player->Detect = hunted;
    CharacterHub* hub = CharacterHub::live();
    if (!hub) return;
    if (Ref<GameObject> p = hub->playerObject())
        if (Ref<Player> fighter = p->getComponent<Player>()) fighter->Detect = hunted;
    if (hub->Detect() != hunted) hub->setDetect(hunted);
}

}  // namespace dd
