/*
 * Fixes the scene's roles once at start-up and keeps at most one AI shot pending per turn.
 */
#include "football/demo_shoot_ai.h"

#include "football/goal_keeper_horizontal_fly.h"
#include "football/run_after.h"
#include "football/shoot_ai.h"
#include "football/switch_camera.h"
#include "platform/core/type_builder.h"

namespace dd {

void DemoShootAI::setUpScene() {
    GoalKeeperHorizontalFly::share->setIsAIControl(true);
    ShootAI::shareAI->willBeShootByUser = false;
    SwitchCamera::share->OnToggle_BeGoalKeeper(false);
}

void DemoShootAI::OnNewTurn() {
    // Must precede the base call, which files the new shot under this same object.
    RunAfter::removeTasks(gameObject());
    DemoAutoShot::OnNewTurn();
}

DD_REGISTER(DemoShootAI) { t.field("forceShootByAI", &DemoShootAI::forceShootByAI); }

}  // namespace dd
