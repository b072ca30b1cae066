/*
 * Turns its object toward the camera that the game manager reports at Start; without a manager an
 * authored Target stays.
 */
#include "story/look_at_player.h"

#include "platform/core/type_builder.h"
#include "story/game_manager_link.h"

namespace dd {

DD_REGISTER(LookAtPlayer) { t.field("Target", &LookAtPlayer::Target); }

void LookAtPlayer::Start() {
    if (GameManagerLink* gm = GameManagerLink::live()) Target = gm->PlayerCamera();
}

void LookAtPlayer::Update() {
    if (Target) transform().lookAt(Target->transform());
}

}  // namespace dd
