// SphereCollider: a ball; the largest axis of the object's scale scales its radius.
// Depends on collider.h.
#pragma once
#include "platform/physics/collider.h"

namespace dd {

class SphereCollider final : public Collider {
    DD_OBJECT(SphereCollider, Collider)
public:
    PhysicsSetting<Vector3> center;
    PhysicsSetting<float> radius = 0.5f;

    /// The shape description the back end builds from.
    Shape shape() const override;
};

}  // namespace dd
