/*
 * Caches the clone's transform in Awake and refreshes both sideways reaches on each physics step
 * or direct measure() call, so readers in between see the last measured values.
 */
#include "football/goal_keeper_clone.h"

#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

void GoalKeeperClone::Awake() {
    share = this;
    cacheTrans = &transform();
}

void GoalKeeperClone::FixedUpdate() { measure(); }

// Only x counts and the gaps are absolute: a clone at x = 2 with _pointLeft at 1.2 gives
// nearDistanceLeft 0.8. Both points must be assigned first.
void GoalKeeperClone::measure() {
    const float x = cacheTrans->position().x;
    nearDistanceLeft = std::fabs(_pointLeft->position().x - x);
    nearDistanceRight = std::fabs(_pointRight->position().x - x);
}

DD_REGISTER(GoalKeeperClone) {
    t.staticField("share", &GoalKeeperClone::share, true);
    t.field("cacheTrans", &GoalKeeperClone::cacheTrans);
    t.field("_pointLeft", &GoalKeeperClone::_pointLeft);
    t.field("_pointRight", &GoalKeeperClone::_pointRight);
    t.field("nearDistanceLeft", &GoalKeeperClone::nearDistanceLeft, false);
    t.field("nearDistanceRight", &GoalKeeperClone::nearDistanceRight, false);
    t.op("measure", &GoalKeeperClone::measure);
}

}  // namespace dd
