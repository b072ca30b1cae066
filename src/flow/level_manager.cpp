/*
 * Keeps a list of level objects, rebuilt on request from the direct children of Levels.
 */
#include "flow/level_manager.h"

#include "platform/core/type_builder.h"

namespace dd {

Ref<LevelManager> LevelManager::instance;

LevelManager::LevelManager() {
    // Later managers leave a living instance in place.
    if (!instance) instance = Ref<LevelManager>(this);
}

void LevelManager::Init() { GetLevels(); }

void LevelManager::GetLevels() {
    List<Ref<GameObject>> out;
    for (Transform* c : Levels->transform().children()) out.push_back(Ref<GameObject>(c->gameObject()));
    // Replaces the whole list, so repeated calls add no duplicates.
    Level = std::move(out);
}

DD_REGISTER(LevelManager) {
    t.staticProperty<Ref<LevelManager>>("instance", [] { return LevelManager::instance; }, nullptr);
    t.field("Levels", &LevelManager::Levels);
    t.field("Level", &LevelManager::Level);
    t.op("Init", &LevelManager::Init);
    t.op("GetLevels", &LevelManager::GetLevels);
}

}  // namespace dd
