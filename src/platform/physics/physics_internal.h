// Private to dd_physics: the Bullet records behind colliders and rigid bodies, and the
// conversions between our math types and Bullet's. Never included by a public header.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace dd::detail {

inline btVector3 toBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// The open query batch (Physics::QueryBatch), numbered from 1; 0 while none is open.
std::uint64_t openQueryBatch();
/// Whether query stats are being gathered, and one sync before a query counted into them.
bool queryStatsOn();
void countQuerySync(double seconds);
void countBulletStep(double seconds);

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

struct ColliderRec;
struct BodyRec;

// What the user pointer of every Bullet object we add points at; the pair filter reads it.
struct ObjTag {
    ColliderRec* collider = nullptr;  // a collider with an object of its own (static or trigger)
    BodyRec* body = nullptr;          // the body it is or follows
    int layer = 0;
    Motion motion = Motion::Static;
    bool trigger = false;
    bool hasShape = true;
};

struct ColliderRec {
    enum class Place { None, Solid, Standalone };
    Collider* c = nullptr;
    std::uint64_t serial = 0;
    BodyRec* body = nullptr;  // the body it is attached to
    Place place = Place::None;
    std::unique_ptr<btCollisionShape> shape;  // in world units, scale applied
    std::unique_ptr<btStridingMeshInterface> meshArray;
    std::vector<btScalar> meshVerts;
    std::vector<int> meshIdx;
    // Standalone only; a fixed (or trigger-following) rigid body rather than a bare collision
    // object, because Bullet's swept-contact bounce expects rigid bodies on both sides.
    std::unique_ptr<btRigidBody> object;
    ObjTag tag;
    // What the shape and placement were built from.
    Collider::Shape desc;
    bool trigger = false;
    PhysicMaterial material;
    Vector3 scale = Vector3::one();
    int layer = 0;
    float volume = 1;
    std::uint64_t version = ~0ull;
    bool built = false;
    bool forceReplace = false;
    // Whether any Behaviour could hear this collider's callbacks, and the component
    // signature of its objects that answer was computed for.
    bool listens = true;
    std::uint64_t listenSignature = ~0ull;
    // The world's structure version when the body and the listeners were last looked up,
    // and the count of collider setting writes when its own settings were last read.
    std::uint64_t structureSeen = ~0ull;
    std::uint64_t editsSeen = ~0ull;
    // Pose in the body's object frame (Solid), with the object's scale applied.
    Vector3 relPos;
    Quaternion relRot;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRec*> solids;
    std::vector<ColliderRec*> triggers;
    ObjTag tag;
    Vector3 com;  // centre of mass in the object's frame
    bool inWorld = false;
    bool shapeDirty = true;
    bool forceReplace = false;
    std::uint64_t version = ~0ull;
    // What the body was configured with.
    float mass = -1;
    bool kinematic = false;
    int layer = 0;
    float drag = -1, angularDrag = -1, dampingDt = -1;
    int constraints = -1;
    int ccdMode = -1;
    Vector3 gravity{1e30f, 0, 0};
    float minHalfExtent = 0;
    btVector3 preVelocity{0, 0, 0};

    bool dynamic() const { return tag.motion == Motion::Dynamic; }
};

}  // namespace dd::detail
