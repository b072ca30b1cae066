/*
 * Additive mode keeps the scene that started this component loaded while "GamePlay" joins it.
 */
#include "flow/scene_loader.h"

#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"

namespace dd {

void FlowSceneLoader::Start() { SceneManager::loadScene("GamePlay", LoadSceneMode::Additive); }

DD_REGISTER_AS(FlowSceneLoader, "SceneLoader") {}

}  // namespace dd
