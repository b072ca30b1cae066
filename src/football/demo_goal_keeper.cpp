/*
 * Awake seeds the auto-shoot switch from forceGKAtInit and subscribes to the turn event; once the
 * first frame ends, startUp passes the same flag to the flight panel and the view switch.
 */
#include "football/demo_goal_keeper.h"

#include "football/gk_horizontal_fly_debug.h"
#include "football/run_after.h"
#include "football/shoot_ai.h"
#include "football/switch_camera.h"
#include "platform/core/type_builder.h"

namespace dd {

void DemoGoalKeeper::Awake() {
    _autoShoot = forceGKAtInit;
    turn_ = Shoot::EventDidPrepareNewTurn.connect([this] { OnNewTurn(); });
}

void DemoGoalKeeper::OnDestroy() { turn_.disconnect(); }

void DemoGoalKeeper::Start() { StartCoroutine(startUp()); }

Co DemoGoalKeeper::startUp() {
    co_await EndOfFrame{};
    GKHorizontalFlyDebug::share->OnToggle_BeGoalKeeper(forceGKAtInit);
    SwitchCamera::share->OnToggle_BeGoalKeeper(forceGKAtInit);
}

void DemoGoalKeeper::OnNewTurn() {
    // The switch is read only when a turn begins, so turning it off later does not stop a shot
    // already queued.
    if (!_autoShoot) return;
    RunAfter::runAfter(gameObject(), [] {
        // The shooter is looked up when the delay ends, and without one no shot happens.
        if (ShootAI* ai = ShootAI::shareAI.get()) ai->shoot();
    }, shootAfter);
}

DD_REGISTER(DemoGoalKeeper) {
    t.field("_autoShoot", &DemoGoalKeeper::_autoShoot);
    t.field("shootAfter", &DemoGoalKeeper::shootAfter);
    t.field("forceGKAtInit", &DemoGoalKeeper::forceGKAtInit);
    t.property("AutoShoot", &DemoGoalKeeper::AutoShoot, &DemoGoalKeeper::setAutoShoot);
    t.op("OnNewTurn", &DemoGoalKeeper::OnNewTurn);
    t.op("OnToggle_AutoShoot", &DemoGoalKeeper::setAutoShoot);
}

}  // namespace dd
