// Collider: the base of every collision shape component, and the surface material.
// A collider with a Rigidbody on its object or a parent is part of that body; without one
// it is static (moving its object moves it). Triggers report overlaps instead of pushing.
// Depends on platform/core and physics.h.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace dd {

namespace detail {
struct ColliderRec;
inline std::uint64_t colliderEdits = 0;
}  // namespace detail

/// An authored setting of a collider (enabled, size, radius...): it reads as its value, and
/// every write is counted, so that the physics world can tell with one read that no
/// collider's settings changed and pass over the thousands of static ones.
template <class T>
class ColliderSetting {
    static_assert(std::is_trivially_copyable_v<T>, "compared byte for byte");

public:
    ColliderSetting() = default;
    ColliderSetting(const T& v) : value_(v) {}  // NOLINT: reads and writes as a T
    ColliderSetting(const ColliderSetting&) = default;
    ColliderSetting& operator=(const ColliderSetting& o) { return *this = o.value_; }
    ColliderSetting& operator=(const T& v) {
        // Writing the value it already holds (a flag set every frame) changes nothing.
        if (std::memcmp(&value_, &v, sizeof(T)) == 0) return *this;
        value_ = v;
        ++detail::colliderEdits;
        return *this;
    }
    ColliderSetting& operator+=(const T& v) { return *this = value_ + v; }
    ColliderSetting& operator-=(const T& v) { return *this = value_ - v; }
    ColliderSetting& operator*=(const T& v) { return *this = value_ * v; }
    operator const T&() const { return value_; }  // NOLINT
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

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
    ColliderSetting<bool> enabled = true;
    /// Reports overlaps through OnTrigger* instead of colliding.
    ColliderSetting<bool> isTrigger = false;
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
    /// Counts every change of any collider's settings or mesh since the run began.
    static std::uint64_t settingsEdits() { return detail::colliderEdits; }

protected:
    Collider();
};

// Reflected as the value it holds; a write through the registry (scene data, clones, the
// scenario runner) counts as an edit too.
template <class T>
struct ValueTraits<ColliderSetting<T>> {
    static_assert(std::is_standard_layout_v<ColliderSetting<T>>, "the setting is read as its value");
    static const TypeDesc* desc() {
        static TypeDesc d = [] {
            TypeDesc t = *ValueTraits<T>::desc();
            t.set = [](void* p, const Value& v) {
                ++detail::colliderEdits;
                return ValueTraits<T>::desc()->set(p, v);
            };
            t.copy = [](void* dst, const void* src) {
                ++detail::colliderEdits;
                ValueTraits<T>::desc()->copy(dst, src);
            };
            return t;
        }();
        return &d;
    }
};

}  // namespace dd
