#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/physics/physics_internal.h"

namespace dd {

using namespace detail;

namespace {

// A pair counts as touching from this separation down, and keeps touching until its points
// drift further apart than kStayDistance; the gap keeps resting contacts from flickering.
constexpr btScalar kTouchDistance = 0.001f;
constexpr btScalar kStayDistance = 0.01f;
// Queries with an infinite reach are cut here; Bullet needs an end point.
constexpr float kMaxQueryDistance = 1.0e4f;
// Speeds below this do not bounce, as in common engines (m/s).
constexpr btScalar kBounceThreshold = 2.0f;
constexpr btScalar kLinearSleep = 0.1f;
constexpr btScalar kAngularSleep = 0.15f;

ObjTag* tagOf(const btCollisionObject* o) { return o ? static_cast<ObjTag*>(o->getUserPointer()) : nullptr; }

// The collider behind part `index` of a Bullet object (a compound child or the whole shape).
ColliderRec* partOf(const btCollisionObject* o, int index) {
    ObjTag* t = tagOf(o);
    if (!t) return nullptr;
    if (t->collider) return t->collider;
    if (!t->body) return nullptr;
    const btCollisionShape* s = o->getCollisionShape();
    if (s && s->isCompound()) {
        auto* cs = static_cast<const btCompoundShape*>(s);
        if (index >= 0 && index < cs->getNumChildShapes())
            return static_cast<ColliderRec*>(cs->getChildShape(index)->getUserPointer());
    }
    return t->body->solids.empty() ? nullptr : t->body->solids.front();
}

// The collider a wrapper stands for: the child shape names it inside a compound.
ColliderRec* partOf(const btCollisionObjectWrapper* w) {
    if (auto* r = static_cast<ColliderRec*>(w->getCollisionShape()->getUserPointer())) return r;
    return partOf(w->getCollisionObject(), -1);
}

float combine(PhysicMaterialCombine a, PhysicMaterialCombine b, float x, float y) {
    static constexpr int rank[] = {0, 2, 1, 3};  // Average < Minimum < Multiply < Maximum
    PhysicMaterialCombine m = rank[static_cast<int>(a)] >= rank[static_cast<int>(b)] ? a : b;
    switch (m) {
        case PhysicMaterialCombine::Multiply: return x * y;
        case PhysicMaterialCombine::Minimum: return std::min(x, y);
        case PhysicMaterialCombine::Maximum: return std::max(x, y);
        default: return (x + y) * 0.5f;
    }
}

// Bullet multiplies friction and bounce; the game's materials combine them by their modes.
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                    int, int) {
    ColliderRec* a = partOf(w0);
    ColliderRec* b = partOf(w1);
    if (!a || !b) return false;
    const PhysicMaterial& ma = a->material;
    const PhysicMaterial& mb = b->material;
    cp.m_combinedFriction = combine(ma.frictionCombine, mb.frictionCombine, ma.dynamicFriction, mb.dynamicFriction);
    cp.m_combinedRestitution = combine(ma.bounceCombine, mb.bounceCombine, ma.bounciness, mb.bounciness);
    return true;
}

Vector3 absScale(const Vector3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

bool near(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

bool isDying(const Collider* c) {
    if (c->destroyPending()) return true;
    for (const Transform* t = &c->transform(); t; t = t->parent())
        if (t->gameObject().destroyPending()) return true;
    return false;
}

}  // namespace

bool Collider::Shape::sameAs(const Shape& o) const {
    return kind == o.kind && near(center, o.center) && near(size, o.size) && radius == o.radius && height == o.height &&
           direction == o.direction && vertices == o.vertices && indices == o.indices && convex == o.convex &&
           meshRevision == o.meshRevision;
}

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

    Impl() {
        filter.ignore = ignore;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(toBt(gravity));
        world.setForceUpdateAllAabbs(false);
        // Swept bodies are stopped by predicted contacts; without this they would land dead.
        world.setApplySpeculativeContactRestitution(true);
        world.getSolverInfo().m_restitutionVelocityThreshold = kBounceThreshold;
        gContactAddedCallback = &onContactAdded;
    }

    ~Impl() {
        for (auto& c : colliders) {
            if (c->object && c->place == ColliderRec::Place::Standalone) world.removeRigidBody(c->object.get());
        }
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->body.get());
            if (b->rb) b->rb->rec_ = nullptr;
        }
    }

    // ---- adoption ----

    void adoptComponent(Component* comp) {
        if (auto* c = dynamic_cast<Collider*>(comp)) {
            if (colliderOf.count(c)) return;
            auto r = std::make_unique<ColliderRec>();
            r->c = c;
            r->serial = c->instanceId();
            colliderOf[c] = r.get();
            colliders.push_back(std::move(r));
        } else if (auto* rb = dynamic_cast<Rigidbody*>(comp)) {
            if (rb->rec_) return;
            auto r = std::make_unique<BodyRec>();
            r->rb = rb;
            r->serial = rb->instanceId();
            rb->rec_ = r.get();
            bodies.push_back(std::move(r));
            topologyDirty = true;
        }
    }

    void adopt() {
        if (!scanned) {
            scanned = true;
            if (owner) {
                for (auto& go : owner->objects())
                    for (auto& c : go->components()) adoptComponent(c.get());
            }
        }
        if (pending.empty()) return;
        std::vector<ObjectId> ids;
        ids.swap(pending);
        for (ObjectId id : ids)
            if (auto* c = dynamic_cast<Component*>(Object::resolve(id))) adoptComponent(c);
    }

    // ---- shapes ----

    void buildShape(ColliderRec& r, const Collider::Shape& s, const Vector3& scale) {
        r.shape.reset();
        r.meshArray.reset();
        r.volume = 1e-6f;
        using K = Collider::Shape::Kind;
        switch (s.kind) {
            case K::Box: {
                btVector3 half = toBt(Vector3::scale(absScale(s.size), scale) * 0.5f);
                half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
                auto box = std::make_unique<btBoxShape>(half);
                box->setMargin(std::min<btScalar>(0.04f, half[half.minAxis()] * 0.5f));
                r.volume = 8 * half.x() * half.y() * half.z();
                r.shape = std::move(box);
                break;
            }
            case K::Sphere: {
                float rad = std::max(1e-4f, std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}));
                r.shape = std::make_unique<btSphereShape>(rad);
                r.volume = 4.18879f * rad * rad * rad;
                break;
            }
            case K::Capsule: {
                int axis = std::clamp(s.direction, 0, 2);
                float along = scale[axis];
                float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
                float rad = std::max(1e-4f, std::fabs(s.radius) * across);
                float cyl = std::max(0.0f, std::fabs(s.height) * along - 2 * rad);
                if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
                else if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
                else r.shape = std::make_unique<btCapsuleShape>(rad, cyl);
                r.volume = 3.14159f * rad * rad * (cyl + 1.33333f * rad);
                break;
            }
            case K::Mesh: {
                if (!s.vertices || !s.indices || s.indices->size() < 3) break;
                btVector3 mn(1e30f, 1e30f, 1e30f), mx(-1e30f, -1e30f, -1e30f);
                r.meshVerts.clear();
                for (const Vector3& v : *s.vertices) {
                    btVector3 p = toBt(Vector3::scale(v, scale));
                    mn.setMin(p);
                    mx.setMax(p);
                    r.meshVerts.insert(r.meshVerts.end(), {p.x(), p.y(), p.z()});
                }
                const btVector3 ext = mx - mn;
                r.volume = std::max(1e-6f, ext.x() * ext.y() * ext.z());
                const bool moving = r.body && !r.body->rb->isKinematic;
                if (s.convex || moving) {
                    if (!s.convex)
                        log::warning("MeshCollider on '" + r.c->gameObject().name() +
                                     "' moves with a dynamic body; using the convex hull of its mesh");
                    auto hull = std::make_unique<btConvexHullShape>(r.meshVerts.data(),
                                                                   static_cast<int>(s.vertices->size()),
                                                                   static_cast<int>(3 * sizeof(btScalar)));
                    hull->setMargin(0.01f);
                    hull->optimizeConvexHull();
                    r.shape = std::move(hull);
                } else {
                    r.meshIdx.assign(s.indices->begin(), s.indices->end());
                    auto arr = std::make_unique<btTriangleIndexVertexArray>(
                        static_cast<int>(r.meshIdx.size() / 3), r.meshIdx.data(), static_cast<int>(3 * sizeof(int)),
                        static_cast<int>(s.vertices->size()), r.meshVerts.data(), static_cast<int>(3 * sizeof(btScalar)));
                    r.shape = std::make_unique<btBvhTriangleMeshShape>(arr.get(), true);
                    r.meshArray = std::move(arr);
                }
                break;
            }
        }
        if (r.shape) r.shape->setUserPointer(&r);
    }

    btTransform colliderPose(const ColliderRec& r) const {
        const Transform& t = r.c->transform();
        return btTransform(toBt(t.rotation()), toBt(t.transformPoint(r.desc.center)));
    }

    // ---- placing colliders ----

    void unplace(ColliderRec& r) {
        if (r.place == ColliderRec::Place::Solid && r.body) {
            auto& v = r.body->solids;
            v.erase(std::remove(v.begin(), v.end(), &r), v.end());
            r.body->shapeDirty = true;
            // The body may still point at this collider's shape; it rejoins once rebuilt.
            removeBody(*r.body);
        } else if (r.place == ColliderRec::Place::Standalone) {
            world.removeRigidBody(r.object.get());
            if (r.body) {
                auto& v = r.body->triggers;
                v.erase(std::remove(v.begin(), v.end(), &r), v.end());
            }
        }
        r.place = ColliderRec::Place::None;
    }

    void placeStandalone(ColliderRec& r) {
        if (!r.object) {
            btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, r.shape.get());
            r.object = std::make_unique<btRigidBody>(ci);
        }
        btRigidBody& o = *r.object;
        o.setCollisionShape(r.shape.get());
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        o.setFriction(r.material.dynamicFriction);
        o.setRestitution(r.material.bounciness);
        o.setWorldTransform(colliderPose(r));
        o.setInterpolationWorldTransform(o.getWorldTransform());
        r.tag = ObjTag{};
        r.tag.collider = &r;
        r.tag.body = r.body;
        r.tag.layer = r.layer;
        r.tag.trigger = r.trigger;
        r.tag.motion = r.body ? r.body->tag.motion : Motion::Static;
        o.setUserPointer(&r.tag);
        world.addRigidBody(&o, 1, -1);
        o.forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (r.body) r.body->triggers.push_back(&r);
        r.place = ColliderRec::Place::Standalone;
        wakeAround(o);
    }

    // Bodies asleep where a static collider appears or moves would otherwise float or stay inside it.
    void wakeAround(btCollisionObject& o) {
        struct Waker : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* p) override {
                auto* obj = static_cast<btCollisionObject*>(p->m_clientObject);
                if (auto* rb = btRigidBody::upcast(obj); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
                return true;
            }
        } waker;
        btVector3 mn, mx;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
        btVector3 pad(0.05f, 0.05f, 0.05f);
        broadphase.aabbTest(mn - pad, mx + pad, waker);
    }

    // Pose of a solid collider in its body's object frame.
    void relativePose(const ColliderRec& r, Vector3& pos, Quaternion& rot) const {
        const Transform& bt = r.body->rb->transform();
        const Transform& ct = r.c->transform();
        Quaternion inv = Quaternion::inverse(bt.rotation());
        pos = inv * (ct.transformPoint(r.desc.center) - bt.position());
        rot = (inv * ct.rotation()).normalized();
    }

    // Finding receivers means a type check per component; redo it only when the objects'
    // components change (the signature folds in their never-reused instance numbers).
    static void updateListens(ColliderRec& r, const GameObject& go, const BodyRec* body) {
        std::uint64_t sig = 0;
        auto fold = [&](const GameObject& g) {
            for (auto& comp : g.components()) sig = sig * 0x100000001B3ull + comp->instanceId();
            sig = sig * 31 + g.components().size();
        };
        fold(go);
        const GameObject* bodyGo = body ? &body->rb->gameObject() : nullptr;
        if (bodyGo && bodyGo != &go) fold(*bodyGo);
        if (sig == r.listenSignature) return;
        r.listenSignature = sig;
        auto any = [](const GameObject& g) {
            for (auto& comp : g.components())
                if (dynamic_cast<const Behaviour*>(comp.get())) return true;
            return false;
        };
        r.listens = any(go) || (bodyGo && bodyGo != &go && any(*bodyGo));
    }

    BodyRec* bodyRecOf(const Collider& c) const {
        Ref<Rigidbody> rb = c.attachedRigidbody();
        return rb ? rb->rec_ : nullptr;
    }

    void syncCollider(ColliderRec& r) {
        Collider& c = *r.c;
        GameObject& go = c.gameObject();
        const Transform& t = c.transform();
        const std::uint64_t v = t.version();
        const bool moved = v != r.version;
        BodyRec* body = (moved || topologyDirty || !r.built) ? bodyRecOf(c) : r.body;
        const bool bodyActive = !body || body->rb->gameObject().activeInHierarchy();
        const bool want = go.activeInHierarchy() && c.enabled && bodyActive;
        if (!want) {
            if (r.place != ColliderRec::Place::None) unplace(r);
            r.body = body;
            return;
        }
        updateListens(r, go, body);
        const Collider::Shape s = c.shape();
        const Vector3 scale = (moved || !r.built) ? absScale(t.lossyScale()) : r.scale;
        const bool shapeChanged = !r.built || !s.sameAs(r.desc) || !near(scale, r.scale) ||
                                  (s.kind == Collider::Shape::Kind::Mesh && body != r.body);
        const int layer = go.layer();
        const ColliderRec::Place wantPlace = body && !c.isTrigger ? ColliderRec::Place::Solid : ColliderRec::Place::Standalone;
        const bool materialChanged = !(c.material == r.material);
        if (shapeChanged || wantPlace != r.place || body != r.body || c.isTrigger != r.trigger || layer != r.layer ||
            r.forceReplace) {
            unplace(r);
            r.body = body;
            r.desc = s;
            r.trigger = c.isTrigger;
            r.layer = layer;
            r.material = c.material;
            r.forceReplace = false;
            if (shapeChanged) {
                r.scale = scale;
                buildShape(r, s, scale);
                r.built = true;
            }
            r.version = v;
            if (!r.shape) return;
            if (wantPlace == ColliderRec::Place::Solid) {
                relativePose(r, r.relPos, r.relRot);
                body->solids.push_back(&r);
                body->shapeDirty = true;
                r.place = ColliderRec::Place::Solid;
            } else {
                placeStandalone(r);
            }
            return;
        }
        if (materialChanged) {
            r.material = c.material;
            if (r.object) {
                r.object->setFriction(r.material.dynamicFriction);
                r.object->setRestitution(r.material.bounciness);
            }
        }
        if (!moved) return;
        r.version = v;
        if (r.place == ColliderRec::Place::Solid) {
            Vector3 p;
            Quaternion q;
            relativePose(r, p, q);
            if (!near(p, r.relPos) || std::fabs(Quaternion::dot(q, r.relRot)) < 1 - 1e-6f) {
                r.relPos = p;
                r.relRot = q;
                r.body->shapeDirty = true;
            }
        } else if (r.place == ColliderRec::Place::Standalone) {
            r.object->setWorldTransform(colliderPose(r));
            world.updateSingleAabb(r.object.get());
            if (!r.body) wakeAround(*r.object);
        }
    }

    // ---- bodies ----

    void removeBody(BodyRec& b) {
        if (!b.inWorld) return;
        b.rb->velocity_ = fromBt(b.body->getLinearVelocity());
        b.rb->angularVelocity_ = fromBt(b.body->getAngularVelocity());
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    btTransform bodyPose(const BodyRec& b) const {
        const Transform& t = b.rb->transform();
        const Quaternion q = t.rotation();
        return btTransform(toBt(q), toBt(t.position() + q * b.com));
    }

    void syncBodySettings(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        // Queued moves become transform moves, which the pose sync below turns into body moves.
        if (rb.hasMove_) {
            rb.hasMove_ = false;
            rb.transform().setPosition(rb.movePosition_);
        }
        if (rb.hasTurn_) {
            rb.hasTurn_ = false;
            rb.transform().setRotation(rb.moveRotation_);
        }
        if (!rb.gameObject().activeInHierarchy()) {
            removeBody(b);
            return;
        }
        const float mass = std::max(rb.mass, 1e-7f);
        const int layer = rb.gameObject().layer();
        if (mass != b.mass || rb.isKinematic != b.kinematic || layer != b.layer) b.shapeDirty = true;
    }

    void computeMass(BodyRec& b, btCollisionShape*& shape, btVector3& inertia, float mass) {
        b.com = Vector3::zero();
        if (b.solids.empty()) {
            shape = &b.empty;
            inertia = btVector3(1, 1, 1) * (mass * 0.1f);
            b.compound.reset();
            return;
        }
        float total = 0;
        for (ColliderRec* r : b.solids) total += r->volume;
        for (ColliderRec* r : b.solids) b.com += r->relPos * (r->volume / total);
        if (b.solids.size() == 1 && std::fabs(b.solids[0]->relRot.w) > 1 - 1e-6f) {
            // One shape lined up with the object: no compound, the common and fastest case.
            b.compound.reset();
            shape = b.solids[0]->shape.get();
            shape->calculateLocalInertia(mass, inertia);
            return;
        }
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        inertia.setZero();
        for (ColliderRec* r : b.solids) {
            const Vector3 off = r->relPos - b.com;
            b.compound->addChildShape(btTransform(toBt(r->relRot), toBt(off)), r->shape.get());
            const float m = mass * r->volume / total;
            btVector3 local;
            r->shape->calculateLocalInertia(m, local);
            const btMatrix3x3 rot(toBt(r->relRot));
            const btVector3 d = toBt(off);
            for (int i = 0; i < 3; ++i) {
                btScalar v = 0;
                for (int j = 0; j < 3; ++j) v += rot[i][j] * rot[i][j] * local[j];
                inertia[i] += v + m * (d.length2() - d[i] * d[i]);
            }
        }
        shape = b.compound.get();
    }

    void rebuildBody(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        const bool wasIn = b.inWorld;
        btVector3 lin = toBt(rb.velocity_), ang = toBt(rb.angularVelocity_);
        if (wasIn) {
            lin = b.body->getLinearVelocity();
            ang = b.body->getAngularVelocity();
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        b.mass = std::max(rb.mass, 1e-7f);
        b.kinematic = rb.isKinematic;
        b.layer = rb.gameObject().layer();
        const float mass = b.kinematic ? 0.0f : b.mass;
        btCollisionShape* shape = nullptr;
        btVector3 inertia(0, 0, 0);
        computeMass(b, shape, inertia, b.mass);
        if (b.kinematic) inertia.setZero();
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
            b.body = std::make_unique<btRigidBody>(ci);
        } else {
            b.body->setCollisionShape(shape);
            b.body->setMassProps(mass, inertia);
        }
        btRigidBody& body = *b.body;
        body.updateInertiaTensor();
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setSleepingThresholds(kLinearSleep, kAngularSleep);
        if (!b.solids.empty()) {
            body.setFriction(b.solids[0]->material.dynamicFriction);
            body.setRestitution(b.solids[0]->material.bounciness);
        }
        b.tag = ObjTag{};
        b.tag.body = &b;
        b.tag.layer = b.layer;
        b.tag.motion = b.kinematic ? Motion::Kinematic : Motion::Dynamic;
        b.tag.hasShape = !b.solids.empty();
        body.setUserPointer(&b.tag);
        for (ColliderRec* t : b.triggers) t->tag.motion = b.tag.motion;
        // The pose and the settings below are reapplied for the new shape.
        b.version = ~0ull;
        b.drag = b.angularDrag = -1;
        b.constraints = -1;
        b.ccdMode = -1;
        b.gravity = Vector3(1e30f, 0, 0);
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        b.minHalfExtent = b.solids.empty() ? 0.0f : std::max<btScalar>(0, half[half.minAxis()]);
        b.shapeDirty = false;
        b.forceReplace = false;
        world.addRigidBody(&body, 1, -1);
        b.inWorld = true;
        if (b.kinematic) {
            body.forceActivationState(DISABLE_DEACTIVATION);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
            body.setLinearVelocity(lin);
            body.setAngularVelocity(ang);
        }
    }

    void applySettings(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingDt) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            b.dampingDt = dt;
            // Bullet keeps (1 - d)^dt of the velocity per step; the game's drag keeps 1 - drag * dt.
            auto damping = [&](float drag) -> btScalar {
                const float keep = 1.0f - std::max(0.0f, drag) * dt;
                if (keep <= 0) return 1;
                return 1 - std::pow(keep, 1.0f / dt);
            };
            body.setDamping(damping(rb.drag), damping(rb.angularDrag));
        }
        const int cons = static_cast<int>(rb.constraints);
        if (cons != b.constraints) {
            b.constraints = cons;
            auto free = [&](RigidbodyConstraints f) -> btScalar { return hasFlag(rb.constraints, f) ? 0 : 1; };
            body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                           free(RigidbodyConstraints::FreezePositionY),
                                           free(RigidbodyConstraints::FreezePositionZ)));
            body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                            free(RigidbodyConstraints::FreezeRotationY),
                                            free(RigidbodyConstraints::FreezeRotationZ)));
        }
        const Vector3 g = rb.useGravity && !b.kinematic ? gravity : Vector3::zero();
        if (!near(g, b.gravity)) {
            b.gravity = g;
            body.setGravity(toBt(g));
            if (!b.kinematic) body.activate();
        }
        const int ccd = static_cast<int>(rb.collisionDetectionMode);
        if (ccd != b.ccdMode) {
            b.ccdMode = ccd;
            // Sweeping engages only when a step moves the body further than the threshold,
            // so even discrete bodies get it where they would otherwise tunnel.
            if (b.kinematic || b.minHalfExtent <= 0) {
                body.setCcdMotionThreshold(0);
            } else {
                const bool continuous = rb.collisionDetectionMode != CollisionDetectionMode::Discrete;
                body.setCcdMotionThreshold(b.minHalfExtent * (continuous ? 0.5f : 2.0f));
                body.setCcdSweptSphereRadius(b.minHalfExtent * 0.9f);
            }
        }
    }

    void finishBody(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        if (!rb.gameObject().activeInHierarchy()) return;
        if (b.shapeDirty || !b.body || b.forceReplace) rebuildBody(b);
        else if (!b.inWorld) {
            world.addRigidBody(b.body.get(), 1, -1);
            b.inWorld = true;
            if (!b.kinematic) {
                b.body->activate(true);
                b.body->setLinearVelocity(toBt(rb.velocity_));
                b.body->setAngularVelocity(toBt(rb.angularVelocity_));
            }
            b.version = ~0ull;
        }
        applySettings(b);
        const std::uint64_t v = rb.transform().version();
        if (v != b.version) {
            const bool placed = b.version == ~0ull;
            b.version = v;
            const btTransform pose = bodyPose(b);
            btRigidBody& body = *b.body;
            body.setWorldTransform(pose);
            // A kinematic body keeps its last pose as the start of the sweep, so it pushes.
            if (!b.kinematic || placed) body.setInterpolationWorldTransform(pose);
            if (!b.kinematic) body.activate(true);
            world.updateSingleAabb(&body);
        }
    }

    void sync() {
        if (stepping) return;
        adopt();
        if (matrixDirty) {
            matrixDirty = false;
            for (auto& c : colliders) c->forceReplace = true;
            for (auto& b : bodies) b->forceReplace = true;
        }
        for (auto& b : bodies) syncBodySettings(*b);
        for (auto& c : colliders) syncCollider(*c);
        for (auto& b : bodies) finishBody(*b);
        topologyDirty = false;
    }

    // ---- after the step ----

    void writeBack() {
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld || b.kinematic) continue;
            btRigidBody& body = *b.body;
            if (!body.isActive()) continue;
            const float maxW = b.rb->maxAngularVelocity;
            const btVector3 w = body.getAngularVelocity();
            if (maxW >= 0 && w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
            const btTransform& tr = body.getWorldTransform();
            const Quaternion q = fromBt(tr.getRotation());
            Transform& t = b.rb->transform();
            t.setPosition(fromBt(tr.getOrigin()) - q * b.com);
            t.setRotation(q);
            b.version = t.version();
            for (ColliderRec* r : b.solids) r->version = r->c->transform().version();
        }
    }

    void addPoint(Pair& p, const btManifoldPoint& pt, bool aIsBody0) {
        PairPoint pp;
        pp.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        pp.normal = aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
        pp.separation = pt.getDistance();
        pp.impulse = pt.getAppliedImpulse();
        p.points.push_back(pp);
    }

    static Vector3 velocityOf(const ColliderRec* r) {
        if (!r->body || !r->body->inWorld) return Vector3::zero();
        return fromBt(r->body->preVelocity);
    }

    void gather(std::vector<Event>& events) {
        ++stepNo;
        const int n = dispatcher.getNumManifolds();
        std::vector<Pair*> touched;
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int np = m->getNumContacts();
            if (np == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const ObjTag* t0 = tagOf(o0);
            const ObjTag* t1 = tagOf(o1);
            if (!t0 || !t1) continue;
            const bool trigger = t0->trigger || t1->trigger;
            // Without compound shapes every point of a manifold belongs to the same pair.
            const bool perPoint = o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound();
            Pair* current = nullptr;
            bool aFirst = true;
            for (int j = 0; j < np; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                const btScalar d = pt.getDistance();
                if (d > kStayDistance) continue;
                if (!current || perPoint) {
                    ColliderRec* ca = partOf(o0, pt.m_index0);
                    ColliderRec* cb = partOf(o1, pt.m_index1);
                    if (!ca || !cb || ca == cb) continue;
                    aFirst = ca->serial < cb->serial;
                    PairKey key = aFirst ? PairKey{ca->serial, cb->serial} : PairKey{cb->serial, ca->serial};
                    auto it = pairs.find(key);
                    if (it == pairs.end()) {
                        if (d > kTouchDistance) continue;  // not touching yet
                        Pair p;
                        p.a = aFirst ? ca : cb;
                        p.b = aFirst ? cb : ca;
                        p.trigger = trigger;
                        p.fresh = true;
                        it = pairs.emplace(key, std::move(p)).first;
                    }
                    current = &it->second;
                    Pair& p = *current;
                    if (p.seen != stepNo) {
                        p.seen = stepNo;
                        p.points.clear();
                        p.event = kNoEvent;
                        const bool fresh = p.fresh;
                        p.fresh = false;
                        if (p.a->listens || p.b->listens) {
                            touched.push_back(&p);
                            p.event = events.size();
                            events.push_back({fresh ? EventKind::Enter : EventKind::Stay, p.trigger, p.a->c->id(),
                                              p.b->c->id(), {}, velocityOf(p.a), velocityOf(p.b)});
                        }
                    }
                }
                Pair& p = *current;
                if (p.event == kNoEvent) continue;
                if (!trigger) addPoint(p, pt, aFirst);
            }
        }
        for (Pair* p : touched) events[p->event].points = std::move(p->points);
        // Pairs not seen this step have ended, unless both sides sleep (their contact is frozen).
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& p = it->second;
            if (p.seen == stepNo) {
                ++it;
                continue;
            }
            if (asleep(*p.a) && asleep(*p.b)) {
                ++it;
                continue;
            }
            if (p.a->listens || p.b->listens)
                events.push_back({EventKind::Exit, p.trigger, p.a->c->id(), p.b->c->id(), {}, velocityOf(p.a), velocityOf(p.b)});
            it = pairs.erase(it);
        }
    }

    static bool asleep(const ColliderRec& r) {
        if (r.place == ColliderRec::Place::None) return false;
        if (r.place == ColliderRec::Place::Solid) return r.body->inWorld && !r.body->body->isActive();
        return r.body ? (r.body->inWorld && !r.body->body->isActive()) : true;
    }

    // ---- dispatch ----

    static void receivers(Collider& c, std::vector<ObjectId>& out) {
        out.clear();
        auto add = [&](GameObject& go) {
            if (!go.activeInHierarchy()) return;
            for (auto& comp : go.components())
                if (dynamic_cast<Behaviour*>(comp.get())) out.push_back(comp->id());
        };
        add(c.gameObject());
        if (Ref<Rigidbody> rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) add(rb->gameObject());
    }

    static Collision makeCollision(Collider& self, Collider& other, const Event& e, bool sideA) {
        Collision col;
        col.collider = Ref<Collider>(&other);
        col.rigidbody = other.attachedRigidbody();
        if (Rigidbody* rb = col.rigidbody.get()) {
            col.gameObject = Ref<GameObject>(&rb->gameObject());
            col.transform = Ref<Transform>(&rb->transform());
        } else {
            col.gameObject = Ref<GameObject>(&other.gameObject());
            col.transform = Ref<Transform>(&other.transform());
        }
        const Vector3 vs = sideA ? e.velA : e.velB;
        const Vector3 vo = sideA ? e.velB : e.velA;
        col.relativeVelocity = vo - vs;
        btVector3 impulse(0, 0, 0);
        for (const PairPoint& p : e.points) {
            ContactPoint cp;
            cp.point = fromBt(p.point);
            cp.normal = fromBt(sideA ? p.normal : -p.normal);
            cp.thisCollider = Ref<Collider>(&self);
            cp.otherCollider = Ref<Collider>(&other);
            cp.separation = p.separation;
            col.contacts.push_back(cp);
            impulse += (sideA ? p.normal : -p.normal) * p.impulse;
        }
        col.impulse = fromBt(impulse);
        return col;
    }

    static void deliver(const Event& e, bool sideA, std::vector<ObjectId>& ids) {
        auto* self = dynamic_cast<Collider*>(Object::resolve(sideA ? e.a : e.b));
        auto* other = dynamic_cast<Collider*>(Object::resolve(sideA ? e.b : e.a));
        if (!self || !other) return;
        receivers(*self, ids);
        if (ids.empty()) return;
        if (e.trigger) {
            static constexpr const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
            const char* name = names[static_cast<int>(e.kind)];
            for (ObjectId id : ids) {
                auto* b = static_cast<Behaviour*>(Object::resolve(id));
                other = dynamic_cast<Collider*>(Object::resolve(sideA ? e.b : e.a));
                if (!b || !other || !b->gameObject().activeInHierarchy()) continue;
                guarded(b, name, [&] {
                    switch (e.kind) {
                        case EventKind::Enter: b->OnTriggerEnter(*other); break;
                        case EventKind::Stay: b->OnTriggerStay(*other); break;
                        case EventKind::Exit: b->OnTriggerExit(*other); break;
                    }
                });
            }
            return;
        }
        static constexpr const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
        const char* name = names[static_cast<int>(e.kind)];
        const Collision col = makeCollision(*self, *other, e, sideA);
        for (ObjectId id : ids) {
            auto* b = static_cast<Behaviour*>(Object::resolve(id));
            if (!b || !b->gameObject().activeInHierarchy()) continue;
            guarded(b, name, [&] {
                switch (e.kind) {
                    case EventKind::Enter: b->OnCollisionEnter(col); break;
                    case EventKind::Stay: b->OnCollisionStay(col); break;
                    case EventKind::Exit: b->OnCollisionExit(col); break;
                }
            });
        }
    }

    static void dispatch(const std::vector<Event>& events) {
        std::vector<ObjectId> ids;
        for (const Event& e : events) {
            deliver(e, true, ids);
            deliver(e, false, ids);
        }
    }

    // ---- removal ----

    void forgetPairs(const ColliderRec* r) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.a == r || it->second.b == r) it = pairs.erase(it);
            else ++it;
        }
    }

    void removeCollider(const Component& c) {
        auto it = colliderOf.find(&c);
        if (it == colliderOf.end()) return;
        ColliderRec* r = it->second;
        colliderOf.erase(it);
        unplace(*r);
        forgetPairs(r);
        colliders.erase(std::find_if(colliders.begin(), colliders.end(), [&](auto& p) { return p.get() == r; }));
    }

    void removeRigidbody(Rigidbody& rb) {
        BodyRec* b = rb.rec_;
        if (!b) return;
        for (auto& c : colliders) {
            if (c->body != b) continue;
            unplace(*c);
            c->body = nullptr;
            c->built = false;  // rebuilt as a static collider
        }
        if (b->inWorld) world.removeRigidBody(b->body.get());
        rb.rec_ = nullptr;
        bodies.erase(std::find_if(bodies.begin(), bodies.end(), [&](auto& p) { return p.get() == b; }));
        topologyDirty = true;
    }
};

// ---- PhysicsWorld -------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    if (World::exists()) impl_->owner = &World::current();
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(World& w) {
    if (auto* p = w.system<PhysicsWorld>()) return *p;
    auto& p = w.addSystem(std::make_unique<PhysicsWorld>());
    p.impl_->owner = &w;
    return p;
}

PhysicsWorld* PhysicsWorld::current() { return World::exists() ? World::current().system<PhysicsWorld>() : nullptr; }

void PhysicsWorld::track(Component& c) { impl_->pending.push_back(c.id()); }

void PhysicsWorld::syncTransforms() { impl_->sync(); }

void PhysicsWorld::physicsStep(float dt) {
    Impl& d = *impl_;
    if (dt > 0) d.dt = dt;
    d.sync();
    if (dt <= 0) return;
    for (auto& b : d.bodies)
        if (b->inWorld) b->preVelocity = b->body->getLinearVelocity();
    d.stepping = true;
    d.world.stepSimulation(dt, 0, dt);
    d.stepping = false;
    d.writeBack();
    std::vector<Event> events;
    d.gather(events);
    Impl::dispatch(events);
}

void PhysicsWorld::endFrame() {
    // A party about to be destroyed ends its pairs now, while both sides are still alive;
    // only the survivor hears of it.
    Impl& d = *impl_;
    struct Ending {
        Event e;
        bool toA, toB;
    };
    std::vector<Ending> endings;
    for (auto it = d.pairs.begin(); it != d.pairs.end();) {
        Pair& p = it->second;
        const bool da = isDying(p.a->c), db = isDying(p.b->c);
        if (!da && !db) {
            ++it;
            continue;
        }
        endings.push_back({Event{EventKind::Exit, p.trigger, p.a->c->id(), p.b->c->id(), {}, {}, {}}, !da, !db});
        it = d.pairs.erase(it);
    }
    std::vector<ObjectId> ids;
    for (const Ending& x : endings) {
        if (x.toA) Impl::deliver(x.e, true, ids);
        if (x.toB) Impl::deliver(x.e, false, ids);
    }
}

void PhysicsWorld::onComponentDestroyed(Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody*>(&c)) impl_->removeRigidbody(*rb);
    else if (dynamic_cast<Collider*>(&c)) impl_->removeCollider(c);
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(const Vector3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));
}
bool PhysicsWorld::queriesHitTriggers() const { return impl_->hitTriggers; }
void PhysicsWorld::setQueriesHitTriggers(bool on) { impl_->hitTriggers = on; }

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::error("ignoreLayerCollision: layers must be in 0..31 (got " + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore) impl_->ignore[x] |= 1u << y;
        else impl_->ignore[x] &= ~(1u << y);
    };
    const std::uint32_t before = impl_->ignore[a];
    set(a, b);
    set(b, a);
    if (impl_->ignore[a] != before) impl_->matrixDirty = true;
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->ignore[a] & (1u << b)) != 0;
}

int PhysicsWorld::simulatedObjectCount() const { return impl_->world.getNumCollisionObjects(); }

bool PhysicsWorld::colliderBounds(const Collider& c, Bounds& out) {
    Impl& d = *impl_;
    d.sync();
    auto it = d.colliderOf.find(&c);
    if (it == d.colliderOf.end()) return false;
    ColliderRec& r = *it->second;
    if (r.place == ColliderRec::Place::None || !r.shape) return false;
    btVector3 mn, mx;
    r.shape->getAabb(d.colliderPose(r), mn, mx);
    out = Bounds::fromMinMax(fromBt(mn), fromBt(mx));
    return true;
}

// ---- queries --------------------------------------------------------------------------

namespace {

bool triggersWanted(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

bool objectWanted(const btBroadphaseProxy* p, int mask, bool triggers) {
    const ObjTag* t = tagOf(static_cast<const btCollisionObject*>(p->m_clientObject));
    if (!t || !t->hasShape) return false;
    if (t->trigger && !triggers) return false;
    // A body's parts are checked one by one in the result callbacks.
    if (t->collider) return (mask & (1 << t->layer)) != 0;
    return true;
}

RaycastHit makeHit(ColliderRec* r, const btVector3& point, const btVector3& normal, float distance, int tri) {
    RaycastHit h;
    h.point = fromBt(point);
    h.normal = fromBt(normal.length2() > 0 ? normal.normalized() : normal);
    h.distance = distance;
    h.collider = Ref<Collider>(r->c);
    h.rigidbody = r->c->attachedRigidbody();
    h.transform = h.rigidbody ? Ref<Transform>(&h.rigidbody->transform()) : Ref<Transform>(&r->c->transform());
    h.triangleIndex = tri;
    return h;
}

struct RayCb : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    bool all;
    btVector3 from, to;
    float length;
    List<RaycastHit> hits;
    RayCb(int m, bool t, bool a, const btVector3& f, const btVector3& e, float len)
        : mask(m), triggers(t), all(a), from(f), to(e), length(len) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return objectWanted(p, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        int part = -1, tri = -1;
        if (r.m_localShapeInfo) {
            if (o->getCollisionShape()->isCompound()) part = r.m_localShapeInfo->m_triangleIndex;
            else tri = r.m_localShapeInfo->m_triangleIndex;
        }
        ColliderRec* c = partOf(o, part);
        if (!c || !(mask & (1 << c->layer)) || (c->trigger && !triggers)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 p = from.lerp(to, r.m_hitFraction);
        RaycastHit h = makeHit(c, p, n, r.m_hitFraction * length, tri);
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        hits.clear();
        hits.push_back(h);
        return r.m_hitFraction;
    }
};

struct SweepCb : btCollisionWorld::ConvexResultCallback {
    int mask;
    bool triggers;
    float length;
    bool found = false;
    RaycastHit hit;
    SweepCb(int m, bool t, float len) : mask(m), triggers(t), length(len) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return objectWanted(p, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Shapes the sphere already overlaps at the start are not hits.
        if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        const btCollisionObject* o = r.m_hitCollisionObject;
        int part = -1, tri = -1;
        if (r.m_localShapeInfo) {
            if (o->getCollisionShape()->isCompound()) part = r.m_localShapeInfo->m_triangleIndex;
            else tri = r.m_localShapeInfo->m_triangleIndex;
        }
        ColliderRec* c = partOf(o, part);
        if (!c || !(mask & (1 << c->layer)) || (c->trigger && !triggers)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        hit = makeHit(c, r.m_hitPointLocal, n, r.m_hitFraction * length, tri);
        found = true;
        return r.m_hitFraction;
    }
};

struct OverlapCb : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    bool firstOnly;
    std::vector<ColliderRec*> found;
    OverlapCb(const btCollisionObject* p, int m, bool t, bool f) : probe(p), mask(m), triggers(t), firstOnly(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        if (firstOnly && !found.empty()) return false;
        return objectWanted(p, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderRec* c = partOf(other);
        if (!c || !(mask & (1 << c->layer)) || (c->trigger && !triggers)) return 0;
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
    Impl& d = *impl_;
    d.sync();
    const float len = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    RayCb cb(layerMask, triggersWanted(triggers, d.hitTriggers), false, from, to, len);
    d.world.rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    if (hit) *hit = cb.hits.front();
    return true;
}

List<RaycastHit> PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                          int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return {};
    Impl& d = *impl_;
    d.sync();
    const float len = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    RayCb cb(layerMask, triggersWanted(triggers, d.hitTriggers), true, from, to, len);
    d.world.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return std::move(cb.hits);
}

bool PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0) || !(radius > 0)) return false;
    Impl& d = *impl_;
    d.sync();
    const float len = std::min(maxDistance, kMaxQueryDistance);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * len));
    SweepCb cb(layerMask, triggersWanted(triggers, d.hitTriggers), len);
    d.world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.found) return false;
    if (hit) *hit = cb.hit;
    return true;
}

List<Ref<Collider>> PhysicsWorld::overlapSphere(const Vector3& center, float radius, int layerMask,
                                                QueryTriggerInteraction triggers, bool firstOnly) {
    List<Ref<Collider>> out;
    if (!(radius >= 0)) return out;
    Impl& d = *impl_;
    d.sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCb cb(&probe, layerMask, triggersWanted(triggers, d.hitTriggers), firstOnly);
    d.world.contactTest(&probe, cb);
    for (ColliderRec* r : cb.found) out.push_back(Ref<Collider>(r->c));
    return out;
}

}  // namespace dd
