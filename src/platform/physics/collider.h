// Collider: the base of every collision shape component, and the surface material.
// A collider with a Rigidbody on its object or a parent is part of that body; without one
// it is static (moving its object moves it). Triggers report overlaps instead of pushing.
// Depends on platform/core and physics.h.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace dd {

namespace detail {
struct ColliderRec;
}  // namespace detail

/// How two touching surfaces combine a value; the higher of the two modes wins
/// (Average < Minimum < Multiply < Maximum).
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };
DD_ENUM(PhysicMaterialCombine, {"Average", 0}, {"Multiply", 1}, {"Minimum", 2}, {"Maximum", 3})

/// Friction and bounce of a collider's surface.
struct PhysicMaterial {
    DD_STRUCT(PhysicMaterial)
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    /// 0 = no bounce, 1 = keeps all its speed.
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    bool operator==(const PhysicMaterial&) const = default;
};

class Collider : public Component {
    DD_OBJECT(Collider, Component)
public:
    ~Collider() override;

    // Authored settings; changes are picked up at the next physics step or query.
    /// A disabled collider leaves the simulation (and its contacts end) until enabled again.
    PhysicsSetting<bool> enabled = true;
    /// Reports overlaps through OnTrigger* instead of colliding.
    PhysicsSetting<bool> isTrigger = false;
    PhysicMaterial material;

    /// The rigid body this collider moves with (on its object or a parent), or null.
    Ref<Rigidbody> attachedRigidbody() const;
    /// World-space box around the shape; zero size at the object while not simulated.
    Bounds bounds() const;

    /// A neutral description of the shape the back end builds from (local, unscaled).
    struct Shape {
        enum class Kind { Box, Sphere, Capsule, Mesh };
        Kind kind = Kind::Box;
        Vector3 center;
        Vector3 size = Vector3::one();
        float radius = 0.5f;
        float height = 2.0f;
        int direction = 1;
        const std::vector<Vector3>* vertices = nullptr;
        const std::vector<int>* indices = nullptr;
        bool convex = false;
        /// Bumped whenever the mesh data changes, so the back end knows to rebuild.
        unsigned meshRevision = 0;
        /// True when both describe the same shape (mesh data by identity and revision).
        bool sameAs(const Shape& o) const;
    };
    /// This collider's shape as the back end should build it.
    virtual Shape shape() const = 0;
    /// Counts every change of any collider's or body's settings (or a collider's mesh) since
    /// the run began.
    static std::uint64_t settingsEdits() { return detail::physicsEdits; }

protected:
    Collider();
};

}  // namespace dd
