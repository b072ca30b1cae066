/*
 * Trails a target transform once per frame. Heading and position ease separately: the smoothed yaw
 * fixes the spot behind the car, then the position closes on that spot. Enabling clears the placed
 * flag, so the next follow with a target jumps there.
 */
#include "vehicles/car_camera.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(CarCamera) {
    t.field("target", &CarCamera::target);
    t.field("distance", &CarCamera::distance);
    t.field("height", &CarCamera::height);
    t.field("lookHeight", &CarCamera::lookHeight);
    t.field("lookAhead", &CarCamera::lookAhead);
    t.field("positionDamping", &CarCamera::positionDamping);
    t.field("rotationDamping", &CarCamera::rotationDamping);
}

void CarCamera::OnEnable() { placed_ = false; }

void CarCamera::LateUpdate() { follow(Time::deltaTime()); }

void CarCamera::follow(float dt) {
    Transform* car = target.get();
    if (!car) return;
    const Vector3 fwd = car->forward();
    const float carYaw = std::atan2(fwd.x, fwd.z) * mathf::Rad2Deg;
    if (!placed_) {
        yaw_ = carYaw;
        // With so large a dt and positive dampings both exponentials vanish and each easing factor
        // is 1; at 60 frames a second a positionDamping of 4 gives about 0.064.
        dt = 1e6f;  // straight to the spot
        placed_ = true;
    }
    // Exponential easing holds its shape at any frame rate.
    yaw_ = mathf::lerpAngle(yaw_, carYaw, 1.0f - std::exp(-rotationDamping * dt));
    const Vector3 back = Quaternion::euler(0, yaw_, 0) * Vector3::back();
    const Vector3 spot = car->position() + back * distance + Vector3::up() * height;
    Transform& self = transform();
    self.setPosition(Vector3::lerp(self.position(), spot, 1.0f - std::exp(-positionDamping * dt)));
    const Vector3 look = car->position() + Vector3::up() * lookHeight + fwd * lookAhead;
    const Vector3 dir = look - self.position();
    // A near-zero direction defines no rotation, so the camera keeps its last one.
    if (dir.sqrMagnitude() > 1e-6f) self.setRotation(Quaternion::lookRotation(dir));
}

}  // namespace dd
