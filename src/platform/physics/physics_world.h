// PhysicsWorld: the world system that runs the rigid-body simulation on Bullet.
//
// Model:
// - Every Rigidbody is one Bullet body made of the solid colliders on its object and on
//   children without a body of their own; colliders without any body are static. Triggers
//   are separate no-response objects that follow their body (or stay where they are).
// - Before every step (and every query) components and transforms are synced into Bullet:
//   objects switched off, colliders disabled and changed settings are noticed there, and a
//   Transform whose version() moved is pushed in (static and kinematic ones follow it, a
//   dynamic one is placed there). physicsStep(dt) then steps Bullet by exactly dt in one
//   substep and writes every awake dynamic body's pose back to its Transform. Static
//   colliders are looked at only when something that could change one happened since they
//   last were: anything added, removed, switched, re-parented or moved to another layer, a
//   static collider's transform moved, or a collider setting (enabled, size, mesh...)
//   written; otherwise a step or a query syncs only the bodies and their colliders.
// - Contacts and trigger overlaps are gathered after the step and dispatched afterwards;
//   pairs are tracked across steps so that each Enter and Exit comes exactly once. A pair
//   reports only when one party is a dynamic body (contacts) or has any body at all
//   (triggers), and never between layers the collision matrix ignores. A party that leaves
//   the simulation or is about to be destroyed ends its pairs with an Exit to the other
//   side; a party freed out of turn (destroyImmediate) ends them silently.
// - Callbacks reach every Behaviour on the collider's object and, when the body sits on a
//   parent, on the body's object, enabled or not (so that a callback can enable them).
// Bullet stays inside this module's .cpp files. Depends on platform/core.
#pragma once
#include <memory>

#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace dd {

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The physics of w, added to it if it has none yet (call outside the frame loop).
    static PhysicsWorld& install(World& w);
    /// The current world's physics, or nullptr when there is no world or no physics.
    static PhysicsWorld* current();

    /// Syncs, steps Bullet by exactly dt (one substep), writes poses back, then calls back.
    void physicsStep(float dt) override;
    /// Ends the pairs of parties about to be destroyed, telling the survivors.
    void endFrame() override;
    /// Takes a freed collider or body out of the simulation; its pairs end silently.
    void onComponentDestroyed(Component& c) override;

    /// m/s²; applies to every body with useGravity.
    Vector3 gravity() const;
    void setGravity(const Vector3& g);
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool on);
    /// The 32 × 32 layer collision matrix.
    void ignoreLayerCollision(int layer1, int layer2, bool ignore);
    bool getIgnoreLayerCollision(int layer1, int layer2) const;

    /// Brings the simulation up to date with components and transforms.
    void syncTransforms();

    // The queries behind Physics:: (see physics.h); hit may be null.
    bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    List<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers);
    bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    List<Ref<Collider>> overlapSphere(const Vector3& center, float radius, int layerMask,
                                      QueryTriggerInteraction triggers, bool firstOnly);

    /// World-space box of a simulated collider; false when it is not in the simulation.
    bool colliderBounds(const Collider& c, Bounds& out);
    /// Number of Bullet collision objects in the simulation (for tests and tools).
    int simulatedObjectCount() const;

    /// Internal: new colliders and rigid bodies announce themselves here.
    void track(Component& c);
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd
