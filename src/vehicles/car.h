// Car: the player's drivable car. An arcade model over a rigid body: the throttle speeds it up
// along its nose, the brake slows it and then backs it up, the steering turns it by its speed
// over its wheel base (a standing car does not turn), and whatever stops it in the world slows
// the model too. A hit at or above `crashSpeed` (measured across the surface it meets, so a
// scrape along a wall is only a knock) is a crash: the car stops dead and `OnCrash` runs. Its inputs come from CarControls; GetIn / GetOut hide and return the driver.
// The object carries a Rigidbody and a collider. Depends on core, physics.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace dd {

class Car : public Behaviour {
    DD_OBJECT(Car, Behaviour)
public:
    /// m/s forward at full throttle.
    float maxSpeed = 15;
    /// m/s backwards at most.
    float reverseSpeed = 5;
    /// m/s² at full throttle from standstill (less as the car nears its top speed).
    float acceleration = 5;
    /// m/s² under full brake.
    float brakeDeceleration = 12;
    /// m/s² lost rolling with neither pedal pressed.
    float coastDeceleration = 1.5f;
    /// Degrees the front wheels turn at full lock.
    float steerAngle = 32;
    /// Metres between the axles.
    float wheelBase = 2.7f;
    /// m/s of impact (towards what it hits) that counts as a crash.
    float crashSpeed = 6;
    /// Who drives it: hidden while driving, back at exitPoint after GetOut.
    Ref<GameObject> driver;
    Ref<Transform> exitPoint;
    EventList<> OnCrash;
    EventList<> OnGetIn;
    EventList<> OnGetOut;

    /// This frame's pedals (0..1) and steering (-1 left .. 1 right).
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    /// Whether it answers its controls.
    bool driving = false;
    /// Crashes so far.
    int crashes = 0;

    /// Signed forward speed in m/s (negative backing up).
    float speed() const { return speed_; }

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    /// The driver gets in (hidden, riding at the wheel) and the car takes its controls.
    void GetIn();
    /// The car stops and the driver gets out at exitPoint.
    void GetOut();
    /// Stops dead where it is.
    void Stop();

private:
    Ref<Rigidbody> body_;
    Ref<Transform> driverParent_;
    float speed_ = 0;
};

}  // namespace dd
