/*
 * An arrow's collision moves this target through the spawner, then reports the hit to the manager;
 * both static instances must be live by then.
 */
#include "archery/taget.h"

#include "archery/archery_manager.h"
#include "archery/targets_spawner.h"
#include "platform/core/type_builder.h"

namespace dd {

void Taget::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other || !other->compareTag("Arrow")) return;
    TargetsSpawner::instance->SpawnTarget(gameObject());
    ArcheryManager::instance->TargetCheck();
}

DD_REGISTER(Taget) {}

}  // namespace dd
