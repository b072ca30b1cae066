/*
 * Registers the ball's centre and radius as fields and copies both, unscaled, into the Shape it
 * returns.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(SphereCollider) {
    t.field("center", &SphereCollider::center);
    t.field("radius", &SphereCollider::radius);
}

Collider::Shape SphereCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace dd
