/*
 * Rotates its object part of the way towards the target in LateUpdate, after the frame's Update
 * calls have moved things.
 */
#include "football/smooth_look_at.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

void SmoothLookAt::LateUpdate() {
    Transform* t = target.get();
    if (!t || !smooth) return;
    Transform& self = transform();
    const Vector3 dir = t->position() - self.position();
    if (dir.sqrMagnitude() < 1e-8f) return;  // the camera sits on the target: no direction to face
    const Quaternion want = Quaternion::lookRotation(dir);
    // Each frame covers a share of the remaining angle: damping 6 at 1/60 s turns a tenth of it,
    // so the motion slows as it closes in.
    self.setRotation(Quaternion::slerp(self.rotation(), want, Time::deltaTime() * damping));
}

DD_REGISTER(SmoothLookAt) {
    t.field("target", &SmoothLookAt::target);
    t.field("damping", &SmoothLookAt::damping);
    t.field("smooth", &SmoothLookAt::smooth);
}

}  // namespace dd
