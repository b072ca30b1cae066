/*
 * Prepares the gameplay scene when it is the only one loaded, and does nothing otherwise. Start
 * works in order: sun, town, choice of spawn point, then the player and camera taken from the hub.
 * Content problems are reported but do not stop it early; only a missing hub, player or spawn
 * point keeps the player from being placed.
 */
#include "archery/game_play_standalone.h"

#include "archery/archery_manager_updated.h"
#include "platform/core/content_error.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/templates.h"

namespace dd {

DD_REGISTER(GamePlayStandalone) {
    t.field("spawnPoint", &GamePlayStandalone::spawnPoint);
    t.field("townTemplate", &GamePlayStandalone::townTemplate);
    t.field("spawnInTown", &GamePlayStandalone::spawnInTown);
    t.field("sun", &GamePlayStandalone::sun);
}

void GamePlayStandalone::Start() {
    if (SceneManager::sceneCount() != 1) return;  // a level added this scene and places the player
    if (sun) sun->setActive(true);
    GameObject* town = townTemplate.empty() ? nullptr : Templates::load(townTemplate);
    // An empty name means no town is wanted and is no error; only a name that fails to load is
    // reported.
    if (!townTemplate.empty() && !town) contentError(*this, "townTemplate", "no template '" + townTemplate + "'");
    Transform* spawn = spawnPoint.get();
    if (town && !spawnInTown.empty()) {
        // A point found in the town wins over spawnPoint, which stays the fallback when the town
        // or the path is missing.
        if (Transform* s = town->transform().find(spawnInTown)) spawn = s;
        else contentError(*this, "spawnInTown", "no '" + spawnInTown + "' in the town");
    }
    Ref<ArcheryManagerUpdated> hub = ArcheryManagerUpdated::Instance;
    if (!spawn) contentError(*this, "spawnPoint", "no spawn point for the player");
    if (!hub || !hub->Player || !spawn) return;
    Transform& p = hub->Player->transform();
    p.setPosition(spawn->position());
    p.setRotation(spawn->rotation());
    // Without this, speed gained before the move would carry the player away from the spawn point.
    if (auto rb = hub->Player->getComponent<Rigidbody>()) rb->setVelocity(Vector3::zero());
    if (hub->MainCamera) hub->MainCamera->transform().setPosition(p.position());
    Physics::syncTransforms();
}

}  // namespace dd
