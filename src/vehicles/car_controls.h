// CarControls: the driving controls on the family interface. Each frame it gives its car the
// steering, throttle and brake held on the on-screen pedals and arrows (virtual buttons
// "SteerLeft", "SteerRight", "Accelerate", "Brake") or on the keyboard (A / D or the arrows to
// steer, W or up to accelerate, S, down or space to brake). The steering eases towards full
// lock while held and back to straight when let go, so a tap nudges rather than jerks.
// Depends on core, input, the car.
#pragma once
#include "platform/core/game_object.h"
#include "vehicles/car.h"

namespace dd {

class CarControls : public Behaviour {
    DD_OBJECT(CarControls, Behaviour)
public:
    Ref<Car> car;
    /// Full lock per second while a steering arrow is held.
    float steerSpeed = 2.5f;
    /// Back to straight per second once let go.
    float returnSpeed = 4;

    void Update() override;
    /// What the controls hold now: -1 left .. 1 right, and the two pedals.
    static float heldSteering();
    static bool heldThrottle();
    static bool heldBrake();
};

}  // namespace dd
