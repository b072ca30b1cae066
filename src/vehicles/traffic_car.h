// TrafficCar: one car of the town's traffic. It keeps to the right-hand lane of the street
// grid its spawner describes, at cruising speed, and at each junction goes straight on or turns
// (never out of the grid); one car at a time crosses a junction, the others wait at its edge.
// It slows and stops for whatever stands in its lane ahead — the player on foot, the player's
// car, another car — and drives on once the lane is clear. Moved as a kinematic body, so the
// player's car crashes into it. Depends on core, physics.
#pragma once
#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace dd {

class TrafficSpawner;

class TrafficCar : public Behaviour {
    DD_OBJECT(TrafficCar, Behaviour)
public:
    /// m/s on a clear road.
    float cruiseSpeed = 8;
    /// Metres of clear lane it keeps in front of it when stopped.
    float gap = 3.5f;

    /// m/s now.
    float speed() const { return speed_; }
    /// Whether something stands in its lane ahead.
    bool blocked() const { return blocked_; }
    /// Whether it waits for another car to clear the junction ahead.
    bool waiting() const { return waiting_; }
    /// The unit direction it drives in.
    Vector3 heading() const;

    /// Puts the car on the street grid: on the lane of the street through `onStreet` (an x
    /// street when heading along ±z), travelling `dir` (0 +z, 1 +x, 2 -z, 3 -x) at `along`.
    void place(TrafficSpawner& spawner, int dir, float onStreet, float along);

    void FixedUpdate() override;

private:
    struct Leg {
        // A straight run to the junction, then a quarter-circle (or straight) across it.
        Vector3 to, junction;
        bool turning = false;
        Vector3 control, exit;
        int nextDir = 0;
    };
    void planNextLeg();
    Vector3 pointOnTurn(float t) const;
    /// Whether it is crossing, or has only just crossed, that junction.
    bool holds(const Vector3& junction) const;
    /// Whether another car holds the junction it drives to.
    bool junctionTaken() const;
    enum class Blocker { Nothing, Player, Car };
    /// Metres of clear lane in front of its bumper (capped at the look-ahead) and what stands
    /// at the end of it.
    float freeDistance(const Vector3& pos, const Vector3& dir, Blocker& by) const;

    Ref<TrafficSpawner> spawner_;
    Ref<Rigidbody> body_;
    Leg leg_;
    int dir_ = 0;
    float street_ = 0;    // the street's coordinate across its direction
    float junction_ = 0;  // the coordinate along it of the next junction
    float turnT_ = -1;    // < 0 on the straight, else how far across the junction (0..1)
    float turnLength_ = 1;
    float speed_ = 0;
    Vector3 lastJunction_;
    bool waiting_ = false;  // at a junction another car holds
    bool blocked_ = false;
};

}  // namespace dd
