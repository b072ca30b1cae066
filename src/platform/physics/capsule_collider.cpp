/*
 * Registers the capsule's four authored fields and copies them unchanged into the neutral shape
 * record; a height below twice the radius is passed on as it is.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(CapsuleCollider) {
    t.field("center", &CapsuleCollider::center);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}

Collider::Shape CapsuleCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace dd
