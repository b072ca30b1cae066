/*
 * A kick records the ball's position and arms the trail; LateUpdate then waits for the ball to get
 * far enough away before it starts emitting. A new turn disarms and clears the trail, and Awake
 * runs that same step so that the trail starts switched off.
 */
#include "football/ball_trail.h"

#include "football/shoot.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(BallTrail) {
    t.field("_trail", &BallTrail::_trail);
    t.field("startDistance", &BallTrail::startDistance);
    t.property("armed", [](BallTrail& b) { return b.armed(); }, nullptr);
}

void BallTrail::Awake() {
    if (!_trail) _trail = getComponent<TrailRenderer>();
    shoot_ = Shoot::EventShoot.connect([this] { OnShoot(); });
    turn_ = Shoot::EventDidPrepareNewTurn.connect([this] { OnNewTurn(); });
    OnNewTurn();
}

void BallTrail::OnDestroy() {
    shoot_.disconnect();
    turn_.disconnect();
}

void BallTrail::OnShoot() {
    kickAt_ = transform().position();
    armed_ = true;
}

void BallTrail::OnNewTurn() {
    armed_ = false;
    if (TrailRenderer* t = _trail.get()) {
        t->emitting = false;
        t->Clear();
    }
}

void BallTrail::LateUpdate() {
    if (!armed_) return;
    if (Vector3::distance(transform().position(), kickAt_) < startDistance) return;
    // Disarming makes the start happen once per kick; the trail then keeps emitting until the next
    // turn.
    armed_ = false;
    if (TrailRenderer* t = _trail.get()) {
        // Drops points left from before, so the new trail begins at the ball's present position.
        t->Clear();
        t->emitting = true;
    }
}

}  // namespace dd
