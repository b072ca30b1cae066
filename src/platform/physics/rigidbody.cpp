/*
 * Turns the Rigidbody interface into calls on a Bullet body, and holds values back while no such
 * body is in the simulation. Writes that need the body go through bodyForWrite, which may first
 * ask the current world to sync; reads use live and never trigger a sync. Velocities and poses
 * therefore have two sources: the live Bullet body, or else the stored velocities and the
 * Transform. Kinematic bodies ignore velocities, forces and torques. MovePosition and MoveRotation
 * only leave a request in the members and bump the edit counter, so that a later sync picks it up.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics_internal.h"

namespace dd {

using namespace detail;

DD_REGISTER(Rigidbody) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("constraints", &Rigidbody::constraints);
    t.field("interpolation", &Rigidbody::interpolation);
    t.field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    t.field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    t.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
    t.property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
    // Pose is exposed without setters; scripted moves go through MovePosition and MoveRotation
    // below.
    t.property("position", &Rigidbody::position, nullptr);
    t.property("rotation", &Rigidbody::rotation, nullptr);
    t.property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::setFreezeRotation);
    t.op("AddForce", static_cast<void (Rigidbody::*)(const Vector3&, ForceMode)>(&Rigidbody::AddForce));
    t.op("AddTorque", &Rigidbody::AddTorque);
    t.op("AddRelativeForce", &Rigidbody::AddRelativeForce);
    t.op("AddRelativeTorque", &Rigidbody::AddRelativeTorque);
    t.op("AddForceAtPosition", &Rigidbody::AddForceAtPosition);
    t.op("MovePosition", &Rigidbody::MovePosition);
    t.op("MoveRotation", &Rigidbody::MoveRotation);
    t.op("Sleep", &Rigidbody::Sleep);
    t.op("WakeUp", &Rigidbody::WakeUp);
    t.op("IsSleeping", &Rigidbody::IsSleeping);
}

namespace {

// The live Bullet body of rb, or null while it is out of the simulation.
btRigidBody* live(const BodyRec* r) { return r && r->inWorld ? r->body.get() : nullptr; }

// Gives 1 for a free axis and 0 for a frozen one, for multiplying component by component. With
// only FreezePositionY set, a velocity of (3, 5, 1) becomes (3, 0, 1).
btVector3 linearMask(RigidbodyConstraints c) {
    return {hasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 angularMask(RigidbodyConstraints c) {
    return {hasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            hasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace

Rigidbody::Rigidbody() {
    // Without a current world the body is not tracked from here, rec_ stays null, and the
    // accessors fall back to the stored values.
    if (auto* p = PhysicsWorld::current()) p->track(*this);
}

Rigidbody::~Rigidbody() = default;

// A body created this frame joins the simulation on first use, so that forces and
// velocities given right after creation are not lost.
static btRigidBody* bodyForWrite(Rigidbody& rb, BodyRec*& rec) {
    // Objects inactive in the hierarchy are not synced in, so their callers get null and must cope
    // with it.
    if (!live(rec) && rb.gameObject().activeInHierarchy())
        if (auto* p = PhysicsWorld::current()) p->syncTransforms();
    // rec refers to the caller's own rec_, so this second look sees whatever record the sync left
    // there.
    return live(rec);
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = live(rec_)) return fromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
    if (isKinematic) return;
    // Frozen axes are removed before the value goes either way, so the stored velocity obeys the
    // constraints as well.
    const Vector3 masked = fromBt(toBt(v) * linearMask(constraints));
    if (btRigidBody* b = bodyForWrite(*this, rec_)) {
        b->setLinearVelocity(toBt(masked));
        // Bullet does not integrate a sleeping body, so a real velocity must wake it. Writing zero
        // leaves a sleeping body asleep.
        if (masked != Vector3::zero()) b->activate(true);
    } else {
        velocity_ = masked;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = live(rec_)) return fromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (isKinematic) return;
    Vector3 masked = fromBt(toBt(w) * angularMask(constraints));
    // Scales the whole vector, so the spin axis is kept: with a limit of 7, (6, 8, 0) has length
    // 10 and becomes (4.2, 5.6, 0). A negative limit turns clamping off. Masking comes first, so
    // frozen axes do not count towards the length.
    if (maxAngularVelocity >= 0 && masked.magnitude() > maxAngularVelocity)
        masked = masked.normalized() * maxAngularVelocity;
    if (btRigidBody* b = bodyForWrite(*this, rec_)) {
        b->setAngularVelocity(toBt(masked));
        if (masked != Vector3::zero()) b->activate(true);
    } else {
        angularVelocity_ = masked;
    }
}

Vector3 Rigidbody::position() const {
    if (btRigidBody* b = live(rec_)) {
        const btTransform& t = b->getWorldTransform();
        // Bullet places a body's origin at its centre of mass, while callers expect the object's
        // pivot. The offset com is in the object's frame, so it is turned into world axes before
        // being subtracted.
        return fromBt(t.getOrigin()) - fromBt(t.getRotation()) * rec_->com;
    }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (btRigidBody* b = live(rec_)) return fromBt(b->getWorldTransform().getRotation());
    return transform().rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = live(rec_)) return fromBt(b->getWorldTransform().getOrigin());
    return transform().position();
}

void Rigidbody::setFreezeRotation(bool on) {
    const int rot = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    const int c = static_cast<int>(constraints.get());
    // Only the rotation bits change; frozen position axes stay as they were.
    constraints = static_cast<RigidbodyConstraints>(on ? (c | rot) : (c & ~rot));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* b = bodyForWrite(*this, rec_);
    if (!b) return;
    const btVector3 f = toBt(force);
    // Mass is recovered from Bullet's inverse mass. An inverse of 0 means immovable, and m = 0
    // then makes the mass-free modes add nothing instead of dividing by zero.
    const btScalar m = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * m); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        // Multiplying by the mass cancels Bullet's division by it: for 2 kg and a change of 3 m/s
        // the impulse is 6, and 6 / 2 gives 3 m/s again.
        case ForceMode::VelocityChange: b->applyCentralImpulse(f * m); break;
    }
    // A force on a sleeping body would have no effect, as Bullet skips it in the step.
    b->activate(true);
}

// rotation() works before the body has joined the simulation, since it then reads the Transform.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* b = bodyForWrite(*this, rec_);
    if (!b) return;
    const btVector3 f = toBt(force);
    // The lever arm runs from the centre of mass, not the pivot, in world axes. A force (5, 0, 0)
    // applied 2 m above the centre has the arm (0, 2, 0) and gives the torque (0, 0, -10).
    const btVector3 rel = toBt(position) - b->getWorldTransform().getOrigin();
    const btScalar m = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * m, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(f * m, rel); break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* b = bodyForWrite(*this, rec_);
    if (!b) return;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        // The mass-free modes change the spin directly, as the game expects.
        case ForceMode::Acceleration:
            // One step's worth of spin is added at once, bypassing the inertia: 10 rad/s² with a
            // 0.02 s step adds 0.2 rad/s. The angular factor is applied by hand because
            // setAngularVelocity does not apply it, and frozen axes would otherwise start to turn.
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor() * Time::fixedDeltaTime());
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

// Needs no live body. A second call before the request is used replaces the first target.
void Rigidbody::MovePosition(const Vector3& p) {
    hasMove_ = true;
    movePosition_ = p;
    ++detail::physicsEdits;  // the next sync must look at this body
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    hasTurn_ = true;
    // Normalised so that the stored target is a pure rotation even if the caller's quaternion has
    // drifted from unit length.
    moveRotation_ = q.normalized();
    ++detail::physicsEdits;
}

void Rigidbody::Sleep() {
    btRigidBody* b = bodyForWrite(*this, rec_);
    if (!b || isKinematic) return;
    // Velocities are cleared before the state changes, or the body would resume its old motion on
    // waking.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = bodyForWrite(*this, rec_)) b->activate(true);
}

// A body outside the simulation reports false, and asking does not bring it in.
bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = live(rec_);
    return b && !b->isActive();
}

}  // namespace dd
