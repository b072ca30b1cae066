// NavMeshAgent: a character steered over the navigation mesh by the world's crowd, so that
// many agents share the streets without walking through one another. The NavSystem moves
// every agent once per frame after Update; behaviours set destinations in Update and read
// the desired velocity to drive root-motion animation. Depends on core and nav_mesh.h.
#pragma once
#include <cstdint>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh.h"

namespace dd {

class NavSystem;

enum class ObstacleAvoidanceType { NoObstacleAvoidance, LowQualityObstacleAvoidance, MedQualityObstacleAvoidance,
                                   GoodQualityObstacleAvoidance, HighQualityObstacleAvoidance };
DD_ENUM(ObstacleAvoidanceType, {"NoObstacleAvoidance", 0}, {"LowQualityObstacleAvoidance", 1},
        {"MedQualityObstacleAvoidance", 2}, {"GoodQualityObstacleAvoidance", 3}, {"HighQualityObstacleAvoidance", 4})

class NavMeshAgent : public Behaviour {
    DD_OBJECT(NavMeshAgent, Behaviour)
public:
    /// Top speed in m/s.
    float speed = 3.5f;
    /// Turn rate in degrees per second when updateRotation is on.
    float angularSpeed = 120.0f;
    /// m/s².
    float acceleration = 8.0f;
    /// Once this close (metres along the path) to its destination the agent stops steering
    /// and brakes at its acceleration.
    float stoppingDistance = 0.0f;
    /// Slow down on the approach so as not to overshoot the destination point.
    bool autoBraking = true;
    /// Keeps the path but brakes to a stand.
    bool isStopped = false;
    /// Write the simulated position into the transform each frame.
    bool updatePosition = true;
    /// Turn the transform towards the direction of travel.
    bool updateRotation = true;
    /// Areas the agent may walk (bit per area id); NavMesh::allAreas for all.
    int areaMask = NavMesh::allAreas;
    /// Height of the transform's pivot above the mesh.
    float baseOffset = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

    void OnEnable() override;
    void OnDisable() override;

    /// Asks for a path to target (snapped to the nearest mesh point); false when the agent is
    /// not on a mesh or no mesh point is near target.
    bool setDestination(Vector3 target);
    /// The destination asked for last (snapped onto the mesh).
    Vector3 destination() const { return destination_; }
    /// Path length in metres from the agent to the end of its path; Infinity while the path
    /// is being computed or failed, 0 when the agent has no destination.
    float remainingDistance() const;
    /// Velocity the agent wants this frame, obstacle avoidance included (m/s).
    Vector3 desiredVelocity() const;
    /// Actual velocity of the simulation (m/s).
    Vector3 velocity() const;
    /// Overrides the simulated velocity (zero stands the agent still at once).
    void setVelocity(Vector3 v);
    /// True between setDestination and the crowd finishing the path search.
    bool pathPending() const;
    /// True while the agent follows a path to a destination.
    bool hasPath() const;
    /// How complete the current path is.
    NavMeshPathStatus pathStatus() const;
    /// True when the agent stands on the mesh.
    bool isOnNavMesh() const;
    /// Simulated position on the mesh (the transform follows it when updatePosition is on).
    Vector3 nextPosition() const;
    /// Moves the simulated position over the mesh towards p (root-motion style).
    void setNextPosition(Vector3 p);
    /// Next corner the agent is heading for.
    Vector3 steeringTarget() const;
    /// Puts the agent at the nearest mesh point to pos; it keeps its destination. False when
    /// no mesh point is near pos.
    bool warp(Vector3 pos);
    /// Forgets the destination and path; the agent brakes to a stand.
    void resetPath();

private:
    friend class NavSystem;
    NavSystem* system() const;
    int crowdIndex_ = -1;
    bool registered_ = false;
    bool hasDestination_ = false;
    bool placementWarned_ = false;
    bool retargetPending_ = false;
    Vector3 destination_;
    // Where the agent was on its last placement try, to retry only after it moved.
    std::uint64_t lastPlacementVersion_ = 0;
    std::uint64_t lastPlacementMesh_ = 0;
    // The transform version right after the system last wrote it; anything else means another
    // mover (root motion, a script) placed the body and the agent must follow.
    std::uint64_t writtenVersion_ = 0;
    // Another mover placed the body this frame: its place, not the crowd's step, is the truth.
    bool followedBody_ = false;
    // Cache of the last computed path length.
    mutable float remainingCache_ = 0;
    mutable std::uint64_t remainingStamp_ = ~std::uint64_t{0};
};

}  // namespace dd
