/*
 * Eases the camera towards currentview after each frame's updates; other code steers it by
 * changing the two public fields.
 */
#include "flow/camera_move.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

void cameraMove::LateUpdate() {
    const float t = Time::deltaTime() * trasitionSpeed;
    Transform& me = transform();
    const Transform& to = *currentview;
    // Starting from the current position gives a slowing glide: speed 1 and a 0.02 s frame cover
    // 2% of what remains.
    me.setPosition(Vector3::lerp(me.position(), to.position(), t));
    const Vector3 a = me.eulerAngles(), b = to.eulerAngles();
    me.setEulerAngles(Vector3{mathf::lerpAngle(a.x, b.x, t), mathf::lerpAngle(a.y, b.y, t), mathf::lerpAngle(a.z, b.z, t)});
}

DD_REGISTER(cameraMove) {
    t.field("trasitionSpeed", &cameraMove::trasitionSpeed);
    t.field("currentview", &cameraMove::currentview);
}

}  // namespace dd
