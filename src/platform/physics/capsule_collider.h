// CapsuleCollider: a cylinder with round ends along one local axis; height counts the ends.
// Depends on collider.h.
#pragma once
#include "platform/physics/collider.h"

namespace dd {

class CapsuleCollider final : public Collider {
    DD_OBJECT(CapsuleCollider, Collider)
public:
    PhysicsSetting<Vector3> center;
    PhysicsSetting<float> radius = 0.5f;
    /// End to end, round caps included; a height below 2 × radius gives a sphere.
    PhysicsSetting<float> height = 2.0f;
    /// Long axis: 0 = x, 1 = y, 2 = z.
    PhysicsSetting<int> direction = 1;

    /// The shape description the back end builds from.
    Shape shape() const override;
};

}  // namespace dd
