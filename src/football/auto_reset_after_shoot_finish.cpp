/*
 * Each finished shot queues a delayed task on this object that asks DemoShoot for a reset. A newly
 * prepared turn removes the queued tasks, so a late reset from the previous shot can't interrupt
 * it.
 */
#include "football/auto_reset_after_shoot_finish.h"

#include "football/demo_shoot.h"
#include "football/goal_determine.h"
#include "football/run_after.h"
#include "football/shoot.h"
#include "platform/core/type_builder.h"

namespace dd {

void AutoResetAfterShootFinish::Start() {
    // Replaces any authored _randomNewPos, so a different choice has to be made after Start.
    setRandomNewPos(true);
    finish_ = GoalDetermine::EventFinishShoot.connect([this](bool g, Area a) { OnFinishShoot(g, a); });
    prepared_ = Shoot::EventDidPrepareNewTurn.connect([this] { OnPrepareNewTurn(); });
}

void AutoResetAfterShootFinish::OnDestroy() {
    finish_.disconnect();
    prepared_.disconnect();
}

void AutoResetAfterShootFinish::OnFinishShoot(bool, Area) {
    // The task runs later, so it holds a Ref and tests it instead of relying on this still
    // existing. RandomNewPos is read when the task runs, not when the shot ends.
    Ref<AutoResetAfterShootFinish> self = this;
    RunAfter::runAfter(gameObject(), [self] {
        if (self) DemoShoot::share->Reset(self->RandomNewPos());
    }, resetAfter);
}

void AutoResetAfterShootFinish::OnPrepareNewTurn() { RunAfter::removeTasks(gameObject()); }

DD_REGISTER(AutoResetAfterShootFinish) {
    t.field("resetAfter", &AutoResetAfterShootFinish::resetAfter);
    t.property("RandomNewPos", &AutoResetAfterShootFinish::RandomNewPos, &AutoResetAfterShootFinish::setRandomNewPos);
}

}  // namespace dd
