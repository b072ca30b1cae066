/*
 * Turns held keys and on-screen buttons into one car's steering and pedal values each frame. The
 * static queries merge both sources, and Update writes the result into the fields that
 * Car::FixedUpdate reads.
 */
#include "vehicles/car_controls.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"

namespace dd {

DD_REGISTER(CarControls) {
    t.field("car", &CarControls::car);
    t.field("steerSpeed", &CarControls::steerSpeed);
    t.field("returnSpeed", &CarControls::returnSpeed);
}

float CarControls::heldSteering() {
    const bool left = VirtualInput::getButton("SteerLeft") || Input::getKey("a") || Input::getKey("left");
    const bool right = VirtualInput::getButton("SteerRight") || Input::getKey("d") || Input::getKey("right");
    // Both sides held cancel to 0, which Update treats as let go.
    return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

bool CarControls::heldThrottle() {
    return VirtualInput::getButton("Accelerate") || Input::getKey("w") || Input::getKey("up");
}

bool CarControls::heldBrake() {
    return VirtualInput::getButton("Brake") || Input::getKey("s") || Input::getKey("down") || Input::getKey("space");
}

void CarControls::Update() {
    Car* c = car.get();
    if (!c) return;
    if (!c->driving) {
        // GetIn does not reset these, so clearing them here keeps old input out of the next drive.
        c->steer = c->throttle = c->brake = 0;
        return;
    }
    const float want = heldSteering();
    const float dt = Time::deltaTime();
    // Steering against the present lock unwinds at returnSpeed: at steer 0.5 with left held, the
    // product is -0.5.
    const float rate = (want == 0 || want * c->steer < 0) ? returnSpeed : steerSpeed;
    c->steer = mathf::moveTowards(c->steer, want, rate * dt);
    c->throttle = heldThrottle() ? 1.0f : 0.0f;
    c->brake = heldBrake() ? 1.0f : 0.0f;
}

}  // namespace dd
