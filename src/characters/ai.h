// AI: a walking NPC of the open world. A humanoid steered through a navigation agent, with a
// coarse behaviour state machine run five times a second (speed, stop flag, lock-on button,
// health bar and battle stance per state) and a patrol that either follows a waypoint route
// cyclically, pausing at each point, or wanders to random reachable points around an origin.
// Guards (Enemy) add vision and combat on top. Depends on core, nav, the humanoid, the
// waypoint route, the character hub.
#pragma once
#include "characters/humanoid.h"
#include "characters/way_point_generator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/ui/selectable.h"

namespace dd {

enum class CurrentStates { Idle = 0, Patrolling = 1, Chasing = 2, Attacking = 3, Battle = 4, Dead = 5 };
DD_ENUM(CurrentStates, {"Idle", 0}, {"Patrolling", 1}, {"Chasing", 2}, {"Attacking", 3}, {"Battle", 4}, {"Dead", 5})

class AI : public Humanoid {
    DD_OBJECT(AI, Humanoid)
public:
    CurrentStates currentStates = CurrentStates::Idle;
    Ref<Transform> PatrollingOrigin;
    float patrollingRadius = 50;
    float patrollIdleStateTime = 10;
    Ref<WayPointGenerator> Waypoints;
    Ref<Transform> CurrentPoint;
    int currentPointIndex = 0;
    bool Staying = false;
    Ref<Transform> target;
    Ref<NavMeshAgent> agent;
    Ref<ThirdPersonMovementController> character;
    Vector3 RandomMove;
    bool Detect = false;
    Ref<Button> LockBtn;

    // Virtual operations added here, after the humanoid's.
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

    /// One patrol decision along the route.
    void FollowWaypoints();
    /// One patrol decision towards a random reachable point.
    void RandomMovement();
    /// A random navigation-mesh point within radius of the patrol centre; the origin when none.
    Vector3 RandomNavmeshLocation(float radius);
    /// Follows a transform's position every frame.
    void SetTarget(Ref<Transform> t);
    /// Walks to a point (and stops following any transform).
    void SetTarget(Vector3 point);

    /// Speed, stop flag, lock button, bar and stance for the current state.
    void applyStateTable();

protected:
    /// The behaviour loop: a patrol decision and the state table every 0.2 s.
    Co behaviourLoop();
    /// True when the arrival check lets the patrol pick its next destination.
    bool readyForNextDestination();
    /// The player object of the live hub, or null.
    static Ref<GameObject> hubPlayer();
    /// Shows or hides the lock-on button and the health bar as the state table asks.
    virtual void showOverhead(bool lockButton, bool bar);

private:
    void findNavigationReferences();
    Co stay();
};

}  // namespace dd
