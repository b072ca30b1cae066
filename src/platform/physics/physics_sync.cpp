// Scene to Bullet: colliders' shapes and placement, rigid bodies and their settings, and the
// write-back of simulated bodies to their transforms.
#include "platform/physics/physics_world_impl.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/log.h"

namespace dd {

namespace detail {

// Null for a null object or one without a tag; callers have to check.
ObjTag* tagOf(const btCollisionObject* o) { return o ? static_cast<ObjTag*>(o->getUserPointer()) : nullptr; }

// The collider behind part `index` of a Bullet object (a compound child or the whole shape).
ColliderRec* partOf(const btCollisionObject* o, int index) {
    // A collider with an object of its own answers at once. For a body the child shape at index
    // names the collider. An index outside the compound, such as -1, and a body with a single
    // plain shape both fall through to the first solid, and a body without solids gives null.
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
    // buildShape stores the record in the shape's user pointer. A shape without one falls back to
    // the collision object, with -1 because no child is known.
    if (auto* r = static_cast<ColliderRec*>(w->getCollisionShape()->getUserPointer())) return r;
    return partOf(w->getCollisionObject(), -1);
}

// The mode of higher rank wins, whichever side it comes from. Minimum against Multiply gives
// Multiply, so 0.5 and 0.4 combine to 0.2. The table is indexed by the enum's value, so a change
// to the enum's order has to be made here too.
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
    // Bullet calls this only for contacts where an object carries CF_CUSTOM_MATERIAL_CALLBACK,
    // which placeStandalone and rebuildBody both set. If either collider cannot be found, the
    // values Bullet combined itself stay in place.
    ColliderRec* a = partOf(w0);
    ColliderRec* b = partOf(w1);
    if (!a || !b) return false;
    // Read from the components: a static collider's material may change between the full
    // syncs that bring its other settings over.
    const PhysicMaterial& ma = a->c->material;
    const PhysicMaterial& mb = b->c->material;
    cp.m_combinedFriction = combine(ma.frictionCombine, mb.frictionCombine, ma.dynamicFriction, mb.dynamicFriction);
    cp.m_combinedRestitution = combine(ma.bounceCombine, mb.bounceCombine, ma.bounciness, mb.bounciness);
    return true;
}

// Shapes are built from sizes, which cannot be negative, so a mirrored object collides with the
// size of its unmirrored self.
Vector3 absScale(const Vector3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// The limit is on the squared distance, so points up to about 1e-5 apart count as the same.
bool near(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

// Destroying an object takes its children along, so a pending destroy on an ancestor counts as
// well as one on the collider itself.
bool isDying(const Collider* c) {
    if (c->destroyPending()) return true;
    for (const Transform* t = &c->transform(); t; t = t->parent())
        if (t->gameObject().destroyPending()) return true;
    return false;
}

}  // namespace detail

// Vertices and indices are compared by pointer, not by content; a mesh edited in place shows only
// through meshRevision. Centre and size allow near()'s tolerance, while radius and height must
// match exactly.
bool Collider::Shape::sameAs(const Shape& o) const {
    return kind == o.kind && near(center, o.center) && near(size, o.size) && radius == o.radius && height == o.height &&
           direction == o.direction && vertices == o.vertices && indices == o.indices && convex == o.convex &&
           meshRevision == o.meshRevision;
}

// A component can arrive both from the first scan and from the pending list, so one that already
// has a record is left alone. The serial comes from the instance id and later decides which side
// of a pair is a.
void PhysicsWorld::Impl::adoptComponent(Component* comp) {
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
        // Colliders adopted earlier may have looked for their body before it had a record, so all
        // of them have to look again.
        topologyDirty = true;
    }
}

// The owner's objects are scanned once; after that new components come in through pending. An id
// whose object has died in the meantime resolves to nothing and is skipped.
void PhysicsWorld::Impl::adopt() {
    if (!scanned) {
        scanned = true;
        if (owner) {
            for (auto& go : owner->objects())
                for (auto& c : go->components()) adoptComponent(c.get());
        }
    }
    if (pending.empty()) return;
    std::vector<ObjectId> ids;
    // The list is taken over first, so the loop does not walk pending itself.
    ids.swap(pending);
    for (ObjectId id : ids)
        if (auto* c = dynamic_cast<Component*>(Object::resolve(id))) adoptComponent(c);
}

// Expects scale to be free of signs and r.body to be up to date, since a mesh is built differently
// for a moving body. The scale goes into the shape's dimensions, so poses carry none. When nothing
// can be built, shape stays null and the caller leaves the collider out of the world.
void PhysicsWorld::Impl::buildShape(ColliderRec& r, const Collider::Shape& s, const Vector3& scale) {
    // The shape goes before meshArray, because a triangle mesh shape refers to that array.
    r.shape.reset();
    r.meshArray.reset();
    // A small volume rather than zero, because computeMass divides by the sum of volumes.
    r.volume = 1e-6f;
    using K = Collider::Shape::Kind;
    switch (s.kind) {
        case K::Box: {
            // A size of (2, 1, 1) with scale (1, 2, 1) gives half extents (1, 1, 0.5) and a volume
            // of 4. The floor keeps a flat box from having no thickness.
            btVector3 half = toBt(Vector3::scale(absScale(s.size), scale) * 0.5f);
            half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
            auto box = std::make_unique<btBoxShape>(half);
            // A thin box needs a margin smaller than itself: with a smallest half extent of 0.02
            // the margin is 0.01, and from 0.08 upwards it is 0.04.
            box->setMargin(std::min<btScalar>(0.04f, half[half.minAxis()] * 0.5f));
            r.volume = 8 * half.x() * half.y() * half.z();
            r.shape = std::move(box);
            break;
        }
        case K::Sphere: {
            // A sphere cannot be stretched, so the largest of the three scales applies to the
            // whole radius.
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
            // The height includes both round ends, while Bullet wants only the straight part.
            // Height 2 and radius 0.5 with scale (1, 2, 1) along y give 4 - 1 = 3. A capsule
            // shorter than its two ends becomes a sphere.
            float cyl = std::max(0.0f, std::fabs(s.height) * along - 2 * rad);
            if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
            else if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
            else r.shape = std::make_unique<btCapsuleShape>(rad, cyl);
            r.volume = 3.14159f * rad * rad * (cyl + 1.33333f * rad);
            break;
        }
        case K::Mesh: {
            // Without vertices or at least one whole triangle no shape is made.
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
            // The bounding box stands in for the mesh's volume, and the floor covers flat meshes,
            // whose box has none.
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
                // Bullet reads meshVerts and meshIdx in place through the array instead of copying
                // them, so they must not change while the shape is alive.
                r.meshIdx.assign(s.indices->begin(), s.indices->end());
                auto arr = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(r.meshIdx.size() / 3), r.meshIdx.data(), static_cast<int>(3 * sizeof(int)),
                    static_cast<int>(s.vertices->size()), r.meshVerts.data(), static_cast<int>(3 * sizeof(btScalar)));
                r.shape = std::make_unique<btBvhTriangleMeshShape>(arr.get(), true);
                // The shape does not own the array, so the record keeps it for as long as the
                // shape.
                r.meshArray = std::move(arr);
            }
            break;
        }
    }
    // partOf reads this back to name the collider. The record must stay at its address, which
    // holds because adoptComponent allocates each one separately.
    if (r.shape) r.shape->setUserPointer(&r);
}

// The centre goes through the full transform, scale included, while the returned pose has only
// turn and place, since the shape is already scaled.
btTransform PhysicsWorld::Impl::colliderPose(const ColliderRec& r) const {
    const Transform& t = r.c->transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(r.desc.center)));
}

// Works on the body the collider was placed with, so callers must run it before they change
// r.body. It does nothing for a collider that is not placed.
void PhysicsWorld::Impl::unplace(ColliderRec& r) {
    if (r.place == ColliderRec::Place::Solid && r.body) {
        auto& v = r.body->solids;
        v.erase(std::remove(v.begin(), v.end(), &r), v.end());
        r.body->shapeDirty = true;
        // The body may still point at this collider's shape; it rejoins once rebuilt.
        removeBody(*r.body);
    } else if (r.place == ColliderRec::Place::Standalone) {
        // Only taken out of the world; the object itself is kept and placeStandalone uses it
        // again.
        world.removeRigidBody(r.object.get());
        if (r.body) {
            auto& v = r.body->triggers;
            v.erase(std::remove(v.begin(), v.end(), &r), v.end());
        }
    }
    r.place = ColliderRec::Place::None;
}

// Places static colliders and triggers that follow a body, and needs r.shape to be set. The object
// has no mass: with a body it is kinematic, because its transform is driven from outside, and
// without one it is static.
void PhysicsWorld::Impl::placeStandalone(ColliderRec& r) {
    if (!r.object) {
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, r.shape.get());
        r.object = std::make_unique<btRigidBody>(ci);
    }
    btRigidBody& o = *r.object;
    o.setCollisionShape(r.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Contacts of a trigger are still found, which gather needs, but they push nothing.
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
    // The tag has to be complete before this call, because the pair filter reads it when Bullet
    // pairs the new object. Group 1 with mask -1 leaves nothing out by mask.
    world.addRigidBody(&o, 1, -1);
    // A trigger carried by a body must not fall asleep while it is being moved; a static collider
    // has nothing to stay awake for.
    o.forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (r.body) r.body->triggers.push_back(&r);
    r.place = ColliderRec::Place::Standalone;
    wakeAround(o);
}

// Bodies asleep where a static collider appears or moves would otherwise float or stay inside it.
void PhysicsWorld::Impl::wakeAround(btCollisionObject& o) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* obj = static_cast<btCollisionObject*>(p->m_clientObject);
            // Static and kinematic objects are left as they are, since only dynamic bodies have to
            // react.
            if (auto* rb = btRigidBody::upcast(obj); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
            return true;
        }
    } waker;
    btVector3 mn, mx;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
    // The margin also reaches bodies that only rest against the collider without overlapping it.
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(mn - pad, mx + pad, waker);
}

// Pose of a solid collider in its body's object frame.
void PhysicsWorld::Impl::relativePose(const ColliderRec& r, Vector3& pos, Quaternion& rot) const {
    // The offset is turned back by the body's rotation but not divided by its scale, so it stays
    // in world units. For an unturned body at (10, 0, 0) and a collider centre at (10, 2, 0) it is
    // (0, 2, 0).
    const Transform& bt = r.body->rb->transform();
    const Transform& ct = r.c->transform();
    Quaternion inv = Quaternion::inverse(bt.rotation());
    pos = inv * (ct.transformPoint(r.desc.center) - bt.position());
    rot = (inv * ct.rotation()).normalized();
}

// Finding receivers means a type check per component; redo it only when the objects'
// components change (the signature folds in their never-reused instance numbers).
void PhysicsWorld::Impl::updateListens(ColliderRec& r, const GameObject& go, const BodyRec* body) {
    std::uint64_t sig = 0;
    auto fold = [&](const GameObject& g) {
        for (auto& comp : g.components()) sig = sig * 0x100000001B3ull + comp->instanceId();
        sig = sig * 31 + g.components().size();
    };
    fold(go);
    const GameObject* bodyGo = body ? &body->rb->gameObject() : nullptr;
    // receivers() also delivers to the body's object, so its components count here too, but not
    // twice when the collider sits on that same object.
    if (bodyGo && bodyGo != &go) fold(*bodyGo);
    if (sig == r.listenSignature) return;
    r.listenSignature = sig;
    auto any = [](const GameObject& g) {
        for (auto& comp : g.components())
            if (comp->is<Behaviour>()) return true;
        return false;
    };
    r.listens = any(go) || (bodyGo && bodyGo != &go && any(*bodyGo));
}

// Null also when the rigid body exists but has not been adopted yet.
BodyRec* PhysicsWorld::Impl::bodyRecOf(const Collider& c) const {
    Ref<Rigidbody> rb = c.attachedRigidbody();
    return rb ? rb->rec_ : nullptr;
}

// Brings one collider up to date with the least work that will do: nothing, a new pose, new
// material values, or a full removal and placement. Bodies' queued moves must already have been
// applied, and finishBody must follow for the bodies marked shapeDirty here.
void PhysicsWorld::Impl::syncCollider(ColliderRec& r) {
    Collider& c = *r.c;
    GameObject& go = c.gameObject();
    const Transform& t = c.transform();
    const std::uint64_t v = t.version();
    const bool moved = v != r.version;
    // Which body a collider belongs to changes only with the scene's structure (parents,
    // components, destroys), so the look up the hierarchy waits for such a change.
    const std::uint64_t structure = owner ? owner->structureVersion() : 0;
    const bool restructured = !owner || structure != r.structureSeen;
    // Nothing it is built from can have changed: no structure change and no setting of any
    // collider written since it was last looked at, and it has not moved (or is out of the
    // simulation, where its place does not matter). A body's colliders come here before
    // every step and query.
    const std::uint64_t edits = Collider::settingsEdits();
    const bool settled = r.editsSeen == edits && !restructured && !topologyDirty;
    if (settled && (r.place == ColliderRec::Place::None || (!moved && !r.forceReplace))) return;
    // When only the transform changed, the stored description still holds and c.shape() need not
    // be asked.
    const bool settingsSeen = r.built && r.editsSeen == edits && !r.forceReplace;
    BodyRec* body = (restructured || topologyDirty || !r.built) ? bodyRecOf(c) : r.body;
    r.structureSeen = structure;
    const bool bodyActive = !body || body->rb->gameObject().activeInHierarchy();
    const bool want = go.activeInHierarchy() && c.enabled && bodyActive;
    if (!want) {
        // unplace comes before r.body changes, as it has to find the lists of the old body.
        if (r.place != ColliderRec::Place::None) unplace(r);
        r.body = body;
        r.editsSeen = edits;
        return;
    }
    // Moves of colliders without a body are counted by Transform::watchedChanges, which
    // staticsSettled compares; those with a body are looked at by bodiesSync instead.
    c.transform().setWatched(body == nullptr);
    if (restructured || body != r.body || !r.built) updateListens(r, go, body);
    r.editsSeen = edits;
    const Collider::Shape s = settingsSeen ? r.desc : c.shape();
    const Vector3 scale = (moved || !r.built) ? absScale(t.lossyScale()) : r.scale;
    // A mesh also depends on its body: under a dynamic one it becomes a convex hull, so a change
    // of body rebuilds it.
    const bool shapeChanged = !r.built || !s.sameAs(r.desc) || !near(scale, r.scale) ||
                              (s.kind == Collider::Shape::Kind::Mesh && body != r.body);
    const int layer = go.layer();
    // A trigger on a body gets its own object instead of joining the body's shape, so it adds
    // neither mass nor solid contacts.
    const ColliderRec::Place wantPlace = body && !c.isTrigger ? ColliderRec::Place::Solid : ColliderRec::Place::Standalone;
    const bool materialChanged = !(c.material == r.material);
    if (shapeChanged || wantPlace != r.place || body != r.body || c.isTrigger != r.trigger || layer != r.layer ||
        r.forceReplace) {
        unplace(r);
        // Set after unplace, which needs the old body, and before buildShape, which needs the new
        // one.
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
        // A collider that could not be built stays unplaced until something about it changes.
        if (!r.shape) return;
        if (wantPlace == ColliderRec::Place::Solid) {
            relativePose(r, r.relPos, r.relRot);
            body->solids.push_back(&r);
            // The body is not touched yet. finishBody rebuilds it once, after all its colliders
            // have been looked at.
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
        // A collider that moved along with its body keeps its relative pose, so the costly rebuild
        // is spared. The dot product is taken without sign because q and -q are the same turn.
        if (!near(p, r.relPos) || std::fabs(Quaternion::dot(q, r.relRot)) < 1 - 1e-6f) {
            r.relPos = p;
            r.relRot = q;
            r.body->shapeDirty = true;
        }
    } else if (r.place == ColliderRec::Place::Standalone) {
        r.object->setWorldTransform(colliderPose(r));
        // Bullet would refresh the box in its next step; doing it now lets a query before that
        // step find the collider in its new place.
        world.updateSingleAabb(r.object.get());
        if (!r.body) wakeAround(*r.object);
    }
}

// The velocities are saved on the component, from where rebuildBody or finishBody restores them
// when the body comes back.
void PhysicsWorld::Impl::removeBody(BodyRec& b) {
    if (!b.inWorld) return;
    b.rb->velocity_ = fromBt(b.body->getLinearVelocity());
    b.rb->angularVelocity_ = fromBt(b.body->getAngularVelocity());
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Bullet puts a body's origin at its centre of mass. An unturned object at (0, 5, 0) with com (0,
// 1, 0) has its body at (0, 6, 0), and writeBack takes the same offset off again.
btTransform PhysicsWorld::Impl::bodyPose(const BodyRec& b) const {
    const Transform& t = b.rb->transform();
    const Quaternion q = t.rotation();
    return btTransform(toBt(q), toBt(t.position() + q * b.com));
}

// Runs before the colliders are synced, so that they already see the transforms moved here. Mass,
// kinematic and layer changes only mark the body, and finishBody does the rebuild.
void PhysicsWorld::Impl::syncBodySettings(BodyRec& b) {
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
    // Bullet takes a mass of zero as immovable, so a dynamic body gets a tiny one at the least.
    const float mass = std::max(rb.mass.get(), 1e-7f);
    const int layer = rb.gameObject().layer();
    if (mass != b.mass || rb.isKinematic != b.kinematic || layer != b.layer) b.shapeDirty = true;
}

// Sets b.com, the shape and the diagonal inertia, spreading the mass over the solids by volume.
// Each solid must already have its shape and relative pose.
void PhysicsWorld::Impl::computeMass(BodyRec& b, btCollisionShape*& shape, btVector3& inertia, float mass) {
    b.com = Vector3::zero();
    if (b.solids.empty()) {
        shape = &b.empty;
        // A body without colliders still gets some inertia, since Bullet treats zero as unable to
        // turn.
        inertia = btVector3(1, 1, 1) * (mass * 0.1f);
        b.compound.reset();
        return;
    }
    float total = 0;
    for (ColliderRec* r : b.solids) total += r->volume;
    // Volumes 1 and 3 at x = 0 and x = 4 put the centre at x = 3.
    for (ColliderRec* r : b.solids) b.com += r->relPos * (r->volume / total);
    // With one solid, com equals its relative position, so the shape sits at the body's origin
    // without an offset. A w near 1 or -1 means no turn either.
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
        // Children are placed relative to the centre of mass, which is the origin of the Bullet
        // body.
        const Vector3 off = r->relPos - b.com;
        b.compound->addChildShape(btTransform(toBt(r->relRot), toBt(off)), r->shape.get());
        const float m = mass * r->volume / total;
        btVector3 local;
        r->shape->calculateLocalInertia(m, local);
        const btMatrix3x3 rot(toBt(r->relRot));
        const btVector3 d = toBt(off);
        for (int i = 0; i < 3; ++i) {
            btScalar v = 0;
            // This is the diagonal of the child's inertia after turning it into the body's frame.
            // The next step adds the parallel axis term: a mass of 2 at offset (3, 0, 0) adds
            // nothing about x and 18 about y and z.
            for (int j = 0; j < 3; ++j) v += rot[i][j] * rot[i][j] * local[j];
            inertia[i] += v + m * (d.length2() - d[i] * d[i]);
        }
    }
    shape = b.compound.get();
}

// The body leaves the world while its shape, mass and flags change, and comes back with the
// velocity it had. The btRigidBody is made once and reused. applySettings and the pose in
// finishBody must follow, because what they have cached is invalidated here.
void PhysicsWorld::Impl::rebuildBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    const bool wasIn = b.inWorld;
    btVector3 lin = toBt(rb.velocity_), ang = toBt(rb.angularVelocity_);
    if (wasIn) {
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // The component's mass is noted even for a kinematic body, which Bullet gets as massless;
    // otherwise syncBodySettings would find a difference at each look and rebuild again.
    b.mass = std::max(rb.mass.get(), 1e-7f);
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
    // Set after the mass, because Bullet marks a body static when it is given no mass, and this
    // replaces those flags.
    body.setCollisionFlags(flags);
    // Otherwise adding the body would give it the world's gravity; applySettings decides it per
    // body.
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
    // Triggers that follow the body carry a copy of its motion, which would go stale when it
    // switches between kinematic and dynamic.
    for (ColliderRec* t : b.triggers) t->tag.motion = b.tag.motion;
    // The pose and the settings below are reapplied for the new shape.
    b.version = ~0ull;
    b.drag = b.angularDrag = -1;
    b.constraints = -1;
    b.ccdMode = -1;
    // No real gravity comes near this value, so applySettings is bound to set it again.
    b.gravity = Vector3(1e30f, 0, 0);
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    // The thinnest half extent later sets the sweep distances; zero for a body without colliders
    // turns sweeping off.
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
        // A body that was kinematic still carries this state, which activate() does not replace,
        // so it has to be forced back or the body would never sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
        body.setLinearVelocity(lin);
        body.setAngularVelocity(ang);
    }
}

// Each setting is pushed only when it differs from the value last applied. Needs b.body, so it
// runs after rebuildBody.
void PhysicsWorld::Impl::applySettings(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dampingDt) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.dampingDt = dt;
        // Bullet keeps (1 - d)^dt of the velocity per step; the game's drag keeps 1 - drag * dt.
        auto damping = [&](float drag) -> btScalar {
            // Drag 1 at dt 0.02 keeps 0.98 per step; the damping is then 1 - 0.98^50, about 0.636,
            // and Bullet's own formula leads back to 0.98. When drag * dt reaches 1 nothing is
            // kept, and the early return spares pow a base of zero or less.
            const float keep = 1.0f - std::max(0.0f, drag) * dt;
            if (keep <= 0) return 1;
            return 1 - std::pow(keep, 1.0f / dt);
        };
        body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
    const int cons = static_cast<int>(rb.constraints.get());
    if (cons != b.constraints) {
        b.constraints = cons;
        // A factor of 0 cancels movement along a frozen axis, 1 leaves it alone.
        auto free = [&](RigidbodyConstraints f) -> btScalar { return hasFlag(rb.constraints.get(), f) ? 0 : 1; };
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
        // A sleeping body would not notice the new gravity until something else woke it.
        if (!b.kinematic) body.activate();
    }
    const int ccd = static_cast<int>(rb.collisionDetectionMode.get());
    if (ccd != b.ccdMode) {
        b.ccdMode = ccd;
        // Sweeping engages only when a step moves the body further than the threshold,
        // so even discrete bodies get it where they would otherwise tunnel.
        if (b.kinematic || b.minHalfExtent <= 0) {
            // A threshold of zero turns Bullet's sweep off.
            body.setCcdMotionThreshold(0);
        } else {
            const bool continuous = rb.collisionDetectionMode != CollisionDetectionMode::Discrete;
            // With a half extent of 0.5 a continuous body sweeps once a step moves it more than
            // 0.25, a discrete one only beyond 1.
            body.setCcdMotionThreshold(b.minHalfExtent * (continuous ? 0.5f : 2.0f));
            body.setCcdSweptSphereRadius(b.minHalfExtent * 0.9f);
        }
    }
}

// Last stage of a sync, after the body's colliders. It rebuilds the body or puts it back into the
// world, then applies settings and finally the pose, each relying on the one before.
void PhysicsWorld::Impl::finishBody(BodyRec& b) {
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
        // The reset number marks a body just built or put back, whose old pose means nothing as
        // the start of a sweep.
        const bool placed = b.version == ~0ull;
        b.version = v;
        const btTransform pose = bodyPose(b);
        btRigidBody& body = *b.body;
        body.setWorldTransform(pose);
        // A kinematic body keeps its last pose as the start of the sweep, so it pushes.
        if (!b.kinematic || placed) body.setInterpolationWorldTransform(pose);
        // writeBack records the number of its own moves, so only a move from outside gets here,
        // and that has to wake the body.
        if (!b.kinematic) body.activate(true);
        world.updateSingleAabb(&body);
    }
}

// True when nothing has changed since the last full sync except, perhaps, bodies and what hangs on
// them. Without an owner there is no structure number to compare, so each sync is a full one.
bool PhysicsWorld::Impl::staticsSettled() const {
    return owner && bodyPartsValid && !topologyDirty && !matrixDirty && pending.empty() &&
           fullStructure == owner->structureVersion() && fullWatched == Transform::watchedChanges() &&
           fullEdits == Collider::settingsEdits();
}

void PhysicsWorld::Impl::sync() {
    if (stepping) return;
    if (staticsSettled()) bodiesSync();
    else fullSync();
}

void PhysicsWorld::Impl::fullSync() {
    if (stepping) return;
    adopt();
    if (matrixDirty) {
        matrixDirty = false;
        // Placed objects leave the world and come back, so Bullet forms their pairs anew and asks
        // the filter again.
        for (auto& c : colliders) c->forceReplace = true;
        for (auto& b : bodies) b->forceReplace = true;
    }
    // The three loops must keep this order: queued moves reach the transforms, colliders read them
    // and mark their bodies, and the bodies are rebuilt from the finished lists.
    for (auto& b : bodies) syncBodySettings(*b);
    for (auto& c : colliders) syncCollider(*c);
    for (auto& b : bodies) finishBody(*b);
    topologyDirty = false;
    bodyParts.clear();
    for (auto& c : colliders)
        if (c->body) bodyParts.push_back(c.get());
    bodyPartsValid = true;
    // The counters are read after the work, so changes made by the sync itself do not count as
    // news next time.
    fullStructure = owner ? owner->structureVersion() : 0;
    fullWatched = Transform::watchedChanges();
    fullEdits = Collider::settingsEdits();
    bodiesSeen = true;
    bodiesMoves = Transform::changes();
    bodiesEdits = fullEdits;
    bodiesStructure = fullStructure;
}

void PhysicsWorld::Impl::bodiesSync() {
    // Nothing moved, no setting written and the structure as it was since the last time:
    // a query after a query is free.
    const std::uint64_t moves = Transform::changes(), edits = Collider::settingsEdits();
    const std::uint64_t structure = owner ? owner->structureVersion() : 0;
    if (bodiesSeen && moves == bodiesMoves && edits == bodiesEdits && structure == bodiesStructure) return;
    // Only what moved since needs a look, unless a setting or the structure changed.
    const bool movesOnly = bodiesSeen && edits == bodiesEdits && structure == bodiesStructure;
    bodiesSeen = true;
    // Noted before the work, unlike in fullSync: moves made below lead to one more look, which
    // passes over bodies that have settled.
    bodiesMoves = moves;
    bodiesEdits = edits;
    bodiesStructure = structure;
    if (!movesOnly) {
        for (auto& b : bodies) syncBodySettings(*b);
        for (ColliderRec* c : bodyParts) syncCollider(*c);
        for (auto& b : bodies) finishBody(*b);
        return;
    }
    // Compares numbers only, so a body at rest costs no pose or shape work.
    auto settled = [](const BodyRec& b) {
        if (b.shapeDirty || b.forceReplace || !b.body || b.rb->transform().version() != b.version) return false;
        for (const ColliderRec* r : b.solids)
            if (r->c->transform().version() != r->version) return false;
        for (const ColliderRec* r : b.triggers)
            if (r->c->transform().version() != r->version) return false;
        return true;
    };
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (settled(b)) continue;
        syncBodySettings(b);
        for (ColliderRec* r : b.solids) syncCollider(*r);
        // A trigger may leave the list while it is synced.
        for (std::size_t i = 0; i < b.triggers.size(); ++i) syncCollider(*b.triggers[i]);
        finishBody(b);
    }
}

// Inside an open batch only the first query syncs, so moves made between its queries are not seen
// until the batch is over. Outside a batch each query syncs.
void PhysicsWorld::Impl::querySync() {
    const std::uint64_t batch = openQueryBatch();
    if (batch != 0 && batch == batchSynced) return;
    batchSynced = batch;
    if (!queryStatsOn()) {
        sync();
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    sync();
    countQuerySync(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
}

// Carries the result of the step back to the transforms. Kinematic bodies are skipped because
// their transform leads, and sleeping ones because they have not moved.
void PhysicsWorld::Impl::writeBack() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.inWorld || b.kinematic) continue;
        btRigidBody& body = *b.body;
        if (!body.isActive()) continue;
        const float maxW = b.rb->maxAngularVelocity;
        const btVector3 w = body.getAngularVelocity();
        // The spin is shortened without changing its axis: with a limit of 7 a speed of 14 is
        // halved. A negative limit means none.
        if (maxW >= 0 && w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
        const btTransform& tr = body.getWorldTransform();
        const Quaternion q = fromBt(tr.getRotation());
        Transform& t = b.rb->transform();
        t.setPosition(fromBt(tr.getOrigin()) - q * b.com);
        t.setRotation(q);
        // Noted so that the next sync does not take the simulation's own move for one by the game,
        // which would set the pose again and keep the body awake.
        b.version = t.version();
        // Solids moved along with the body and are up to date. Triggers are left out on purpose:
        // their older number makes the next sync carry their objects to the new place.
        for (ColliderRec* r : b.solids) r->version = r->c->transform().version();
    }
}

}  // namespace dd
