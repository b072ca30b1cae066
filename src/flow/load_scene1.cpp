/*
 * Exposes a single operation that passes the given scene name straight to the scene manager.
 */
#include "flow/load_scene1.h"

#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"

namespace dd {

void LoadScene1::LoadSceneName(std::string sceneName) { SceneManager::loadScene(sceneName); }

DD_REGISTER(LoadScene1) { t.op("LoadSceneName", &LoadScene1::LoadSceneName); }

}  // namespace dd
