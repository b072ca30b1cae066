// Queries: rays, sphere sweeps and overlaps against the simulated world.
#include "platform/physics/physics_world_impl.h"

#include <algorithm>
#include <cmath>

namespace dd {

// ---- queries --------------------------------------------------------------------------

namespace {

// An explicit Collide wins over the world's setting; only UseGlobal consults it, and any other
// value leaves triggers out.
bool triggersWanted(QueryTriggerInteraction q, bool global) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

// A cheap filter before the exact tests. Mask 5 has bits 0 and 2 set, so it admits standalone
// colliders on layers 0 and 2. A body with no solid colliders has an empty shape and is skipped.
bool objectWanted(const btBroadphaseProxy* p, int mask, bool triggers) {
    const ObjTag* t = tagOf(static_cast<const btCollisionObject*>(p->m_clientObject));
    if (!t || !t->hasShape) return false;
    if (t->trigger && !triggers) return false;
    // A body's parts are checked one by one in the result callbacks.
    if (t->collider) return (mask & (1 << t->layer)) != 0;
    return true;
}

// The collider is the part that was struck, but the transform is its rigidbody's when it has one.
// A zero normal is kept as it is, since normalizing it would divide by zero. A triangle index of
// -1 means none was reported.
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

// Works in two modes. With all set, each accepted hit is kept and the closest fraction stays at
// its start, so Bullet goes on to the full length. Otherwise each nearer hit replaces the last and
// shortens the ray.
struct RayCb : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    bool all;
    btVector3 from, to;
    float length;
    List<RaycastHit> hits;
    RayCb(int m, bool t, bool a, const btVector3& f, const btVector3& e, float len)
        : mask(m), triggers(t), all(a), from(f), to(e), length(len) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        if (!objectWanted(p, mask, triggers)) return false;
        // Bullet's ray test against convex shapes is approximate and misses some short rays
        // near the face of a large box (a town's ground) and some long ones over thin slabs;
        // a collider that is a box on its own is tested exactly here instead.
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Bullet declares this filter const, but the box test has to record its hit, hence the
            // cast. Returning false afterwards keeps Bullet from testing the same box again.
            const_cast<RayCb*>(this)->boxHit(o, *static_cast<const btBoxShape*>(shape));
            return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        int part = -1, tri = -1;
        // For a compound Bullet puts the child's index in the triangle field, so the same number
        // means a part there and a mesh triangle elsewhere.
        if (r.m_localShapeInfo) {
            if (o->getCollisionShape()->isCompound()) part = r.m_localShapeInfo->m_triangleIndex;
            else tri = r.m_localShapeInfo->m_triangleIndex;
        }
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return record(o, partOf(o, part), r.m_hitFraction, n, tri);
    }

private:
    btScalar record(const btCollisionObject* o, ColliderRec* c, btScalar fraction, const btVector3& normal, int tri) {
        // Parts of a body can differ in layer, so the mask is checked again here. Returning the
        // unchanged fraction ignores the hit without shortening the ray, so a rejected part hides
        // nothing behind it.
        if (!c || !(mask & (1 << c->layer)) || (c->trigger && !triggers)) return m_closestHitFraction;
        const btVector3 p = from.lerp(to, fraction);
        RaycastHit h = makeHit(c, p, normal, fraction * length, tri);
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        // Hits from boxHit have not been compared with the closest one by Bullet, so farther ones
        // are turned away here.
        if (fraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = o;
        hits.clear();
        hits.push_back(h);
        return fraction;
    }
    // The exact slab test of the ray against an oriented box; an origin inside it is no hit.
    void boxHit(const btCollisionObject* o, const btBoxShape& box) {
        const btTransform& tr = o->getWorldTransform();
        const btTransform inv = tr.inverse();
        // The ray is moved into the box's own axes, with d its whole length, so the t values are
        // fractions of it. For half size 1, a = -3 and d = 8, the slab is entered at 0.25 and left
        // at 0.5.
        const btVector3 a = inv * from, d = inv * to - a;
        const btVector3 h = box.getHalfExtentsWithMargin();
        btScalar enter = 0, leave = 1;
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
            // A ray parallel to this pair of faces would divide by about zero. It misses if it
            // starts outside them; otherwise this axis sets no limit.
            if (std::fabs(d[k]) < btScalar(1e-12)) {
                if (a[k] < -h[k] || a[k] > h[k]) return;
                continue;
            }
            btScalar t0 = (-h[k] - a[k]) / d[k], t1 = (h[k] - a[k]) / d[k];
            if (t0 > t1) std::swap(t0, t1);
            // The last slab entered is the face that was hit, so its axis is remembered. Because
            // enter starts at 0, an origin inside every slab leaves axis at -1.
            if (t0 > enter) {
                enter = t0;
                axis = k;
            }
            // Starting leave at 1 rejects boxes past the ray's end. A box behind the origin gives
            // a negative leave and fails the next test.
            leave = std::min(leave, t1);
            if (enter > leave) return;
        }
        if (axis < 0) return;  // the origin is inside
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        record(o, partOf(o, -1), enter, tr.getBasis() * n, -1);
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
        // Despite its name, m_hitPointLocal holds a world position in Bullet's sweeps. Bullet
        // reports no hit farther than the current closest fraction, so overwriting the previous
        // one keeps the nearest.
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
        // This skips further objects after the first find, but the object being tested can still
        // add more of its parts, so firstOnly may yield several colliders.
        if (firstOnly && !found.empty()) return false;
        return objectWanted(p, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are close but apart. Exact touching, at distance 0,
        // still counts as an overlap.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderRec* c = partOf(other);
        if (!c || !(mask & (1 << c->layer)) || (c->trigger && !triggers)) return 0;
        // One collider can produce several contact points, but it is listed once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
    Impl& d = *impl_;
    d.querySync();
    // The cap keeps the end point finite when the caller passes an infinite distance.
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
    d.querySync();
    const float len = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    RayCb cb(layerMask, triggersWanted(triggers, d.hitTriggers), true, from, to, len);
    d.world.rayTest(from, to, cb);
    // Hits arrive in the order Bullet visits objects, not by distance, so they are sorted here.
    // Hits at equal distance have no fixed order.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return std::move(cb.hits);
}

// Sweeps a sphere from origin and finds the first collider it meets. The reported distance is how
// far the centre travels before contact, not the distance from origin to the contact point.
bool PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0) || !(radius > 0)) return false;
    Impl& d = *impl_;
    d.querySync();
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
    // A zero radius is allowed and becomes a tiny sphere below; negative and NaN radii give an
    // empty list.
    if (!(radius >= 0)) return out;
    Impl& d = *impl_;
    d.querySync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is a temporary object that is not added to the world. It carries no tag, and
    // OverlapCb recognizes it by address.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCb cb(&probe, layerMask, triggersWanted(triggers, d.hitTriggers), firstOnly);
    d.world.contactTest(&probe, cb);
    for (ColliderRec* r : cb.found) out.push_back(Ref<Collider>(r->c));
    return out;
}

}  // namespace dd
