/*
 * Loads a scene by name, with Open registered so that it can be called by name.
 */
#include "football/football_navigation.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"

namespace dd {

void FootballNavigation::Open(const std::string& scene) {
    // The time scale is global and would otherwise carry over.
    Time::setTimeScale(1);
    SceneManager::loadScene(scene);
}

DD_REGISTER(FootballNavigation) { t.op("Open", &FootballNavigation::Open); }

}  // namespace dd
