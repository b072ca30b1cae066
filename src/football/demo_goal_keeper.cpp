/*
 * Passes one flag, forceGKAtInit, to both the flight panel and the view switch, so keeper control
 * and camera view start out matching.
 */
#include "football/demo_goal_keeper.h"

#include "football/gk_horizontal_fly_debug.h"
#include "football/switch_camera.h"
#include "platform/core/type_builder.h"

namespace dd {

void DemoGoalKeeper::setUpScene() {
    GKHorizontalFlyDebug::share->OnToggle_BeGoalKeeper(forceGKAtInit);
    SwitchCamera::share->OnToggle_BeGoalKeeper(forceGKAtInit);
}

DD_REGISTER(DemoGoalKeeper) { t.field("forceGKAtInit", &DemoGoalKeeper::forceGKAtInit); }

}  // namespace dd
