/*
 * Registers the box's two authored fields and copies them, unscaled, into the neutral shape
 * record.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(BoxCollider) {
    t.field("center", &BoxCollider::center);
    t.field("size", &BoxCollider::size);
}

Collider::Shape BoxCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace dd
