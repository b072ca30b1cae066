/*
 * Aims the object at Target every frame; at Start an existing GameManager replaces the authored
 * Target with its PlayerCamera.
 */
#include "story/look_at_player.h"

#include "platform/core/type_builder.h"
#include "story/game_manager.h"

namespace dd {

DD_REGISTER(LookAtPlayer) { t.field("Target", &LookAtPlayer::Target); }

void LookAtPlayer::Start() {
    if (GameManager* gm = GameManager::instance().get()) Target = gm->PlayerCamera;
}

void LookAtPlayer::Update() {
    if (Target) transform().lookAt(Target->transform());
}

}  // namespace dd
