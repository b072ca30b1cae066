// CarCamera: the chase camera behind the player's car. After every frame's movement it eases
// towards a spot `distance` behind and `height` above the car (behind its direction of travel,
// so it swings round when the car backs up only after a moment) and looks at a point over the
// car a little ahead of it. Switched on, it starts at that spot. Depends on core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class CarCamera : public Behaviour {
    DD_OBJECT(CarCamera, Behaviour)
public:
    Ref<Transform> target;
    /// Metres behind the car.
    float distance = 7.5f;
    /// Metres above its wheels.
    float height = 3.4f;
    /// Height over the car that the camera looks at.
    float lookHeight = 1.1f;
    /// Metres ahead of the car the camera looks, at full speed.
    float lookAhead = 4;
    /// How fast it closes on its spot (per second).
    float positionDamping = 4;
    /// How fast it swings round behind the car (per second).
    float rotationDamping = 3;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void follow(float dt);
    float yaw_ = 0;
    bool placed_ = false;
};

}  // namespace dd
