/*
 * Sets up and tears down the Bullet world, takes components out of it, and forwards the public
 * calls to the implementation object. New components are only queued by id, while destroyed ones
 * lose their records at once. Setters mostly change stored state and raise dirty flags or
 * counters. A bounds request syncs first, so it reads the shapes and poses as they stand after
 * pending changes.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace dd {

PhysicsWorld::Impl::Impl() {
    filter.ignore = ignore;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(toBt(gravity));
    // Bullet then refreshes the boxes of active objects only, so a static object that is moved
    // needs its box updated explicitly.
    world.setForceUpdateAllAabbs(false);
    // Swept bodies are stopped by predicted contacts; without this they would land dead.
    world.setApplySpeculativeContactRestitution(true);
    // Contacts closing more slowly than this get no bounce, which lets resting bodies settle.
    world.getSolverInfo().m_restitutionVelocityThreshold = kBounceThreshold;
    // This hook is a Bullet global, shared by every physics world in the process.
    gContactAddedCallback = &onContactAdded;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& c : colliders) {
        if (c->object && c->place == ColliderRec::Place::Standalone) world.removeRigidBody(c->object.get());
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        // A component can outlive this world; a null rec_ keeps it from pointing at a freed
        // record.
        if (b->rb) b->rb->rec_ = nullptr;
    }
}

void PhysicsWorld::Impl::removeCollider(const Component& c) {
    auto it = colliderOf.find(&c);
    if (it == colliderOf.end()) return;
    ColliderRec* r = it->second;
    colliderOf.erase(it);
    bodyPartsValid = false;
    unplace(*r);
    forgetPairs(r);
    // The record is freed last because unplace and forgetPairs still use r.
    colliders.erase(std::find_if(colliders.begin(), colliders.end(), [&](auto& p) { return p.get() == r; }));
}

void PhysicsWorld::Impl::removeRigidbody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    bodyPartsValid = false;
    // Colliders outlive their body, so each one drops its pointer to the record before that record
    // is erased below.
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

// ---- PhysicsWorld -------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    if (World::exists()) impl_->owner = &World::current();
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(World& w) {
    if (auto* p = w.system<PhysicsWorld>()) return *p;
    auto& p = w.addSystem(std::make_unique<PhysicsWorld>());
    // The constructor picked the current world, which need not be w.
    p.impl_->owner = &w;
    return p;
}

PhysicsWorld* PhysicsWorld::current() { return World::exists() ? World::current().system<PhysicsWorld>() : nullptr; }

void PhysicsWorld::track(Component& c) { impl_->pending.push_back(c.id()); }

void PhysicsWorld::syncTransforms() { impl_->fullSync(); }



void PhysicsWorld::onComponentDestroyed(Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody*>(&c)) impl_->removeRigidbody(*rb);
    else if (dynamic_cast<Collider*>(&c)) impl_->removeCollider(c);
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(const Vector3& g) {
    impl_->gravity = g;
    ++detail::physicsEdits;  // every body's gravity follows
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
    // The matrix is kept symmetric: ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row
    // 5. Comparing row a alone therefore detects any change, and a repeated call leaves
    // matrixDirty untouched.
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
    // A collider can have a record without being placed in the simulation; out is left unwritten
    // then.
    if (r.place == ColliderRec::Place::None || !r.shape) return false;
    btVector3 mn, mx;
    r.shape->getAabb(d.colliderPose(r), mn, mx);
    out = Bounds::fromMinMax(fromBt(mn), fromBt(mx));
    return true;
}

}  // namespace dd
