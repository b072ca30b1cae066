// Rigidbody: puts an object under the physics simulation. Together with the colliders on
// its object and its children it forms one body; dynamic bodies write their pose back to
// the Transform after every step, kinematic ones follow their Transform and push others.
// Depends on platform/core and physics.h.
#pragma once
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace dd {

namespace detail {
struct BodyRec;
}

class Rigidbody final : public Component {
    DD_OBJECT(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    // Authored settings; changes are picked up at the next physics step or query.
    /// kg; values below 1e-7 are treated as 1e-7.
    PhysicsSetting<float> mass = 1.0f;
    /// Linear damping per second: each step keeps 1 - drag × dt of the velocity.
    PhysicsSetting<float> drag = 0.0f;
    PhysicsSetting<float> angularDrag = 0.05f;
    PhysicsSetting<bool> useGravity = true;
    PhysicsSetting<bool> isKinematic = false;
    PhysicsSetting<RigidbodyConstraints> constraints = RigidbodyConstraints::None;
    PhysicsSetting<RigidbodyInterpolation> interpolation = RigidbodyInterpolation::None;
    PhysicsSetting<CollisionDetectionMode> collisionDetectionMode = CollisionDetectionMode::Discrete;
    /// rad/s; faster spins are clamped after every step.
    PhysicsSetting<float> maxAngularVelocity = 7.0f;

    /// m/s in world space.
    Vector3 velocity() const;
    /// Sets the velocity (wakes the body); ignored for kinematic bodies.
    void setVelocity(const Vector3& v);
    /// rad/s in world space.
    Vector3 angularVelocity() const;
    /// Sets the spin (wakes the body; clamped to maxAngularVelocity); ignored for kinematic bodies.
    void setAngularVelocity(const Vector3& w);
    /// The body's position as the simulation sees it (the Transform's between steps).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Centre of mass in world space.
    Vector3 worldCenterOfMass() const;
    bool freezeRotation() const { return hasFlag(constraints.get(), RigidbodyConstraints::FreezeRotation); }
    /// Freezes or frees all three rotation axes.
    void setFreezeRotation(bool on);

    /// Applies a force, acceleration, impulse or velocity change at the centre of mass.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// AddForce with the vector in the body's local frame.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// AddForce at a world point, which also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// Applies a torque (same modes as AddForce).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// AddTorque with the vector in the body's local frame.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Moves the body at the next step: kinematic bodies sweep there (pushing others),
    /// dynamic ones are placed there keeping their velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    /// Puts the body to sleep (velocity zero) until something wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    friend class PhysicsWorld;
    friend struct detail::BodyRec;
    detail::BodyRec* rec_ = nullptr;  // set while the physics world tracks this body
    Vector3 velocity_;                 // kept while the body is out of the simulation
    Vector3 angularVelocity_;
    bool hasMove_ = false;
    bool hasTurn_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
};

}  // namespace dd
