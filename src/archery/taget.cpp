/*
 * Moves a struck target and reports the hit, and keeps the list of targets switched on. Both the
 * spawner and the manager must be live when an arrow lands, since the handler uses their instances
 * directly.
 */
#include "archery/taget.h"

#include "archery/archery_manager.h"
#include "archery/targets_spawner.h"
#include "platform/core/type_builder.h"

namespace dd {

namespace {
// Holds non-owning pointers, added in OnEnable and removed in OnDisable.
std::vector<Taget*> gLive;
}

const std::vector<Taget*>& Taget::live() { return gLive; }

void Taget::OnEnable() { gLive.push_back(this); }

void Taget::OnDisable() { std::erase(gLive, this); }

void Taget::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    if (!other || !other->compareTag("Arrow")) return;
    TargetsSpawner::instance->SpawnTarget(gameObject());
    ArcheryManager::instance->TargetCheck();
}

DD_REGISTER(Taget) {}

}  // namespace dd
