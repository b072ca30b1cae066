/*
 * Awake subscribes to the turn event, startUp hands keeper and shooter to the computer at the
 * frame's end, and OnNewTurn queues the delayed shot.
 */
#include "football/demo_shoot_ai.h"

#include "football/goal_keeper_horizontal_fly.h"
#include "football/run_after.h"
#include "football/shoot_ai.h"
#include "football/switch_camera.h"
#include "platform/core/type_builder.h"

namespace dd {

void DemoShootAI::Awake() {
    _autoShoot = forceShootByAI;
    turn_ = Shoot::EventDidPrepareNewTurn.connect([this] { OnNewTurn(); });
}

void DemoShootAI::OnDestroy() { turn_.disconnect(); }

void DemoShootAI::Start() { StartCoroutine(startUp()); }

Co DemoShootAI::startUp() {
    co_await EndOfFrame{};
    GoalKeeperHorizontalFly::share->setIsAIControl(true);
    ShootAI::shareAI->willBeShootByUser = false;
    SwitchCamera::share->OnToggle_BeGoalKeeper(false);
}

void DemoShootAI::OnNewTurn() {
    // Runs before the switch test, so a new turn drops a pending shot even with auto-shoot off.
    // With shootAfter at 1.5, turns prepared at 0 s and 1 s give a single shot, at 2.5 s.
    RunAfter::removeTasks(gameObject());
    if (!_autoShoot) return;
    RunAfter::runAfter(gameObject(), [] {
        if (ShootAI* ai = ShootAI::shareAI.get()) ai->shoot();
    }, shootAfter);
}

DD_REGISTER(DemoShootAI) {
    t.field("_autoShoot", &DemoShootAI::_autoShoot);
    t.field("forceShootByAI", &DemoShootAI::forceShootByAI);
    t.field("shootAfter", &DemoShootAI::shootAfter);
    t.property("AutoShoot", &DemoShootAI::AutoShoot, &DemoShootAI::setAutoShoot);
    t.op("OnNewTurn", &DemoShootAI::OnNewTurn);
    t.op("OnToggle_AutoShoot", &DemoShootAI::setAutoShoot);
}

}  // namespace dd
