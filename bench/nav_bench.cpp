// Navigation benchmark: 100 agents walking the streets of a town of 8 x 8 blocks. One frame
// of our NavSystem (crowd step plus transform sync, braking and parameter upkeep) against one
// update of a bare Detour crowd with the same mesh, agents and settings, whose agents brake
// near their targets as ours do (top speed cut to sqrt(2 a d) over the path's last corners,
// parameters handed to the crowd when they change). The ratio ours/raw is printed at the
// end; the goal is 1.1.
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

#include "bench_ratio.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_detail.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"

namespace {

using namespace dd;
namespace fs = std::filesystem;

constexpr int kAgents = 100;
constexpr int kWaypoints = 8;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRetarget = 1.0f;  // metres from the target at which an agent gets its next one

fs::path benchDir() { return fs::temp_directory_path() / ("dd-nav-bench-" + std::to_string(::getpid())); }

// Ground 130 m square; blocks 10 m wide every 16 m, so streets 6 m wide run along x, z = -64 + 16k.
std::vector<NavSource> town() {
    const Matrix4x4 id = Matrix4x4::identity();
    std::vector<NavSource> s{NavSource::plane(id, Vector3::zero(), Vector3(130, 0, 130))};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            s.push_back(NavSource::box(id, Vector3(-56.0f + 16.0f * static_cast<float>(i), 4, -56.0f + 16.0f * static_cast<float>(j)),
                                       Vector3(10, 8, 10), NavMesh::kNotWalkable));
    return s;
}

NavBuildSettings townSettings() {
    NavBuildSettings st;
    st.cellSize = 0.25f;
    st.cellHeight = 0.2f;
    st.agentRadius = 0.4f;
    return st;
}

// Start and waypoints of every agent: points on the streets, the same for both runs.
struct Plan {
    Vector3 start[kAgents];
    Vector3 way[kAgents][kWaypoints];
};

Plan makePlan() {
    Plan p;
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> street(1, 7);
    std::uniform_real_distribution<float> along(-58, 58);
    std::uniform_int_distribution<int> axis(0, 1);
    auto point = [&] {
        const float line = -64.0f + 16.0f * static_cast<float>(street(rng));
        const float t = along(rng);
        return axis(rng) ? Vector3(line, 0, t) : Vector3(t, 0, line);
    };
    for (int i = 0; i < kAgents; ++i) {
        p.start[i] = point();
        for (int w = 0; w < kWaypoints; ++w) p.way[i][w] = point();
    }
    return p;
}

// Bakes (or loads) the town into the current world.
void bakeTown() {
    NavMesh::setCacheDir(benchDir().string());
    if (!NavMesh::build(townSettings(), town()).ok) std::abort();
}

void BM_NavSystemTown(benchmark::State& state) {
    World world;
    bakeTown();
    const Plan plan = makePlan();
    NavSystem& nav = NavSystem::of(world);
    std::vector<NavMeshAgent*> agents;
    int next[kAgents] = {};
    for (int i = 0; i < kAgents; ++i) {
        GameObject& go = GameObject::create("walker");
        go.transform().setPosition(plan.start[i]);
        NavMeshAgent& a = go.addComponent<NavMeshAgent>();
        a.radius = 0.4f;
        a.setDestination(plan.way[i][0]);
        agents.push_back(&a);
    }
    for (auto _ : state) {
        nav.animate(kDt);
        for (int i = 0; i < kAgents; ++i) {
            NavMeshAgent& a = *agents[static_cast<std::size_t>(i)];
            if (Vector3::distance(a.nextPosition(), a.destination()) < kRetarget) {
                next[i] = (next[i] + 1) % kWaypoints;
                a.setDestination(plan.way[i][next[i]]);
            }
        }
    }
    state.counters["onMesh"] = nav.activeAgentCount();
}
BENCHMARK(BM_NavSystemTown)->Unit(benchmark::kMicrosecond);

void BM_RawCrowdTown(benchmark::State& state) {
    World world;
    bakeTown();
    const Plan plan = makePlan();
    dtNavMesh* mesh = NavSystem::of(world).impl().mesh;
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(128, 0.5f, mesh);
    // The same avoidance presets and filter as the NavSystem's.
    dtObstacleAvoidanceParams op;
    std::memcpy(&op, crowd->getObstacleAvoidanceParams(0), sizeof op);
    const unsigned char q[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        op.velBias = 0.5f;
        op.adaptiveDivs = q[i][0];
        op.adaptiveRings = q[i][1];
        op.adaptiveDepth = q[i][2];
        crowd->setObstacleAvoidanceParams(i, &op);
    }
    dtQueryFilter* f = crowd->getEditableFilter(0);
    f->setIncludeFlags(0xffff);
    f->setExcludeFlags(0);
    for (int a = 0; a < NavMesh::kMaxAreas; ++a) f->setAreaCost(a, a == NavMesh::kJump ? 2.0f : 1.0f);
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const float half[3] = {4, 4, 4};

    dtCrowdAgentParams p{};
    p.radius = 0.4f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 3;
    int idx[kAgents];
    int next[kAgents] = {};
    float target[kAgents][3];
    auto request = [&](int i, Vector3 v) {
        const float pos[3] = {v.x, v.y, v.z};
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, half, f, &ref, target[i]);
        crowd->requestMoveTarget(idx[i], ref, target[i]);
    };
    for (int i = 0; i < kAgents; ++i) {
        const float pos[3] = {plan.start[i].x, plan.start[i].y, plan.start[i].z};
        float snapped[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, half, f, &ref, snapped);
        idx[i] = crowd->addAgent(snapped, &p);
        request(i, plan.way[i][0]);
    }
    std::vector<float> positions(kAgents * 3);
    for (auto _ : state) {
        // Braking near the target, as every agent of ours does.
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(idx[i]);
            float maxSpeed = p.maxSpeed;
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
                (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
                float d = 0;
                const float* prev = ag->npos;
                for (int c = 0; c < ag->ncorners; ++c) {
                    d += dtVdist(prev, &ag->cornerVerts[c * 3]);
                    prev = &ag->cornerVerts[c * 3];
                }
                maxSpeed = d < 0.01f ? 0.0f : std::min(maxSpeed, std::sqrt(2.0f * p.maxAcceleration * d));
            }
            if (maxSpeed != ag->params.maxSpeed) {
                dtCrowdAgentParams q = ag->params;
                q.maxSpeed = maxSpeed;
                crowd->updateAgentParameters(idx[i], &q);
            }
        }
        crowd->update(kDt, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(idx[i]);
            dtVcopy(&positions[static_cast<std::size_t>(i) * 3], ag->npos);
            if (dtVdist(ag->npos, target[i]) < kRetarget) {
                next[i] = (next[i] + 1) % kWaypoints;
                request(i, plan.way[i][next[i]]);
            }
        }
        benchmark::DoNotOptimize(positions.data());
    }
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_RawCrowdTown)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    dd::log::setEcho(false);
    const int rc = dd::bench::runBenchmarksWithRatios(argc, argv, {{"BM_NavSystemTown", "BM_RawCrowdTown"}});
    std::error_code ec;
    fs::remove_all(benchDir(), ec);
    return rc;
}
