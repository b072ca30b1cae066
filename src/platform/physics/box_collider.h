// BoxCollider: an oriented box around the object's centre. Depends on collider.h.
#pragma once
#include "platform/physics/collider.h"

namespace dd {

class BoxCollider final : public Collider {
    DD_OBJECT(BoxCollider, Collider)
public:
    /// Box centre in the object's local space.
    PhysicsSetting<Vector3> center;
    /// Full size along the local axes (scaled by the object's scale).
    PhysicsSetting<Vector3> size = Vector3::one();

    /// The shape description the back end builds from.
    Shape shape() const override;
};

}  // namespace dd
