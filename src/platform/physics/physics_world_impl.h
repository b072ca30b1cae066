// Private to dd_physics: the back end behind PhysicsWorld, shared by its source files:
// physics_world.cpp (the system, settings, removal), physics_sync.cpp (scene to Bullet:
// shapes, placement, bodies, write-back), physics_contacts.cpp (pairs, contact and trigger
// callbacks) and physics_queries.cpp (rays, sweeps, overlaps).
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics_internal.h"

namespace dd::detail {

// A pair counts as touching from this separation down, and keeps touching until its points
// drift further apart than kStayDistance; the gap keeps resting contacts from flickering.
inline constexpr btScalar kTouchDistance = 0.001f;
inline constexpr btScalar kStayDistance = 0.01f;
// Queries with an infinite reach are cut here; Bullet needs an end point.
inline constexpr float kMaxQueryDistance = 1.0e4f;
// Speeds below this do not bounce, as in common engines (m/s).
inline constexpr btScalar kBounceThreshold = 2.0f;
inline constexpr btScalar kLinearSleep = 0.1f;
inline constexpr btScalar kAngularSleep = 0.15f;

ObjTag* tagOf(const btCollisionObject* o);
// The collider behind part `index` of a Bullet object (a compound child or the whole shape).
ColliderRec* partOf(const btCollisionObject* o, int index);
// The collider a wrapper stands for: the child shape names it inside a compound.
ColliderRec* partOf(const btCollisionObjectWrapper* w);
// Bullet multiplies friction and bounce; the game's materials combine them by their modes.
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                    int, int);
Vector3 absScale(const Vector3& s);
bool near(const Vector3& a, const Vector3& b);
bool isDying(const Collider* c);

// ---- the pair filter ----------------------------------------------------------------

struct LayerFilter : btOverlapFilterCallback {
    const std::uint32_t* ignore = nullptr;  // 32 rows of the layer matrix
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjTag* a = tagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ObjTag* b = tagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        if (!a->hasShape || !b->hasShape) return false;
        if (a->body && a->body == b->body) return false;
        if (ignore[a->layer] & (1u << b->layer)) return false;
        // Triggers need a body on one side; contacts need something that moves on its own.
        if (a->trigger || b->trigger) return a->body || b->body;
        return a->motion == Motion::Dynamic || b->motion == Motion::Dynamic;
    }
};

// ---- pair tracking --------------------------------------------------------------------

struct PairKey {
    std::uint64_t a, b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const { return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
};

struct PairPoint {
    btVector3 point, normal;  // normal from B towards A
    btScalar separation;
    btScalar impulse;
};

constexpr std::size_t kNoEvent = ~std::size_t{0};

struct Pair {
    ColliderRec* a = nullptr;  // the lower serial
    ColliderRec* b = nullptr;
    bool trigger = false;
    std::uint64_t seen = 0;  // step number it last touched in
    bool fresh = false;      // Enter not reported yet
    std::size_t event = 0;   // its event in the current step
    std::vector<PairPoint> points;
};

enum class EventKind { Enter, Stay, Exit };

struct Event {
    EventKind kind;
    bool trigger;
    ObjectId a, b;
    std::vector<PairPoint> points;
    Vector3 velA, velB;  // before the step
};

// ---- the back end -------------------------------------------------------------------

}  // namespace dd::detail

namespace dd {

using namespace detail;

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    std::uint32_t ignore[32] = {};
    bool matrixDirty = false;

    World* owner = nullptr;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<const Component*, ColliderRec*> colliderOf;
    std::vector<ObjectId> pending;
    bool scanned = false;
    bool topologyDirty = true;
    bool stepping = false;
    float dt = 0.02f;
    Vector3 gravity{0, -9.81f, 0};
    bool hitTriggers = true;

    std::unordered_map<PairKey, Pair, PairKeyHash> pairs;
    std::uint64_t stepNo = 0;
    // One step's events (the first eventCount are live) and the pairs touched in it; kept
    // from step to step with their room.
    std::vector<Event> events;
    std::size_t eventCount = 0;
    std::vector<Pair*> touched;
    std::vector<std::vector<PairPoint>> spareBuffers;  // points' room of ended pairs
    // What one delivery needs, per depth of nested deliveries.
    struct Scratch {
        std::vector<ObjectId> ids;
        Collision collision;
    };
    std::vector<std::unique_ptr<Scratch>> scratchPool;
    int deliverDepth = 0;

    // ---- construction and removal (physics_world.cpp) ----
    Impl();
    ~Impl();
    void removeCollider(const Component& c);
    void removeRigidbody(Rigidbody& rb);

    // ---- scene to Bullet (physics_sync.cpp) ----
    void adoptComponent(Component* comp);
    void adopt();
    void buildShape(ColliderRec& r, const Collider::Shape& s, const Vector3& scale);
    btTransform colliderPose(const ColliderRec& r) const;
    void unplace(ColliderRec& r);
    void placeStandalone(ColliderRec& r);
    // Bodies asleep where a static collider appears or moves would otherwise float or stay inside it.
    void wakeAround(btCollisionObject& o);
    // Pose of a solid collider in its body's object frame.
    void relativePose(const ColliderRec& r, Vector3& pos, Quaternion& rot) const;
    // Finding receivers means a type check per component; redo it only when the objects'
    // components change (the signature folds in their never-reused instance numbers).
    static void updateListens(ColliderRec& r, const GameObject& go, const BodyRec* body);
    BodyRec* bodyRecOf(const Collider& c) const;
    void syncCollider(ColliderRec& r);
    void removeBody(BodyRec& b);
    btTransform bodyPose(const BodyRec& b) const;
    void syncBodySettings(BodyRec& b);
    void computeMass(BodyRec& b, btCollisionShape*& shape, btVector3& inertia, float mass);
    void rebuildBody(BodyRec& b);
    void applySettings(BodyRec& b);
    void finishBody(BodyRec& b);
    // Before a step or a query. The static colliders (the town's thousands) are passed over
    // unless something that could change one happened since the last full sync: anything
    // added, removed, switched or re-parented (the structure version), a watched static
    // transform moved, a collider setting written, or the layer matrix changed. The bodies
    // and their colliders are brought up to date every time.
    void sync();
    bool staticsSettled() const;
    void fullSync();
    // The sync before a query: once for all the queries of an open batch.
    void querySync();
    void bodiesSync();
    std::uint64_t batchSynced = 0;
    std::vector<ColliderRec*> bodyParts;  // colliders of bodies, listed by the last full sync
    bool bodyPartsValid = false;
    std::uint64_t fullStructure = 0, fullWatched = 0, fullEdits = 0;
    // What the last bodies sync saw: transform changes, setting writes and structure.
    bool bodiesSeen = false;
    std::uint64_t bodiesMoves = 0, bodiesEdits = 0, bodiesStructure = 0;
    void writeBack();

    // ---- pairs and callbacks (physics_contacts.cpp) ----
    void addPoint(Pair& p, const btManifoldPoint& pt, bool aIsBody0);
    static Vector3 velocityOf(const ColliderRec* r);
    Event& nextEvent(EventKind kind, const Pair& p);
    void gather();
    static bool asleep(const ColliderRec& r);
    static void receivers(Collider& c, std::vector<ObjectId>& out);
    static void makeCollision(Collision& col, Collider& self, Collider& other, const Event& e, bool sideA);
    Scratch& scratch(int depth);
    void deliver(const Event& e, bool sideA);
    void dispatch();
    void forgetPairs(const ColliderRec* r);
};

}  // namespace dd
