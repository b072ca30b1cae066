// Contacts and triggers: pairs tracked from Bullet's manifolds step by step, and the
// enter / stay / exit callbacks delivered to the behaviours that hear them.
#include "platform/physics/physics_world_impl.h"

#include <chrono>

#include "platform/core/guard.h"

namespace dd {

// The stored normal points towards the pair's a, whichever of the two Bullet keeps as body 0.
// Bullet's normal runs from body 1 to body 0, so it is flipped when a is body 1; makeCollision
// flips it once more for the b side.
void PhysicsWorld::Impl::addPoint(Pair& p, const btManifoldPoint& pt, bool aIsBody0) {
    PairPoint pp;
    pp.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
    pp.normal = aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
    pp.separation = pt.getDistance();
    pp.impulse = pt.getAppliedImpulse();
    p.points.push_back(pp);
}

// Gives the velocity physicsStep noted before the step, because by the time pairs are gathered the
// solver has changed the live one. A collider with no body, or whose body is out of the world,
// counts as still.
Vector3 PhysicsWorld::Impl::velocityOf(const ColliderRec* r) {
    if (!r->body || !r->body->inWorld) return Vector3::zero();
    return fromBt(r->body->preVelocity);
}

// eventCount marks how much of events belongs to this step, so old slots keep the room of their
// points. The returned reference holds only until the next call, which may move the vector. The
// parties are noted by id, since a callback may destroy one before its event is delivered.
Event& PhysicsWorld::Impl::nextEvent(EventKind kind, const Pair& p) {
    if (eventCount == events.size()) events.emplace_back();
    Event& e = events[eventCount++];
    e.kind = kind;
    e.trigger = p.trigger;
    e.a = p.a->c->id();
    e.b = p.b->c->id();
    e.points.clear();
    e.velA = velocityOf(p.a);
    e.velB = velocityOf(p.b);
    return e;
}

// Each point within reach marks its pair with the new stepNo; pairs left with an older number end
// in the sweep at the bottom. Enter and Stay events therefore come before the Exits.
void PhysicsWorld::Impl::gather() {
    ++stepNo;
    const int n = dispatcher.getNumManifolds();
    // The step's events and touched pairs reuse last step's room.
    eventCount = 0;
    touched.clear();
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
            // A known pair is kept by a point within kStayDistance, while a new one also has to
            // come within kTouchDistance below.
            if (d > kStayDistance) continue;
            if (!current || perPoint) {
                ColliderRec* ca = partOf(o0, pt.m_index0);
                ColliderRec* cb = partOf(o1, pt.m_index1);
                if (!ca || !cb || ca == cb) continue;
                // The lower serial becomes a, so a pair has one key whichever way round Bullet
                // lists it. With serial 40 on body 0 and 12 on body 1, aFirst is false, the key is
                // {12, 40} and a is the collider on body 1.
                aFirst = ca->serial < cb->serial;
                PairKey key = aFirst ? PairKey{ca->serial, cb->serial} : PairKey{cb->serial, ca->serial};
                auto it = pairs.find(key);
                if (it == pairs.end()) {
                    if (d > kTouchDistance) continue;  // not touching yet
                    Pair p;
                    if (!spareBuffers.empty()) {  // the room of a pair that ended
                        p.points.swap(spareBuffers.back());
                        spareBuffers.pop_back();
                    }
                    p.a = aFirst ? ca : cb;
                    p.b = aFirst ? cb : ca;
                    p.trigger = trigger;
                    p.fresh = true;
                    it = pairs.emplace(key, std::move(p)).first;
                }
                current = &it->second;
                Pair& p = *current;
                // A pair can turn up several times in a step; only its first point clears the old
                // points and opens an event, and later ones add to it.
                if (p.seen != stepNo) {
                    p.seen = stepNo;
                    p.points.clear();
                    p.event = kNoEvent;
                    // Cleared even when nobody listens, so a listener that arrives later starts
                    // with Stay.
                    const bool fresh = p.fresh;
                    p.fresh = false;
                    if (p.a->listens || p.b->listens) {
                        // touched points into pairs, so nothing may be erased from pairs until the
                        // buffers have been swapped below.
                        touched.push_back(&p);
                        p.event = eventCount;
                        nextEvent(fresh ? EventKind::Enter : EventKind::Stay, p);
                    }
                }
            }
            Pair& p = *current;
            if (p.event == kNoEvent) continue;
            if (!trigger) addPoint(p, pt, aFirst);
        }
    }
    // The points change hands by swapping buffers, so neither side allocates once warm.
    for (Pair* p : touched) events[p->event].points.swap(p->points);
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
        if (p.a->listens || p.b->listens) nextEvent(EventKind::Exit, p);
        // Resting contacts come and go; their points' room is kept for the next pair.
        if (p.points.capacity() > 0 && spareBuffers.size() < 64) {
            p.points.clear();
            spareBuffers.push_back(std::move(p.points));
        }
        it = pairs.erase(it);
    }
}

// A collider out of the simulation is not asleep, so its pairs end. A static one without a body
// counts as asleep, which leaves the answer to the other side. Kinematic bodies are kept from
// deactivating, so their pairs are not frozen.
bool PhysicsWorld::Impl::asleep(const ColliderRec& r) {
    if (r.place == ColliderRec::Place::None) return false;
    if (r.place == ColliderRec::Place::Solid) return r.body->inWorld && !r.body->body->isActive();
    return r.body ? (r.body->inWorld && !r.body->body->isActive()) : true;
}

// Collects the behaviours on the collider's own object and on its rigid body's object when that is
// another one. Ids are kept rather than pointers, because one receiver's callback may destroy the
// next.
void PhysicsWorld::Impl::receivers(Collider& c, std::vector<ObjectId>& out) {
    out.clear();
    auto add = [&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        for (auto& comp : go.components())
            if (comp->is<Behaviour>()) out.push_back(comp->id());
    };
    add(c.gameObject());
    if (Ref<Rigidbody> rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) add(rb->gameObject());
}

// Describes the contact as self sees it. With self moving at 2 along x and other at -3,
// relativeVelocity is -5. An event without points, such as an Exit, gives no contacts and a zero
// impulse.
void PhysicsWorld::Impl::makeCollision(Collision& col, Collider& self, Collider& other, const Event& e, bool sideA) {
    col.contacts.clear();  // keeps its room: steady contacts allocate nothing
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
}

// The pool holds pointers, so growing it for a deeper delivery does not move the scratch an outer
// one is still using.
PhysicsWorld::Impl::Scratch& PhysicsWorld::Impl::scratch(int depth) {
    while (static_cast<int>(scratchPool.size()) <= depth) scratchPool.push_back(std::make_unique<Scratch>());
    return *scratchPool[static_cast<std::size_t>(depth)];
}

namespace {
Collider* colliderAt(ObjectId id) {
    auto* c = static_cast<Component*>(Object::resolve(id));  // pairs only name colliders
    return c && c->is<Collider>() ? static_cast<Collider*>(c) : nullptr;
}
}  // namespace

void PhysicsWorld::Impl::deliver(const Event& e, bool sideA) {
    auto* self = colliderAt(sideA ? e.a : e.b);
    auto* other = colliderAt(sideA ? e.b : e.a);
    if (!self || !other) return;
    // A callback may, through game code, end up delivering again: each depth has its own scratch.
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(++x) {}
        ~Depth() { --d; }
    } depth(deliverDepth);
    Scratch& sc = scratch(depth.d - 1);
    std::vector<ObjectId>& ids = sc.ids;
    receivers(*self, ids);
    if (ids.empty()) return;
    if (e.trigger) {
        static constexpr const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
        const char* name = names[static_cast<int>(e.kind)];
        for (ObjectId id : ids) {
            auto* b = static_cast<Behaviour*>(Object::resolve(id));
            // Looked up again for each receiver, since the callback before may have destroyed the
            // other collider.
            other = colliderAt(sideA ? e.b : e.a);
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
    Collision& col = sc.collision;
    // Built once per side and shared by all its receivers.
    makeCollision(col, *self, *other, e, sideA);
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

void PhysicsWorld::Impl::dispatch() {
    // Callbacks cannot step the world, so the step's events stay put while they run.
    for (std::size_t i = 0; i < eventCount; ++i) {
        deliver(events[i], true);
        deliver(events[i], false);
    }
}

// Pairs hold bare record pointers, so they have to go before the record does. No Exit is sent from
// here.
void PhysicsWorld::Impl::forgetPairs(const ColliderRec* r) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.a == r || it->second.b == r) it = pairs.erase(it);
        else ++it;
    }
}

// The order matters: the scene is synced into Bullet, the world steps, transforms are written
// back, and only then do callbacks run, so they see the new poses. A dt of zero or less syncs and
// does nothing more.
void PhysicsWorld::physicsStep(float dt) {
    Impl& d = *impl_;
    if (dt > 0 && dt != d.dt) {
        d.dt = dt;
        ++detail::physicsEdits;  // the bodies' damping is worked out per step length
    }
    d.sync();
    if (dt <= 0) return;
    for (auto& b : d.bodies)
        if (b->inWorld) b->preVelocity = b->body->getLinearVelocity();
    // While this is set sync() returns at once, so the scene is not pushed into a world in
    // mid-step.
    d.stepping = true;
    if (queryStatsOn()) {
        const auto began = std::chrono::steady_clock::now();
        // Zero substeps makes Bullet advance by exactly dt in one go, without its own fixed-step
        // accumulator.
        d.world.stepSimulation(dt, 0, dt);
        countBulletStep(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    } else {
        d.world.stepSimulation(dt, 0, dt);
    }
    d.stepping = false;
    d.writeBack();
    d.gather();
    d.dispatch();
}

void PhysicsWorld::endFrame() {
    // A party about to be destroyed ends its pairs now, while both sides are still alive;
    // only the survivor hears of it.
    Impl& d = *impl_;
    struct Ending {
        Event e;
        bool toA, toB;
    };
    // Callbacks wait until the walk is over, so none of them runs while pairs is being iterated.
    std::vector<Ending> endings;
    for (auto it = d.pairs.begin(); it != d.pairs.end();) {
        Pair& p = it->second;
        const bool da = isDying(p.a->c), db = isDying(p.b->c);
        if (!da && !db) {
            ++it;
            continue;
        }
        // The Exit carries no points and no velocities. If both sides are dying, neither flag is
        // set and nobody hears of it.
        endings.push_back({Event{EventKind::Exit, p.trigger, p.a->c->id(), p.b->c->id(), {}, {}, {}}, !da, !db});
        it = d.pairs.erase(it);
    }
    for (const Ending& x : endings) {
        if (x.toA) d.deliver(x.e, true);
        if (x.toB) d.deliver(x.e, false);
    }
}

}  // namespace dd
