// Open-world scaling: the town practice ground played headless through the real engine with
// the player out of sight and N more fighters spread over the town's streets — guards (clones
// of the guard templates, patrolling and looking) or townsfolk (clones of the townsfolk
// templates, wandering). For each count it reports the frame's cost and the cost a fighter
// adds: (frame with N − the same scene with none added) / N, both measured in the same run on
// frames of their own. The cost a fighter adds should stay the same as their number grows
// (within 1.5× from the smallest count to the largest). It also times each guard's vision tick
// (the cone check and what it draws) and behaviour tick per guard per second.
//
//   mission_bench [--counts 10,30,100] [--frames 600] [--kind guards|townsfolk|both]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "archery/archery_manager_updated.h"
#include "characters/ai.h"
#include "characters/enemy.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/launch/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/templates.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

const char* kGuardTypes[] = {"Warrior", "Knight", "Brute", "BruteKnight", "other"};

enum class Kind { Guards, Townsfolk };

// Walkable points over the town's streets, 9 m apart, in a fixed shuffled order: fighters
// stand far enough apart that adding more adds work, not crowding.
std::vector<dd::Vector3> spots() {
    std::vector<dd::Vector3> out;
    for (float x = -72; x <= 72; x += 9)
        for (float z = -72; z <= 72; z += 9) {
            dd::NavMeshHit hit;
            if (std::fabs(x) < 10 && z < -50) continue;  // leave the player's corner alone
            if (dd::NavMesh::samplePosition({x, 0, z}, hit, 3.0f, dd::NavMesh::allAreas)) out.push_back(hit.position);
        }
    std::uint32_t seed = 12345;
    for (std::size_t i = out.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(out[i - 1], out[seed % i]);
    }
    return out;
}

struct Town {
    std::string dir;
    std::unique_ptr<dd::Engine> engine;
    int guards = 0, townsfolk = 0, placed = 0;

    Town(Kind kind, int count) {
        dd::log::setEcho(false);
        dir = (std::filesystem::temp_directory_path() / ("dadsday-mission-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        dd::LaunchOptions o;
        o.headless = true;
        o.scene = "TownPractice";
        o.seed = 5;
        o.ads = "off";
        o.dataDir = dir;
        engine = std::make_unique<dd::Engine>(o);
        std::string error;
        if (!engine->start(error) || !engine->loadFirstScene(error)) throw std::runtime_error(error);
        dd::log::setEcho(false);
        dd::World& w = engine->world();
        for (int i = 0; i < 120; ++i) engine->stepFrame(w.headlessFrameTime());  // GamePlay joins, the mesh bakes
        const std::vector<dd::Vector3> at = spots();
        for (int i = 0; i < count && i < static_cast<int>(at.size()); ++i) {
            const dd::Quaternion facing = dd::Quaternion::euler(0, static_cast<float>(i * 137 % 360), 0);
            if (kind == Kind::Guards) {
                dd::GameObject* g = dd::Templates::load(std::string("Characters/Guard_") + kGuardTypes[i % 5], at[i], facing);
                if (g)
                    if (auto e = g->getComponent<dd::Enemy>()) {
                        e->patrollingRadius = 4;
                        e->patrollIdleStateTime = 2;
                    }
                placed += g != nullptr;
            } else {
                placed += dd::Templates::load("Characters/Townsperson_" + std::to_string(i % 5), at[i], facing) != nullptr;
            }
        }
        // The player stands aside, out of every guard's sight, so the guards keep patrolling.
        if (auto hub = dd::ArcheryManagerUpdated::Instance; hub && hub->Player)
            hub->Player->transform().setPosition(dd::Vector3(0, 0.02f, -62));
        for (int i = 0; i < 330; ++i) engine->stepFrame(w.headlessFrameTime());  // every NPC walking
        guards = static_cast<int>(dd::findObjectsOfType<dd::Enemy>().size());
        townsfolk = static_cast<int>(dd::findObjectsOfType<dd::AI>().size()) - guards;
    }
    ~Town() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    /// Seconds a frame over `frames` frames.
    double frameSeconds(int frames) {
        dd::World& w = engine->world();
        const auto began = Clock::now();
        for (int i = 0; i < frames; ++i) engine->stepFrame(w.headlessFrameTime());
        return since(began) / frames;
    }
};

// Each guard's vision tick (the cone check with its sight rays, and the cone it draws) and
// behaviour tick (patrol decision and state table), for every guard, per guard per second.
void guardTicks(Town& t) {
    auto guards = dd::findObjectsOfType<dd::Enemy>();
    if (guards.empty()) return;
    constexpr int kRounds = 200;
    auto began = Clock::now();
    for (int r = 0; r < kRounds; ++r)
        for (auto& g : guards) {
            g->FindVisibleTargets();
            g->DrawFieldOfView();
        }
    const double vision = since(began) / (kRounds * static_cast<double>(guards.size()));
    began = Clock::now();
    for (int r = 0; r < kRounds; ++r)
        for (auto& g : guards) {
            if (g->Waypoints) g->FollowWaypoints();
            else g->RandomMovement();
            g->applyStateTable();
        }
    const double behaviour = since(began) / (kRounds * static_cast<double>(guards.size()));
    std::printf("  %d guards: vision loop %.1f us a guard a second (10 ticks of %.2f us), behaviour loop %.2f us a guard a"
                " second (5 ticks of %.3f us)\n",
                t.guards, vision * 10 * 1e6, vision * 1e6, behaviour * 5 * 1e6, behaviour * 1e6);
}

std::vector<int> parseCounts(const std::string& s) {
    std::vector<int> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        if (int n = std::atoi(part.c_str()); n > 0) out.push_back(n);
    return out;
}

double loadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts{10, 30, 100};
    int frames = 600;
    std::string which = "both";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--counts" && i + 1 < argc) counts = parseCounts(argv[++i]);
        else if (a == "--frames" && i + 1 < argc) frames = std::max(60, std::atoi(argv[++i]));
        else if (a == "--kind" && i + 1 < argc) which = argv[++i];
        else {
            std::fprintf(stderr, "usage: mission_bench [--counts 10,30,100] [--frames 600] [--kind guards|townsfolk|both]\n");
            return 2;
        }
    }
    std::printf("mission_bench: \"TownPractice\" headless, %d frames a count; load average %.1f\n", frames, loadAverage());
    double base;
    {
        Town empty(Kind::Guards, 0);
        empty.frameSeconds(frames / 4);
        base = empty.frameSeconds(frames);
        std::printf("baseline: the scene with none added (%d guards, %d townsfolk, the player): %.3f ms a frame\n", empty.guards,
                    empty.townsfolk, base * 1e3);
    }
    bool ok = true;
    for (Kind kind : {Kind::Guards, Kind::Townsfolk}) {
        if (which != "both" && which != (kind == Kind::Guards ? "guards" : "townsfolk")) continue;
        const char* noun = kind == Kind::Guards ? "guard" : "townsperson";
        double lo = 1e30, hi = 0;
        for (int n : counts) {
            Town t(kind, n);
            t.frameSeconds(frames / 4);
            const double frame = t.frameSeconds(frames);
            const double each = (frame - base) / std::max(1, t.placed);
            lo = std::min(lo, each);
            hi = std::max(hi, each);
            std::printf("%3d %-12s added (%d guards, %d townsfolk in all): %.3f ms a frame, %.2f us a frame a %s\n", t.placed,
                        kind == Kind::Guards ? "guards" : "townsfolk", t.guards, t.townsfolk, frame * 1e3, each * 1e6, noun);
            if (kind == Kind::Guards) guardTicks(t);
        }
        const double spread = lo > 0 ? hi / lo : 0;
        ok = ok && spread <= 1.5;
        std::printf("ratio cost a %s, most / least over the counts = %.2f (goal 1.5)\n", noun, spread);
    }
    std::printf("load average at the end %.1f\n", loadAverage());
    return ok ? 0 : 1;
}
