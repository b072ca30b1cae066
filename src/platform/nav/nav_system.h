// NavSystem: the world's navigation back end. It owns the baked mesh, the query object and
// the Detour crowd that moves every enabled NavMeshAgent.
//
// Frame phase: the crowd steps in animate(dt) with order() -100, so it runs after Update and
// the timed sequences (where behaviours set destinations and read desired velocities) and
// before the animation system (order 0) applies root motion and before LateUpdate (where
// cameras read the moved characters). dt is the scaled frame time; at time scale 0 agents
// stand still. Depends on core; Recast/Detour are private to the .cpp files.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/nav/nav_mesh.h"

namespace dd {

class NavMeshAgent;

class NavSystem final : public WorldSystem {
public:
    NavSystem();
    ~NavSystem() override;

    /// The world's NavSystem, added on first use.
    static NavSystem& of(World& world);

    void animate(float dt) override;
    void onComponentDestroyed(Component& c) override;
    int order() const override { return -100; }

    /// True when a mesh is loaded.
    bool hasMesh() const;
    /// Number of agents standing on the mesh.
    int activeAgentCount() const;
    /// Bumped whenever the mesh is replaced or cleared.
    std::uint64_t meshGeneration() const { return meshGeneration_; }
    /// Bumped after every crowd step.
    std::uint64_t stepCount() const { return stepCount_; }

    /// Re-places every agent after impl().mesh was replaced or cleared.
    void meshChanged();

    struct Impl;
    /// Back-end state for this module's own files and the benchmarks.
    Impl& impl() { return *impl_; }

private:
    friend class NavMeshAgent;
    friend class NavMesh;
    void registerAgent(NavMeshAgent& a);
    void unregisterAgent(NavMeshAgent& a);
    /// Rebuilds the crowd big enough for n agents of this radius, keeping the agents in it.
    void resetCrowd(int n, float radius);
    /// Puts the agent into the crowd at the mesh point nearest pos; false when none is near.
    bool placeAgent(NavMeshAgent& a, Vector3 pos, Vector3 vel);
    void dropFromCrowd(NavMeshAgent& a);
    bool requestDestination(NavMeshAgent& a, Vector3 target);
    /// Moves the simulated agent over the surface to pos; jumps there when the surface walk
    /// cannot follow (and allowWarp). Returns false when the agent lost the mesh.
    bool moveAgentTo(NavMeshAgent& a, Vector3 pos, bool allowWarp, bool keepVelocity);
    void teleport(NavMeshAgent& a, Vector3 pos, bool keepVelocity);
    void writeTransform(NavMeshAgent& a);
    std::unique_ptr<Impl> impl_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::uint64_t meshGeneration_ = 1;
    std::uint64_t stepCount_ = 0;
};

}  // namespace dd
