/*
 * Two clocks move the character. A coroutine makes the slow decisions: it picks a patrol
 * destination, sets currentStates and lets applyStateTable turn that state into agent speed,
 * stance and overhead display. Update does the per-frame steering, sending the agent after target
 * and feeding its desired velocity to the movement controller. The patrol methods and the pause
 * after an arrival meet in Staying, which blocks new destinations until stay() clears it. Start
 * looks up the agent and controller, and the code that uses them tests for null.
 */
#include "characters/ai.h"

#include "characters/camera_lock_on.h"
#include "characters/character_hub.h"
#include "platform/core/random.h"
#include "platform/core/type_builder.h"
#include "platform/nav/nav_mesh.h"

namespace dd {

DD_REGISTER(AI) {
    t.field("currentStates", &AI::currentStates);
    t.field("PatrollingOrigin", &AI::PatrollingOrigin);
    t.field("patrollingRadius", &AI::patrollingRadius);
    t.field("patrollIdleStateTime", &AI::patrollIdleStateTime);
    t.field("Waypoints", &AI::Waypoints);
    t.field("CurrentPoint", &AI::CurrentPoint);
    t.field("currentPointIndex", &AI::currentPointIndex);
    t.field("Staying", &AI::Staying);
    t.field("target", &AI::target);
    t.field("agent", &AI::agent, false);
    t.field("character", &AI::character, false);
    t.field("RandomMove", &AI::RandomMove);
    t.field("Detect", &AI::Detect);
    t.field("LockBtn", &AI::LockBtn);
    t.op("FollowWaypoints", &AI::FollowWaypoints);
    t.op("RandomMovement", &AI::RandomMovement);
    t.op("RandomNavmeshLocation", &AI::RandomNavmeshLocation);
    // SetTarget is overloaded, so the casts are needed to name which version each registration
    // means.
    t.op("SetTarget", static_cast<void (AI::*)(Ref<Transform>)>(&AI::SetTarget));
    t.op("SetTarget", static_cast<void (AI::*)(Vector3)>(&AI::SetTarget));
}

void AI::OnEnable() { StartCoroutine(behaviourLoop()); }

void AI::Start() {
    Humanoid::Start();
    findNavigationReferences();
}

void AI::findNavigationReferences() {
    agent = getComponent<NavMeshAgent>();
    character = getComponent<ThirdPersonMovementController>();
    if (!Waypoints) Waypoints = getComponentInChildren<WayPointGenerator>(true);
    // A route parented to something would move along with that parent, so it is detached and its
    // points stay put while the NPC walks. The new name still tells whose route it is. A route
    // that already has no parent keeps its name.
    if (Waypoints && Waypoints->transform().parent()) {
        Waypoints->gameObject().setName(gameObject().name() + " Waypoints");
        Waypoints->transform().setParent(nullptr, true);
    }
    if (agent) {
        agent->updateRotation = false;
        agent->updatePosition = true;
    }
}

void AI::Update() {
    if (!agent || !character) return;
    // Sent again every frame so that a moving target is followed. With no target, the destination
    // given by SetTarget(Vector3) stays in force.
    if (target && agent->isOnNavMesh()) agent->setDestination(target->position());
    if (agent->remainingDistance() > agent->stoppingDistance) character->Move(agent->desiredVelocity(), false, false);
    else character->Move(Vector3::zero(), false, false);
}

void AI::OnTriggerStay(Collider& other) {
    if (other.compareTag("Player")) currentStates = CurrentStates::Idle;
}

Ref<GameObject> AI::hubPlayer() {
    MissionHub* hub = MissionHub::live();
    return hub ? hub->playerObject() : Ref<GameObject>();
}

// Besides answering, this starts the pause: an agent still moving within its stopping distance
// counts as arrived. An agent with no path, or with zero velocity even in the middle of one,
// counts as ready.
bool AI::readyForNextDestination() {
    if (Staying || !agent || agent->pathPending()) return false;
    if (agent->hasPath() && agent->velocity().sqrMagnitude() > 0) {
        if (agent->remainingDistance() <= agent->stoppingDistance) {
            // Set before the coroutine starts, so the next pass returns early and cannot start a
            // second pause.
            Staying = true;
            StartCoroutine(stay());
        }
        return false;
    }
    return true;
}

void AI::FollowWaypoints() {
    if (!readyForNextDestination() || !Waypoints) return;
    List<Ref<Transform>>& points = Waypoints->waypoints;
    // Holds only until a first point is chosen. After the index wraps to 0, CurrentPoint is set
    // and the other branch runs. An empty route leaves CurrentPoint null and the index at 0.
    if (currentPointIndex == 0 && !CurrentPoint) {
        // The route starts at the waypoint nearest the player (the NPC itself without one).
        Ref<GameObject> player = hubPlayer();
        const Vector3 from = player ? player->transform().position() : transform().position();
        float best = mathf::Infinity;
        for (const Ref<Transform>& p : points) {
            if (!p) continue;
            const float d = Vector3::distance(p->position(), from);
            if (d < best) {
                best = d;
                CurrentPoint = p;
            }
        }
        for (int i = 0; i < points.count(); ++i)
            if (CurrentPoint && points[i] == CurrentPoint) currentPointIndex = i;
    } else {
        CurrentPoint = points[currentPointIndex];
    }
    target = CurrentPoint;
    currentStates = CurrentStates::Patrolling;
    // The index names the next point, not the current one. With 4 points and the nearest at 3,
    // target is point 3 and the index becomes (3 + 1) % 4 = 0.
    currentPointIndex = points.count() > 0 ? (currentPointIndex + 1) % points.count() : 0;
}

void AI::RandomMovement() {
    if (!readyForNextDestination()) return;
    RandomMove = RandomNavmeshLocation(patrollingRadius);
    SetTarget(RandomMove);
    currentStates = CurrentStates::Patrolling;
}

Vector3 AI::RandomNavmeshLocation(float radius) {
    const Vector3 centre = PatrollingOrigin ? PatrollingOrigin->position() : transform().position();
    const Vector3 candidate = centre + Random::insideUnitSphere() * radius;
    NavMeshHit hit;
    // Limits the search to areas this agent may walk on; without an agent all areas count.
    const int mask = agent ? agent->areaMask : NavMesh::allAreas;
    // The search distance starts at the candidate, not the centre. With a radius of 50 the
    // candidate can be 50 away and the hit another 50 from it.
    if (NavMesh::samplePosition(candidate, hit, radius, mask)) return hit.position;
    return Vector3::zero();
}

void AI::SetTarget(Ref<Transform> t) { target = t; }

void AI::SetTarget(Vector3 point) {
    // Cleared first, because Update would otherwise replace the point with the old target's
    // position on the next frame.
    target = nullptr;
    if (agent && agent->isOnNavMesh()) agent->setDestination(point);
}

Co AI::stay() {
    currentStates = CurrentStates::Idle;
    co_await Seconds{patrollIdleStateTime};
    // The state stays Idle here; the next patrol decision sets Patrolling.
    Staying = false;
}

Co AI::behaviourLoop() {
    co_await Seconds{0.2f};
    while (true) {
        // Detect suspends only the patrol decision. The state table below still runs, so a state
        // set elsewhere takes effect.
        if (!Detect && !isDead) {
            if (Waypoints) FollowWaypoints();
            else RandomMovement();
        }
        applyStateTable();
        // The table has run for this pass before the loop ends, so a Dead state is applied first.
        // After that, only another OnEnable starts the loop again.
        if (isDead) {
            co_await Seconds{1.0f};
            co_return;
        }
        co_await Seconds{0.2f};
    }
}

void AI::showOverhead(bool lockButton, bool bar) {
    if (LockBtn) LockBtn->gameObject().setActive(lockButton);
    if (healthBar) healthBar->gameObject().setActive(bar);
}

void AI::applyStateTable() {
    auto stance = [this](bool on) {
        if (character) character->setBattleMode(on);
    };
    auto run = [this](float speed, bool stopped) {
        if (!agent) return;
        agent->speed = speed;
        agent->isStopped = stopped;
    };
    switch (currentStates) {
        case CurrentStates::Idle:
            if (agent) {
                agent->speed = 0;
                // Zeroing the velocity as well stops the agent at once instead of letting it slow
                // down. The stop flag is left as the previous state set it.
                agent->setVelocity(Vector3::zero());
            }
            showOverhead(true, false);
            stance(false);
            break;
        case CurrentStates::Patrolling:
            run(0.5f, false);
            showOverhead(true, false);
            stance(false);
            break;
        case CurrentStates::Chasing:
            run(1.0f, false);
            showOverhead(true, false);
            stance(false);
            break;
        case CurrentStates::Attacking:
            run(1.0f, true);
            showOverhead(true, true);
            stance(true);
            break;
        case CurrentStates::Battle:
            run(0.5f, false);
            showOverhead(true, true);
            stance(true);
            break;
        case CurrentStates::Dead:
            if (agent) agent->isStopped = true;
            showOverhead(false, false);
            stance(false);
            // Frees the camera and the player's stance from the lock. BattleModeOff returns early
            // in archer mode, and with no character hub this step is skipped.
            if (CharacterHub* hub = CharacterHub::live())
                if (Ref<CameraLockOn> lock = hub->lockOn()) lock->BattleModeOff();
            break;
        default:
            run(0.5f, false);
            break;
    }
}

}  // namespace dd
