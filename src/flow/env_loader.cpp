/*
 * Loads the gameplay scene additively, so the environment scene stays loaded beside it.
 */
#include "flow/env_loader.h"

#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"

namespace dd {

void EnvLoader::Start() { SceneManager::loadScene("GamePlayFamily", LoadSceneMode::Additive); }

DD_REGISTER(EnvLoader) {}

}  // namespace dd
