// Physics: the game-facing side of rigid-body simulation — force modes and body settings,
// contact records, ray-cast hits, layers and masks, and the static queries (ray, sphere
// cast, sphere overlap, line cast). The simulation itself runs on Bullet inside
// PhysicsWorld (physics_world.h); no header of this module includes Bullet.
// Depends on platform/core.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace dd {

namespace detail {
inline std::uint64_t physicsEdits = 0;
}  // namespace detail

/// An authored setting of a collider or rigid body (enabled, size, mass...): it reads as its
/// value, and every write that changes it is counted, so that the physics world can tell
/// with one read that no setting changed and pass over the bodies and colliders.
template <class T>
class PhysicsSetting {
    static_assert(std::is_trivially_copyable_v<T>, "compared byte for byte");

public:
    PhysicsSetting() = default;
    PhysicsSetting(const T& v) : value_(v) {}  // NOLINT: reads and writes as a T
    PhysicsSetting(const PhysicsSetting&) = default;
    PhysicsSetting& operator=(const PhysicsSetting& o) { return *this = o.value_; }
    PhysicsSetting& operator=(const T& v) {
        // Writing the value it already holds (a flag set every frame) changes nothing.
        if (std::memcmp(&value_, &v, sizeof(T)) == 0) return *this;
        value_ = v;
        ++detail::physicsEdits;
        return *this;
    }
    PhysicsSetting& operator+=(const T& v) { return *this = value_ + v; }
    PhysicsSetting& operator-=(const T& v) { return *this = value_ - v; }
    PhysicsSetting& operator*=(const T& v) { return *this = value_ * v; }
    operator const T&() const { return value_; }  // NOLINT
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

// Reflected as the value it holds; a write through the registry (scene data, clones, the
// scenario runner) counts as an edit too.
template <class T>
struct ValueTraits<PhysicsSetting<T>> {
    static_assert(std::is_standard_layout_v<PhysicsSetting<T>>, "the setting is read as its value");
    static const TypeDesc* desc() {
        static TypeDesc d = [] {
            TypeDesc t = *ValueTraits<T>::desc();
            t.set = [](void* p, const Value& v) {
                ++detail::physicsEdits;
                return ValueTraits<T>::desc()->set(p, v);
            };
            t.copy = [](void* dst, const void* src) {
                ++detail::physicsEdits;
                ValueTraits<T>::desc()->copy(dst, src);
            };
            return t;
        }();
        return &d;
    }
};


class Collider;
class Rigidbody;

/// How AddForce / AddTorque apply their vector (values as content writes them).
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
DD_ENUM(ForceMode, {"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5})

/// Axes a body may not move or turn about; values combine as bit flags.
enum class RigidbodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
DD_ENUM(RigidbodyConstraints, {"None", 0}, {"FreezePositionX", 2}, {"FreezePositionY", 4}, {"FreezePositionZ", 8},
        {"FreezeRotationX", 16}, {"FreezeRotationY", 32}, {"FreezeRotationZ", 64}, {"FreezePosition", 14},
        {"FreezeRotation", 112}, {"FreezeAll", 126})
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Discrete bodies are still swept when one step moves them further than their own size, so
/// that nothing small and fast tunnels; the continuous modes sweep from a quarter of it.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };
DD_ENUM(CollisionDetectionMode, {"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2},
        {"ContinuousSpeculative", 3})

/// Kept for content; poses are written once per physics step either way.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };
DD_ENUM(RigidbodyInterpolation, {"None", 0}, {"Interpolate", 1}, {"Extrapolate", 2})

/// Whether a query reports trigger volumes; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
DD_ENUM(QueryTriggerInteraction, {"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2})

/// One point of a contact, seen from the collider that receives the callback.
struct ContactPoint {
    Vector3 point;
    /// Points away from the other collider, towards this one.
    Vector3 normal;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
    /// Negative while the shapes overlap.
    float separation = 0;
};

/// A contact record as OnCollisionEnter / Stay / Exit receive it: everything is about the
/// other party. References are checked handles, so a party destroyed by an earlier callback
/// reads as null instead of dangling.
struct Collision {
    /// The other collider.
    Ref<Collider> collider;
    /// The other collider's rigid body, or null for a static collider.
    Ref<Rigidbody> rigidbody;
    /// The other body's object (its rigid body's object when it has one).
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    /// Contact points, first one first; empty in an exit record.
    List<ContactPoint> contacts;
    /// Velocity of the other party relative to this one, taken before the step resolved it.
    Vector3 relativeVelocity;
    /// Total impulse the solver applied at the contact in this step (N·s).
    Vector3 impulse;

    int contactCount() const { return contacts.count(); }
    /// Contact i; raises IndexOutOfRangeError when out of range.
    const ContactPoint& getContact(int i) const { return contacts[i]; }
};

/// What a ray or sphere cast hit.
struct RaycastHit {
    DD_STRUCT(RaycastHit)
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    /// The hit body's transform (its rigid body's when it has one).
    Ref<Transform> transform;
    /// Triangle of a mesh collider, else -1.
    int triangleIndex = -1;
};

/// A set of layers as a bit mask; layer names are shared by the whole game.
struct LayerMask {
    DD_STRUCT(LayerMask)
    int value = 0;

    LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    /// Layer index of a name, or -1 when no layer has it.
    static int nameToLayer(std::string_view name);
    /// Name of layer 0..31 ("" for an unnamed or out-of-range layer).
    static std::string layerToName(int layer);
    /// Mask of the named layers; unknown names add nothing.
    static int getMask(std::initializer_list<std::string_view> names);
    template <class... S>
    static int getMask(const S&... names) {
        return getMask({std::string_view(names)...});
    }
    /// Names a user layer (8..31); the built-in layers 0..7 keep their names.
    static bool setLayerName(int layer, std::string_view name);
};

/// What the static queries cost while counting is on (benchmarks): how many ran, and the
/// wall-clock seconds spent inside them; and Bullet's share of the steps.
struct PhysicsQueryStats {
    std::uint64_t queries = 0;
    double seconds = 0;
    /// Of those: the times a query first brought the simulation up to date with the scene,
    /// and the seconds that took.
    std::uint64_t syncs = 0;
    double syncSeconds = 0;
    /// The physics steps taken meanwhile, and the seconds of those spent inside Bullet's own
    /// simulation (the rest of a step is the scene sync, the write-back and the callbacks).
    std::uint64_t steps = 0;
    double bulletStepSeconds = 0;
};

/// Static access to the current world's physics (see PhysicsWorld for the model).
class Physics {
public:
    /// Starts or stops counting and timing the static queries (off by default).
    static void setQueryStatsEnabled(bool on);
    static PhysicsQueryStats queryStats();
    static void resetQueryStats();
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Mask of the "Ignore Raycast" layer.
    static constexpr int IgnoreRaycastLayer = 1 << kIgnoreRaycastLayer;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    /// World gravity in m/s² (default (0, -9.81, 0)).
    static Vector3 gravity();
    static void setGravity(const Vector3& g);
    /// Whether queries with UseGlobal report trigger volumes (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);

    /// Turns contacts and triggers between two layers off (ignore) or back on.
    static void ignoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool getIgnoreLayerCollision(int layer1, int layer2);

    /// Nearest collider along the ray within maxDistance; colliders containing the origin are skipped.
    static bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when the ray hits anything within maxDistance.
    static bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance = mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, nearest first.
    static List<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static List<RaycastHit> raycastAll(const Ray& ray, float maxDistance = mathf::Infinity,
                                       int layerMask = DefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when something lies on the segment start..end; hit is the one nearest start.
    static bool linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Sweeps a sphere along direction; colliders it overlaps at the start are skipped.
    static bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere.
    static List<Ref<Collider>> overlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when any collider touches the sphere.
    static bool checkSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Pushes transform changes made since the last step into the simulation now.
    static void syncTransforms();

    /// While one lives, the queries made bring the simulation up to date with the scene only
    /// at the first of them, not before each: for a burst of queries between which the caller
    /// changes nothing the physics sees (a field of view's rays). Batches nest; keep one inside
    /// a function, never across a wait.
    class QueryBatch {
    public:
        QueryBatch();
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;
    };
};

}  // namespace dd
