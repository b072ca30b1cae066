/*
 * Registers the surface material and the base collider's fields, and ties colliders to the running
 * world's physics: the constructor hands each one to the current PhysicsWorld, and bounds are
 * asked back from there.
 */
#include "platform/physics/collider.h"

#include "platform/core/type_builder.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace dd {

DD_REGISTER_AS(PhysicMaterial, "PhysicMaterial") {
    t.field("dynamicFriction", &PhysicMaterial::dynamicFriction);
    t.field("staticFriction", &PhysicMaterial::staticFriction);
    t.field("bounciness", &PhysicMaterial::bounciness);
    t.field("frictionCombine", &PhysicMaterial::frictionCombine);
    t.field("bounceCombine", &PhysicMaterial::bounceCombine);
}

DD_REGISTER(Collider) {
    t.field("enabled", &Collider::enabled);
    t.field("isTrigger", &Collider::isTrigger);
    t.field("material", &Collider::material);
    // No setter: the body is searched for on each read and not stored, so a change of parent shows
    // at once.
    t.property("attachedRigidbody", [](Collider& c) { return c.attachedRigidbody(); }, nullptr);
}

Collider::Collider() {
    // The derived part does not exist yet, so track() must not call shape(), which is still pure
    // virtual at this point.
    if (auto* p = PhysicsWorld::current()) p->track(*this);
}

Collider::~Collider() = default;

Ref<Rigidbody> Collider::attachedRigidbody() const { return getComponentInParent<Rigidbody>(); }

Bounds Collider::bounds() const {
    Bounds b;
    if (auto* p = PhysicsWorld::current(); p && p->colliderBounds(*this, b)) return b;
    return Bounds{transform().position(), Vector3::zero()};
}

}  // namespace dd
