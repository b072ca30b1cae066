// NavMeshAgent: the component side; the crowd step itself lives in nav_system.cpp.
#include "platform/nav/nav_mesh_agent.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/nav/nav_detail.h"

namespace dd {
namespace {
// Reads and steers one agent through its slot in the world's crowd. The link is crowdIndex_: at -1
// the agent has no slot, and the getters fall back to fixed answers or to the transform's
// position. Orders such as setDestination and warp go on to the NavSystem, which places the agent
// and searches paths, while the getters read the crowd's data as it stands. OnEnable has to
// register the agent before a destination or a warp is accepted. Path length is cached here until
// the crowd steps again or a change of path or position clears its stamp.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kMaxStraightPath = 256;
Vector3 toV(const float* p) { return {p[0], p[1], p[2]}; }
}  // namespace

DD_REGISTER(NavMeshAgent) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.field("autoBraking", &NavMeshAgent::autoBraking);
    t.field("isStopped", &NavMeshAgent::isStopped);
    t.field("updatePosition", &NavMeshAgent::updatePosition);
    t.field("updateRotation", &NavMeshAgent::updateRotation);
    t.field("areaMask", &NavMeshAgent::areaMask);
    t.field("baseOffset", &NavMeshAgent::baseOffset);
    t.field("radius", &NavMeshAgent::radius);
    t.field("height", &NavMeshAgent::height);
    t.field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
    // The lambda drops the bool that setDestination returns, so code that assigns the property
    // does not learn whether the target was accepted.
    t.property("destination", &NavMeshAgent::destination,
               [](NavMeshAgent& a, Vector3 v) { a.setDestination(v); });
    t.property("remainingDistance", &NavMeshAgent::remainingDistance, nullptr);
    t.property("desiredVelocity", &NavMeshAgent::desiredVelocity, nullptr);
    t.property("velocity", &NavMeshAgent::velocity, &NavMeshAgent::setVelocity);
    t.property("pathPending", &NavMeshAgent::pathPending, nullptr);
    t.property("hasPath", &NavMeshAgent::hasPath, nullptr);
    t.property("isOnNavMesh", &NavMeshAgent::isOnNavMesh, nullptr);
    t.property("nextPosition", &NavMeshAgent::nextPosition, &NavMeshAgent::setNextPosition);
    t.property("steeringTarget", &NavMeshAgent::steeringTarget, nullptr);
    t.op("SetDestination", &NavMeshAgent::setDestination);
    t.op("Warp", &NavMeshAgent::warp);
    t.op("ResetPath", &NavMeshAgent::resetPath);
}

// Null when no world exists, which callers must expect during shutdown. Unlike NavSystem::of, used
// in OnEnable, this does not create the system.
NavSystem* NavMeshAgent::system() const {
    if (!World::exists()) return nullptr;
    return World::current().system<NavSystem>();
}

void NavMeshAgent::OnEnable() { NavSystem::of(World::current()).registerAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (NavSystem* s = system()) s->unregisterAgent(*this);
}

// The common gate for the getters: null covers a missing system, an agent without a slot and a
// mesh without a crowd, so callers need one test before they touch the crowd.
static const dtCrowdAgent* crowdAgent(NavSystem* s, int idx) {
    if (!s || idx < 0 || !s->impl().crowd) return nullptr;
    return s->impl().crowd->getAgent(idx);
}

bool NavMeshAgent::setDestination(Vector3 target) {
    NavSystem* s = system();
    // An enabled agent can still lack a slot, for instance when it stands too far from the mesh,
    // so being registered is not enough to take a destination.
    if (!s || !registered_ || crowdIndex_ < 0) {
        log::error("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh ('" +
                   gameObject().name() + "')");
        return false;
    }
    return s->requestDestination(*this, target);
}

float NavMeshAgent::remainingDistance() const {
    NavSystem* s = system();
    const dtCrowdAgent* ag = crowdAgent(s, crowdIndex_);
    // Without a slot there is no path to measure: a remembered destination counts as out of reach,
    // no destination as already there.
    if (!ag) return hasDestination_ ? kInfinity : 0.0f;
    if (!hasDestination_ || ag->targetState == DT_CROWDAGENT_TARGET_NONE) return 0.0f;
    // Covers searches still running as well as failed ones, so a test such as remainingDistance <
    // 1 cannot pass before a path exists.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return kInfinity;
    // The stamp holds the step in which the length was computed, so repeated reads between two
    // steps cost one path query. Code that changes the path or position sets the stamp to all ones
    // to force a new measurement.
    if (remainingStamp_ == s->stepCount()) return remainingCache_;
    const dtPathCorridor& c = ag->corridor;
    float d = 0;
    if (c.getPathCount() > 0) {
        float pts[kMaxStraightPath * 3];
        unsigned char flags[kMaxStraightPath];
        dtPolyRef refs[kMaxStraightPath];
        int n = 0;
        const dtStatus st = s->impl().query->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), pts,
                                                              flags, refs, &n, kMaxStraightPath, 0);
        // With no corner list to add up, the straight line to the corridor's end serves as the
        // estimate.
        if (dtStatusFailed(st) || n == 0) {
            d = dtVdist(ag->npos, c.getTarget());
        } else {
            const float* prev = ag->npos;
            for (int i = 0; i < n; ++i) {
                // Adds up the legs from the agent through the corners: corners 3 m and then 4 m
                // further on give 7.
                d += dtVdist(prev, &pts[i * 3]);
                prev = &pts[i * 3];
            }
            // A path with more corners than the buffer holds comes back cut short, without the end
            // flag on its last point. The rest is then taken as a straight line, which makes the
            // result a lower bound.
            if (!(flags[n - 1] & DT_STRAIGHTPATH_END)) d += dtVdist(prev, c.getTarget());
        }
    }
    remainingCache_ = d;
    remainingStamp_ = s->stepCount();
    return d;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = crowdAgent(system(), crowdIndex_);
    return ag ? toV(ag->nvel) : Vector3::zero();
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = crowdAgent(system(), crowdIndex_);
    return ag ? toV(ag->vel) : Vector3::zero();
}

void NavMeshAgent::setVelocity(Vector3 v) {
    NavSystem* s = system();
    if (!crowdAgent(s, crowdIndex_)) return;
    dtCrowdAgent* ag = s->impl().crowd->getEditableAgent(crowdIndex_);
    const float f[3] = {v.x, v.y, v.z};
    // Both fields are set so that velocity() and desiredVelocity() agree until the next crowd step
    // works out a new desired velocity.
    dtVcopy(ag->vel, f);
    dtVcopy(ag->nvel, f);
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = crowdAgent(system(), crowdIndex_);
    if (!ag || !hasDestination_) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = crowdAgent(system(), crowdIndex_);
    return ag && hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // Pending and failed searches both report PathInvalid; pathPending() tells them apart.
    if (!hasPath()) return NavMeshPathStatus::PathInvalid;
    const dtCrowdAgent* ag = crowdAgent(system(), crowdIndex_);
    return ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = crowdAgent(system(), crowdIndex_);
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = crowdAgent(system(), crowdIndex_);
    // The transform's position already contains baseOffset, so the fallback adds nothing, while
    // the crowd's position lies on the mesh and needs it added.
    if (!ag) return transform().position();
    return toV(ag->npos) + Vector3(0, baseOffset, 0);
}

void NavMeshAgent::setNextPosition(Vector3 p) {
    NavSystem* s = system();
    if (!crowdAgent(s, crowdIndex_)) return;
    // Passes allowWarp as false, so this call never teleports, and keepVelocity as true, so the
    // simulated speed carries on.
    if (!s->moveAgentTo(*this, p - Vector3(0, baseOffset, 0), false, true)) return;
    if (updatePosition) s->writeTransform(*this);
}

Vector3 NavMeshAgent::steeringTarget() const {
    const dtCrowdAgent* ag = crowdAgent(system(), crowdIndex_);
    if (!ag) return transform().position();
    // The first three floats are the nearest corner. It is a point on the mesh, without
    // baseOffset.
    if (ag->ncorners > 0) return toV(ag->cornerVerts);
    return toV(ag->npos);
}

bool NavMeshAgent::warp(Vector3 pos) {
    NavSystem* s = system();
    if (!s || !registered_ || !s->hasMesh()) return false;
    const Vector3 onMesh = pos - Vector3(0, baseOffset, 0);
    if (crowdIndex_ < 0) {
        if (!s->placeAgent(*this, onMesh, Vector3::zero())) return false;
    } else {
        s->teleport(*this, onMesh, false);
        // teleport returns nothing; when it finds no mesh near pos it takes the agent out of the
        // crowd, and the lost index is the sign of failure.
        if (crowdIndex_ < 0) return false;
    }
    if (updatePosition) s->writeTransform(*this);
    return true;
}

void NavMeshAgent::resetPath() {
    // Clearing hasDestination_ matters even without a slot, because placeAgent would otherwise
    // take up the old destination as soon as the agent joins the crowd.
    hasDestination_ = false;
    retargetPending_ = false;
    remainingStamp_ = ~std::uint64_t{0};
    NavSystem* s = system();
    if (crowdAgent(s, crowdIndex_)) s->impl().crowd->resetMoveTarget(crowdIndex_);
}

}  // namespace dd
