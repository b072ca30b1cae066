#include "archery/game_play_standalone.h"

#include "archery/archery_manager_updated.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/templates.h"

namespace dd {

DD_REGISTER(GamePlayStandalone) {
    t.field("spawnPoint", &GamePlayStandalone::spawnPoint);
    t.field("townTemplate", &GamePlayStandalone::townTemplate);
}

void GamePlayStandalone::Start() {
    if (SceneManager::sceneCount() != 1) return;  // a level added this scene and places the player
    if (!townTemplate.empty()) Templates::load(townTemplate);
    Ref<ArcheryManagerUpdated> hub = ArcheryManagerUpdated::Instance;
    if (!hub || !hub->Player || !spawnPoint) return;
    Transform& p = hub->Player->transform();
    p.setPosition(spawnPoint->position());
    p.setRotation(spawnPoint->rotation());
    if (auto rb = hub->Player->getComponent<Rigidbody>()) rb->setVelocity(Vector3::zero());
    if (hub->MainCamera) hub->MainCamera->transform().setPosition(p.position());
    Physics::syncTransforms();
}

}  // namespace dd
