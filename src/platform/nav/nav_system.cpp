// NavSystem: mesh ownership and the crowd step that moves every agent.
#include "platform/nav/nav_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/nav/nav_detail.h"
#include "platform/nav/nav_mesh_agent.h"

namespace dd {
namespace {

// Owns the mesh, its query and the crowd, and keeps the simulated agents in step with their
// transforms. A registered agent is snapped to the nearest mesh point and given a crowd index; if
// that fails, animate tries again once its transform or the mesh has changed. animate works in a
// fixed order: place agents, follow bodies moved by others, set speeds, step the crowd, write
// transforms back. A new mesh or a larger crowd discards the old crowd and places its agents anew,
// so crowd indices and dtCrowdAgent pointers must not be held across resetCrowd or meshChanged.
constexpr int kQueryNodes = 2048;
constexpr int kMinCrowdCapacity = 64;
// A repeated destination closer than this to the current one slides the path's end over
// the surface instead of searching again, so chasing a walking target stays cheap.
constexpr float kRetargetDistance = 2.0f;

Vector3 toV(const float* p) { return {p[0], p[1], p[2]}; }
void toF(Vector3 v, float* p) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

bool pendingState(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Path length from the agent through its look-ahead corners; negative when the end of the
// path lies beyond them.
float cornerDistanceToEnd(const dtCrowdAgent& ag) {
    // The end flag on the last known corner shows that the whole rest of the path is in view.
    // Without it the sum would stop at a corner partway and make the agent brake there.
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return -1;
    float d = 0;
    const float* prev = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        d += dtVdist(prev, &ag.cornerVerts[i * 3]);
        prev = &ag.cornerVerts[i * 3];
    }
    return d;
}

// Half extents of the search box: radius 0.5 and height 2 reach 1 m to each side and 2 m up and
// down.
void placementExtents(const NavMeshAgent& a, float* half) {
    half[0] = half[2] = std::max(1.0f, a.radius * 2);
    half[1] = std::max(1.0f, a.height);
}

void setupAvoidance(dtCrowd& crowd) {
    dtObstacleAvoidanceParams p;
    // Slot 0 is copied before the loop overwrites it, so the settings not named below keep the
    // crowd's defaults in all four slots.
    std::memcpy(&p, crowd.getObstacleAvoidanceParams(0), sizeof p);
    // Ordered from low to high quality. fillParams picks a row as the enum value minus one, so the
    // two must stay in step.
    const struct { unsigned char divs, rings, depth; } q[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = q[i].divs;
        p.adaptiveRings = q[i].rings;
        p.adaptiveDepth = q[i].depth;
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

}  // namespace

// ---- Impl -----------------------------------------------------------------------------

NavSystem::Impl::Impl() {
    for (float& c : areaCost) c = 1.0f;
    areaCost[NavMesh::kJump] = 2.0f;
    // Slot 0 always stands for all areas, which is what filterSlot falls back to when the slots
    // run out.
    filterMasks.push_back(NavMesh::allAreas);
}

NavSystem::Impl::~Impl() { freeMesh(); }

void NavSystem::Impl::freeMesh() {
    // The crowd and the query both work on the mesh, so they are freed before it. Nulling the
    // pointers lets hasMesh and the later checks see that nothing is left.
    dtFreeCrowd(crowd);
    crowd = nullptr;
    crowdCapacity = 0;
    crowdMaxRadius = 0;
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeNavMesh(mesh);
    mesh = nullptr;
}

dtQueryFilter NavSystem::Impl::filter(int areaMask) const {
    dtQueryFilter f;
    f.setIncludeFlags(nav::areaFlags(areaMask));
    f.setExcludeFlags(0);
    for (int i = 0; i < NavMesh::kMaxAreas; ++i) f.setAreaCost(i, areaCost[i]);
    return f;
}

// Maps an area mask to one of the crowd's filter slots, whose number is the mask's index in
// filterMasks. Agents with equal masks share a slot, and a new mask takes the next free one.
int NavSystem::Impl::filterSlot(int areaMask) {
    for (std::size_t i = 0; i < filterMasks.size(); ++i)
        if (filterMasks[i] == areaMask) return static_cast<int>(i);
    if (static_cast<int>(filterMasks.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        log::error("NavMeshAgent: more than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                   " different area masks in use; this agent walks all areas");
        return 0;
    }
    filterMasks.push_back(areaMask);
    // Without a crowd the mask is just remembered; resetCrowd fills the slots when it creates one.
    if (crowd) *crowd->getEditableFilter(static_cast<int>(filterMasks.size()) - 1) = filter(areaMask);
    return static_cast<int>(filterMasks.size()) - 1;
}

// The crowd holds filter copies with the area costs baked in, so they have to be rewritten after a
// new crowd is made or a cost changes.
void NavSystem::Impl::refreshCrowdFilters() {
    if (!crowd) return;
    for (std::size_t i = 0; i < filterMasks.size(); ++i)
        *crowd->getEditableFilter(static_cast<int>(i)) = filter(filterMasks[i]);
}

dtPolyRef NavSystem::Impl::nearest(const float* p, const float* half, int areaMask, float* outPt) const {
    if (!query) return 0;
    const dtQueryFilter f = filter(areaMask);
    dtPolyRef ref = 0;
    // A search that finds nothing can still succeed and leave ref at 0, so callers test the
    // returned ref and must not read outPt when it is 0.
    if (dtStatusFailed(query->findNearestPoly(p, half, &f, &ref, outPt))) return 0;
    return ref;
}

// ---- NavSystem -----------------------------------------------------------------------

NavSystem::NavSystem() : impl_(std::make_unique<Impl>()) {}
NavSystem::~NavSystem() = default;

NavSystem& NavSystem::of(World& world) {
    if (auto* s = world.system<NavSystem>()) return *s;
    return world.addSystem(std::make_unique<NavSystem>());
}

bool NavSystem::hasMesh() const { return impl_->mesh != nullptr; }

int NavSystem::activeAgentCount() const {
    int n = 0;
    for (auto& r : agents_)
        if (auto* a = r.get(); a && a->crowdIndex_ >= 0) ++n;
    return n;
}

// Registering twice has no effect. With no mesh yet the agent just joins the list, and meshChanged
// or animate places it later.
void NavSystem::registerAgent(NavMeshAgent& a) {
    if (a.registered_) return;
    a.registered_ = true;
    a.crowdIndex_ = -1;
    a.lastPlacementVersion_ = 0;
    a.lastPlacementMesh_ = 0;
    agents_.push_back(Ref<NavMeshAgent>(&a));
    if (impl_->mesh) {
        Transform& t = a.transform();
        placeAgent(a, t.position() - Vector3(0, a.baseOffset, 0), Vector3::zero());
    }
}

void NavSystem::unregisterAgent(NavMeshAgent& a) {
    if (!a.registered_) return;
    dropFromCrowd(a);
    a.registered_ = false;
    // Also sweeps out references whose agents have died, not just this one.
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                                 [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &a; }),
                  agents_.end());
}

void NavSystem::onComponentDestroyed(Component& c) {
    // The cast gives null for other component types. An agent already unregistered by OnDisable
    // returns early on its cleared flag.
    if (auto* a = dynamic_cast<NavMeshAgent*>(&c)) unregisterAgent(*a);
}

void NavSystem::dropFromCrowd(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
}

void NavSystem::meshChanged() {
    // The new number differs from each agent's lastPlacementMesh_, so animate retries agents that
    // failed on the old mesh even if they have not moved.
    ++meshGeneration_;
    for (auto& r : agents_)
        if (auto* a = r.get()) {
            // All indices are cleared before any agent is placed, since placeAgent counts the
            // agents holding one to size the new crowd.
            a->crowdIndex_ = -1;  // the old crowd went with the old mesh
            a->placementWarned_ = false;
        }
    Impl& m = *impl_;
    dtFreeCrowd(m.crowd);
    m.crowd = nullptr;
    m.crowdCapacity = 0;
    if (!m.mesh) return;
    for (auto& r : agents_) {
        NavMeshAgent* a = r.get();
        if (!a) continue;
        placeAgent(*a, a->transform().position() - Vector3(0, a->baseOffset, 0), Vector3::zero());
    }
}

// Replaces the crowd with one that holds at least n agents of up to the given radius, as a crowd's
// size and largest radius are fixed at init. Position and velocity are carried over; paths are
// not, and placeAgent searches them again from the stored destination.
void NavSystem::resetCrowd(int n, float radius) {
    Impl& m = *impl_;
    struct Saved {
        NavMeshAgent* agent;
        Vector3 pos;
        Vector3 vel;
    };
    std::vector<Saved> saved;
    for (auto& r : agents_) {
        NavMeshAgent* a = r.get();
        if (!a || a->crowdIndex_ < 0 || !m.crowd) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(a->crowdIndex_);
        saved.push_back({a, toV(ag->npos), toV(ag->vel)});
        // The index belongs to the crowd about to be freed. Clearing it also makes the count in
        // placeAgent start from zero as the agents return.
        a->crowdIndex_ = -1;
    }
    dtFreeCrowd(m.crowd);
    m.crowd = nullptr;
    // Capacity starts from the present one and doubles, so it never shrinks here: the 65th agent
    // takes 64 to 128. Doubling keeps these costly rebuilds rare as agents trickle in.
    int cap = std::max(kMinCrowdCapacity, m.crowdCapacity);
    while (cap < n) cap *= 2;
    const float maxRadius = std::max({radius, m.crowdMaxRadius, 0.5f});
    m.crowd = dtAllocCrowd();
    if (!m.crowd || !m.crowd->init(cap, maxRadius, m.mesh)) {
        log::error("NavSystem: cannot create the crowd for " + std::to_string(cap) + " agents");
        dtFreeCrowd(m.crowd);
        m.crowd = nullptr;
        m.crowdCapacity = 0;
        return;
    }
    m.crowdCapacity = cap;
    m.crowdMaxRadius = maxRadius;
    setupAvoidance(*m.crowd);
    // A new crowd knows none of the area masks, so its filters are filled before agents that refer
    // to them are added.
    m.refreshCrowdFilters();
    for (const Saved& s : saved) placeAgent(*s.agent, s.pos, s.vel);
}

static void fillParams(NavSystem::Impl& m, const NavMeshAgent& a, float maxSpeed, dtCrowdAgentParams& p) {
    // Zeroing first gives the fields not set below a defined value.
    std::memset(&p, 0, sizeof p);
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, maxSpeed);
    // Both ranges follow from the radius: at 0.5 they are 6 m for neighbours and walls and 15 m
    // for shortening the path.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    const int avoid = static_cast<int>(a.obstacleAvoidanceType);
    if (avoid > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // The enum starts with no avoidance at 0, so low to high quality, 1 to 4, map to slots 0 to 3.
    // For 0 the clamp gives slot 0, which goes unused because the flag is not set.
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(avoid - 1, 0, 3));
    p.queryFilterType = static_cast<unsigned char>(m.filterSlot(a.areaMask));
}

// Snaps the agent to the mesh near pos and adds it to the crowd, growing the crowd if needed. The
// agent must not hold an index yet, because the capacity test counts it on top of those that do.
bool NavSystem::placeAgent(NavMeshAgent& a, Vector3 pos, Vector3 vel) {
    Impl& m = *impl_;
    // Noted before anything can fail, so that a failed try is not repeated each frame while
    // neither the body nor the mesh changes.
    a.lastPlacementVersion_ = a.transform().version();
    a.lastPlacementMesh_ = meshGeneration_;
    if (!m.mesh) return false;
    float half[3], p[3], snapped[3];
    placementExtents(a, half);
    toF(pos, p);
    if (!m.nearest(p, half, a.areaMask, snapped)) {
        // Warns once per spell off the mesh; a successful placement or a new mesh arms the warning
        // again.
        if (!a.placementWarned_) {
            log::warning("NavMeshAgent on '" + a.gameObject().name() + "' is not close enough to the NavMesh");
            a.placementWarned_ = true;
        }
        return false;
    }
    const int inCrowd = activeAgentCount();
    if (!m.crowd || inCrowd + 1 > m.crowdCapacity || a.radius > m.crowdMaxRadius) resetCrowd(inCrowd + 1, a.radius);
    if (!m.crowd) return false;
    dtCrowdAgentParams params;
    fillParams(m, a, a.speed, params);
    const int idx = m.crowd->addAgent(snapped, &params);
    if (idx < 0) {
        log::error("NavMeshAgent on '" + a.gameObject().name() + "' could not join the crowd");
        return false;
    }
    a.crowdIndex_ = idx;
    a.placementWarned_ = false;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(idx);
    toF(vel, ag->vel);
    // The transform as it stands now counts as known. Otherwise the next frame would take its
    // version for a move by someone else.
    a.writtenVersion_ = a.transform().version();
    a.remainingStamp_ = ~std::uint64_t{0};
    // A new slot has no target, so a destination kept from before is searched again. If no mesh
    // point lies near it any more, it is dropped.
    if (a.hasDestination_ && !requestDestination(a, a.destination_)) a.hasDestination_ = false;
    return true;
}

// Snaps target to the mesh and picks the cheapest way there: keep the present path, wait for the
// running search, slide the path's end, or search anew. If no mesh point is found, the old
// destination stays untouched.
bool NavSystem::requestDestination(NavMeshAgent& a, Vector3 target) {
    Impl& m = *impl_;
    if (a.crowdIndex_ < 0 || !m.crowd) return false;
    float p[3], snapped[3];
    toF(target, p);
    dtPolyRef ref = 0;
    // Widen the search step by step: the nearest mesh point to a target off the mesh.
    for (float r : {std::max(2.0f, a.radius * 4), 8.0f, 32.0f}) {
        // For radius 0.5 the tries reach 2, 8 and 32 m. The height is a lower bound for the
        // vertical reach, so tall agents look further up and down.
        const float half[3] = {r, std::max(r, a.height), r};
        ref = m.nearest(p, half, a.areaMask, snapped);
        if (ref) break;
    }
    if (!ref) return false;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIndex_);
    const Vector3 snappedV = toV(snapped);
    const Vector3 current = toV(ag->targetPos);
    a.destination_ = snappedV;
    a.hasDestination_ = true;
    a.remainingStamp_ = ~std::uint64_t{0};
    const bool valid = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    const bool pending = pendingState(ag->targetState);
    const float moved = Vector3::distance(snappedV, current);
    // The same target again costs nothing, so a behaviour may set its destination every frame
    // without restarting the search.
    if ((valid || pending) && moved < 1e-4f) return true;
    if (pending && moved <= kRetargetDistance) {
        // Let the running search finish; its end slides to the newest target afterwards.
        a.retargetPending_ = true;
        return true;
    }
    // A partial path ends short of its target, so its end is not slid but searched anew. For a
    // complete one, a target 1.5 m away is tried by sliding and one 3 m away goes to a full
    // search.
    if (valid && !ag->partial && moved <= kRetargetDistance) {
        const dtQueryFilter* f = m.crowd->getFilter(ag->params.queryFilterType);
        if (ag->corridor.getPathCount() > 0 && ag->corridor.moveTargetPosition(snapped, m.query, f)) {
            const float* end = ag->corridor.getTarget();
            const float dx = end[0] - snapped[0], dz = end[2] - snapped[2];
            // The slide walks over the surface and can get stuck at an edge or wall. It counts
            // when it ends within 5 cm of the target, measured flat; otherwise the full search
            // below takes over.
            if (dx * dx + dz * dz < 0.05f * 0.05f) {
                dtVcopy(ag->targetPos, end);
                ag->targetRef = ag->corridor.getLastPoly();
                return true;
            }
        }
    }
    a.retargetPending_ = false;
    return m.crowd->requestMoveTarget(a.crowdIndex_, ref, snapped);
}

// Puts an agent already in the crowd at the mesh point nearest pos and resets its slot in place,
// so its index stays valid. With no mesh in reach the agent leaves the crowd, and callers must
// check crowdIndex_ afterwards.
void NavSystem::teleport(NavMeshAgent& a, Vector3 pos, bool keepVelocity) {
    Impl& m = *impl_;
    float half[3], p[3], snapped[3];
    placementExtents(a, half);
    toF(pos, p);
    const dtPolyRef ref = m.nearest(p, half, a.areaMask, snapped);
    if (!ref) {
        dropFromCrowd(a);
        a.lastPlacementVersion_ = a.transform().version();
        a.lastPlacementMesh_ = meshGeneration_;
        return;
    }
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIndex_);
    ag->corridor.reset(ref, snapped);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    // Neighbours and corners were gathered around the old place and would steer the agent wrongly
    // until the next step.
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    dtVcopy(ag->npos, snapped);
    dtVset(ag->disp, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    if (!keepVelocity) dtVset(ag->vel, 0, 0, 0);
    // The old corridor is gone, so the path must be searched again from here.
    const bool hadTarget = a.hasDestination_;
    // Must come before the new request: with the old target still marked valid, requestDestination
    // would see an unchanged destination and return without a search.
    m.crowd->resetMoveTarget(a.crowdIndex_);
    a.remainingStamp_ = ~std::uint64_t{0};
    if (hadTarget && !requestDestination(a, a.destination_)) a.hasDestination_ = false;
}

// Moves the agent over the surface towards pos, or teleports it when that cannot work and
// allowWarp permits. False means the agent has no slot, or lost it on the way; an agent left
// standing still returns true.
bool NavSystem::moveAgentTo(NavMeshAgent& a, Vector3 pos, bool allowWarp, bool keepVelocity) {
    Impl& m = *impl_;
    if (a.crowdIndex_ < 0 || !m.crowd) return false;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(a.crowdIndex_);
    const Vector3 cur = toV(ag->npos);
    const Vector3 d = pos - cur;
    if (d.sqrMagnitude() < 1e-10f) return true;
    // At radius 0.5 this is 2 m. A longer jump is not walked along the corridor.
    const float warpDistance = std::max(2.0f, a.radius * 4);
    if (d.magnitude() > warpDistance || ag->state != DT_CROWDAGENT_STATE_WALKING) {
        if (!allowWarp) return true;
        teleport(a, pos, keepVelocity);
        return a.crowdIndex_ >= 0;
    }
    float p[3];
    toF(pos, p);
    const dtQueryFilter* f = m.crowd->getFilter(ag->params.queryFilterType);
    ag->corridor.movePosition(p, m.query, f);
    const float* reached = ag->corridor.getPos();
    // Compared flat, since the reached point takes its height from the mesh. At radius 0.5 the
    // agent may trail the body by up to 0.25 m before it is placed anew.
    const float dx = reached[0] - p[0], dz = reached[2] - p[2];
    const float follow = std::max(0.25f, a.radius * 0.5f);
    if (allowWarp && dx * dx + dz * dz > follow * follow) {
        // Something carried the body where walking over the surface cannot reach (through a
        // wall, onto another floor): place the agent where the body is.
        teleport(a, pos, keepVelocity);
        return a.crowdIndex_ >= 0;
    }
    dtVcopy(ag->npos, reached);
    a.remainingStamp_ = ~std::uint64_t{0};
    return true;
}

void NavSystem::writeTransform(NavMeshAgent& a) {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a.crowdIndex_);
    Transform& t = a.transform();
    const Vector3 want = toV(ag->npos) + Vector3(0, a.baseOffset, 0);
    // Leaving an unchanged position unwritten keeps the transform's version from moving for
    // nothing.
    if ((t.position() - want).sqrMagnitude() > 1e-12f) t.setPosition(want);
    a.writtenVersion_ = t.version();
}

// Dead references are purged first, which is why the loops below use the agents without a null
// test.
void NavSystem::animate(float dt) {
    Impl& m = *impl_;
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(), [](const Ref<NavMeshAgent>& r) { return !r; }),
                  agents_.end());
    if (!m.mesh) return;

    // Late joiners and agents that were off the mesh try again once they moved.
    float maxRadius = 0;
    for (auto& r : agents_) {
        NavMeshAgent* a = r.get();
        if (a->crowdIndex_ >= 0) {
            maxRadius = std::max(maxRadius, a->radius);
            continue;
        }
        Transform& t = a->transform();
        if (t.version() == a->lastPlacementVersion_ && meshGeneration_ == a->lastPlacementMesh_) continue;
        placeAgent(*a, t.position() - Vector3(0, a->baseOffset, 0), Vector3::zero());
    }
    if (!m.crowd) return;
    // Someone may have raised an agent's radius since it joined. The crowd cannot take that in
    // place, so it is rebuilt before the parameters are pushed.
    if (maxRadius > m.crowdMaxRadius) resetCrowd(activeAgentCount(), maxRadius);
    if (!m.crowd) return;

    for (auto& r : agents_) {
        NavMeshAgent* a = r.get();
        if (a->crowdIndex_ < 0) continue;
        Transform& t = a->transform();
        // Root motion or a script moved the body: the agent follows it.
        const bool followed = a->updatePosition && t.version() != a->writtenVersion_;
        if (followed) {
            // False means the body has left the mesh and the agent its slot, so there is nothing
            // to steer until it is placed again.
            if (!moveAgentTo(*a, t.position() - Vector3(0, a->baseOffset, 0), true, true)) continue;
            a->writtenVersion_ = t.version();
        }
        a->followedBody_ = followed;
        dtCrowdAgent* ag = m.crowd->getEditableAgent(a->crowdIndex_);
        // The search is over, so the target that came in meanwhile is requested again, now
        // normally by sliding the finished path.
        if (a->retargetPending_ && !pendingState(ag->targetState)) {
            a->retargetPending_ = false;
            requestDestination(*a, a->destination_);
        }
        float maxSpeed = a->isStopped ? 0.0f : a->speed;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float d = cornerDistanceToEnd(*ag);
            if (d >= 0) {
                const float left = d - std::max(0.0f, a->stoppingDistance);
                // Inside the stopping distance the agent stops steering and brakes at its
                // acceleration; auto-braking slows the approach so as not to overshoot the
                // destination point itself.
                if (left <= 0 || d < 0.01f) maxSpeed = 0;
                else if (a->autoBraking) maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * std::max(0.0f, a->acceleration) * d));
            }
        }
        dtCrowdAgentParams p;
        fillParams(m, *a, maxSpeed, p);
        const dtCrowdAgentParams& q = ag->params;
        // The parameters left out of this test are constant or follow from the radius, so
        // comparing these is enough to skip needless updates.
        if (p.radius != q.radius || p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
            p.maxSpeed != q.maxSpeed || p.updateFlags != q.updateFlags || p.obstacleAvoidanceType != q.obstacleAvoidanceType ||
            p.queryFilterType != q.queryFilterType)
            m.crowd->updateAgentParameters(a->crowdIndex_, &p);
    }

    // A paused frame still takes in moved bodies and new settings, but no step is made and
    // stepCount_ stays, so cached path lengths remain valid.
    if (dt <= 0) return;
    m.crowd->update(dt, nullptr);
    ++stepCount_;

    for (auto& r : agents_) {
        NavMeshAgent* a = r.get();
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(a->crowdIndex_);
        if (a->updatePosition && a->followedBody_) {
            // The body moves itself (root motion): the agent steers it and stays where it is
            // rather than adding a step of its own on top.
            Transform& t = a->transform();
            // The step has just moved the simulated position, so it is pulled back to the body.
            // The velocity is kept, as root motion is driven by it.
            moveAgentTo(*a, t.position() - Vector3(0, a->baseOffset, 0), true, true);
            a->writtenVersion_ = t.version();
        } else if (a->updatePosition) {
            writeTransform(*a);
        }
        if (a->updateRotation) {
            const Vector3 v(ag->vel[0], 0, ag->vel[2]);
            // Below about 1 cm/s the direction is mostly noise, so the body keeps its facing. The
            // vertical part is left out so that slopes do not tilt it.
            if (v.sqrMagnitude() > 1e-4f) {
                Transform& t = a->transform();
                const Quaternion want = Quaternion::lookRotation(v);
                t.setRotation(Quaternion::rotateTowards(t.rotation(), want, std::max(0.0f, a->angularSpeed) * dt));
                // The turn is the system's own change. Unrecorded, it would look like another
                // mover in the next frame and make the agent follow its own body.
                if (a->updatePosition) a->writtenVersion_ = t.version();
            }
        }
    }
}

}  // namespace dd
