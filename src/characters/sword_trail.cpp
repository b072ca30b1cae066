/*
 * Switches a trail on and off by the blade's speed, measured in the fighter's local space from one
 * LateUpdate to the next. OnEnable finds the trail and the body and forgets the previous position,
 * so the first update only records a starting point.
 */
#include "characters/sword_trail.h"

#include "characters/humanoid.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(SwordTrail) {
    t.field("minSpeed", &SwordTrail::minSpeed);
    t.field("swinging", &SwordTrail::swinging, false);
}

void SwordTrail::OnEnable() {
    trail_ = getComponent<TrailRenderer>();
    Ref<Humanoid> fighter = getComponentInParent<Humanoid>();
    body_ = fighter ? Ref<Transform>(fighter->transform()) : Ref<Transform>();
    known_ = false;
    swinging = false;
    if (trail_) {
        trail_->emitting = false;
        trail_->Clear();
    }
}

void SwordTrail::LateUpdate() {
    if (!trail_ || !body_) return;
    const float dt = Time::deltaTime();
    const Vector3 here = body_->inverseTransformPoint(transform().position());
    if (known_ && dt > 0) {
        // With minSpeed 3 and a frame of 0.02 s, the blade must move more than 0.06 local units to
        // count as swinging.
        swinging = (here - last_).magnitude() / dt > minSpeed;
        // A fresh swing starts its own ribbon rather than joining the last one's tail.
        if (swinging && !trail_->emitting) trail_->Clear();
        trail_->emitting = swinging;
    }
    // While time stands still the old position is kept, so the next timed frame measures from the
    // last timed one.
    if (dt > 0 || !known_) last_ = here;
    known_ = true;
}

}  // namespace dd
