// A player for the family day: plays the real family scenes headless through the paths a
// player uses — a finger on the on-screen joystick to walk, fingers on the car's arrows and
// pedals to drive, taps on the tutorial's pages and on the action button — and goes where the
// objective marker points (or, while a counter runs, to the nearest thing still to pick up).
// On foot it finds its way round walls and furniture on a grid it probes with the physics
// queries; at the wheel it keeps to the right-hand lane of the street grid, turns at the
// junctions and brakes for the traffic. It watches the cutscenes. Depends on the launch
// engine, the story and the cars.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/launch/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_automation.h"
#include "story/game_manager.h"
#include "story/goal_counter.h"
#include "story/objective_indicator.h"
#include "vehicles/car.h"
#include "vehicles/traffic_spawner.h"

namespace dd::test {

class FamilyBot {
public:
    explicit FamilyBot(Engine& e) : engine_(e) {}

    /// Presses made on interface buttons, for the report.
    int taps = 0;

    /// One frame: the input for it, then the frame itself.
    void step() {
        decide();
        engine_.stepFrame(1.0f / 60);
        if (std::getenv("DD_BOT_TRACE") && Time::time() > nextTrace_) {
            nextTrace_ = Time::time() + (std::getenv("DD_BOT_TRACE")[0] == '2' ? 0.25f : 2.0f);
            trace();
        }
    }

    void dumpGrid(float cx, float cz, float y) {
        for (int j = 8; j >= -8; --j) {
            for (int i = -10; i <= 10; ++i) std::printf("%c", freeAt(cx + i * 0.3f, cz + j * 0.3f, y) ? '.' : '#');
            std::printf("\n");
        }
    }

    void trace() {
        if (std::getenv("DD_BOT_GRID") && shown("/Activities/Activity1/Beats/Beat3") && !dumped_) {
            dumped_ = true;
            dumpGrid(-73.05f, -55.2f, 0.14f);
        }
        GameManager* gm = GameManager::instance().get();
        Vector3 p = gm && gm->player ? gm->player->transform().position() : Vector3{};
        std::string beat = "-";
        for (int a = 0; a < 10; ++a)
            for (int b = 1; b < 20; ++b) {
                std::string path = "/Activities/Activity" + std::to_string(a) + "/Beats/Beat" + std::to_string(b);
                if (shown(path.c_str())) beat = path;
            }
        Vector3 g;
        const bool has = goalNow(g);
        std::printf("t %.1f beat %s player %.2f %.2f %.2f goal %d %.2f %.2f path %zu axes %.2f %.2f finger %d tut %d act %d\n",
                    Time::time(), beat.c_str(), p.x, p.y, p.z, has, g.x, g.z, path_.size(), engine_.readAxis("Horizontal"),
                    engine_.readAxis("Vertical"), fingers_[0].down, shown("/FamilyUI/Tutorial"), shown("/Player"));
    }

    /// Whether the current activity's result panel shows.
    bool won() const { return shown("/FamilyUI/WinPanel"); }
    bool lost() const { return shown("/FamilyUI/LosePanel"); }

    static bool shown(const std::string& path) { return shown(path.c_str()); }
    static bool shown(const char* path) {
        GameObject* g = GameObject::find(path);
        return g && g->activeInHierarchy();
    }

    void liftAll() {
        for (Finger& f : fingers_) lift(f);
    }

private:
    struct Finger {
        int id;
        bool down = false;
        Vector2 at;
        std::string on;
    };

    Engine& engine_;
    Finger fingers_[3] = {{0}, {1}, {2}};
    std::vector<Vector3> path_;
    Vector3 pathGoal_{1e9f, 0, 1e9f};
    float nextPlan_ = 0;
    Vector3 lastPos_;
    float lastMoveCheck_ = 0;
    float waitUntil_ = 0;
    float nextTrace_ = 0;
    bool dumped_ = false;

    // ---------------------------------------------------------------- fingers
    void lift(Finger& f) {
        if (!f.down) return;
        engine_.fingerTouch(f.id, 2, f.at.x, f.at.y);
        f.down = false;
        f.on.clear();
    }
    void hold(Finger& f, const std::string& what, Vector2 at) {
        if (f.down && f.on != what) lift(f);
        engine_.fingerTouch(f.id, f.down ? 1 : 0, at.x, at.y);
        f.down = true;
        f.on = what;
        f.at = at;
    }
    bool tap(const char* path) {
        GameObject* g = GameObject::find(path);
        if (!g || !g->activeInHierarchy()) return false;
        liftAll();
        std::string error;
        engine_.pointerPressAt(*g, error);
        ++taps;
        return true;
    }

    // ---------------------------------------------------------------- what to do now
    void decide() {
        if (Time::time() < waitUntil_) return;
        if (won() || lost() || shown("/FamilyUI/Loading")) return liftAll();
        if (shown("/FamilyUI/Cinema") || shown("/FamilyUI/Blackout")) return liftAll();
        // The tips card: its pages one by one, then off we go.
        if (shown("/FamilyUI/Tutorial")) {
            if (!tap("/FamilyUI/Tutorial/Card/Continue")) tap("/FamilyUI/Tutorial/Card/Next");
            waitUntil_ = Time::time() + 0.4f;
            return;
        }
        if (shown("/FamilyUI/Hud/Controls/Action")) {
            tap("/FamilyUI/Hud/Controls/Action");
            waitUntil_ = Time::time() + 0.3f;
            return;
        }
        Vector3 goal;
        if (!goalNow(goal)) return liftAll();
        if (shown("/FamilyUI/Hud/CarControls")) drive(goal);
        else walk(goal);
    }

    /// Where to go: the nearest thing still to pick up while a counter runs, else the marker's target.
    bool goalNow(Vector3& goal) {
        GameObject* player = GameObject::find("/Player");
        GameManager* gm = GameManager::instance().get();
        Vector3 here = gm && gm->player ? gm->player->transform().position() : Vector3{};
        (void)player;
        for (const Ref<GoalCounter>& c : findObjectsOfType<GoalCounter>()) {
            if (!c->isActiveAndEnabled()) continue;
            float best = 1e9f;
            for (Transform* t : c->transform().children()) {
                if (!t->gameObject().activeSelf() || !t->gameObject().getComponent<Collider>()) continue;
                const float d = (t->position() - here).magnitude();
                if (d < best) {
                    best = d;
                    goal = t->position();
                }
            }
            if (best < 1e8f) return true;
        }
        auto marker = findObjectOfType<ObjectiveIndicator>();
        if (!marker || !marker->Target) return false;
        goal = marker->Target->position();
        return true;
    }

    // ---------------------------------------------------------------- on foot
    static constexpr float kCell = 0.3f;
    static constexpr float kRadius = 0.3f;

    bool freeAt(float x, float z, float y) const {
        const int mask = ~((1 << 9) | (1 << 5) | (1 << 11));
        return !Physics::checkSphere({x, y + 0.95f, z}, kRadius, mask, QueryTriggerInteraction::Ignore) &&
               !Physics::checkSphere({x, y + 0.45f, z}, kRadius, mask, QueryTriggerInteraction::Ignore);
    }

    /// A* over a grid round the player, the cells probed as it goes; returns the way to the
    /// goal or, if it is out of reach, to the reachable cell closest to it.
    std::vector<Vector3> plan(Vector3 from, Vector3 to) {
        using Cell = std::pair<int, int>;
        auto cellOf = [&](const Vector3& p) { return Cell{static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.z / kCell))}; };
        auto centre = [&](Cell c) { return Vector3{(c.first + 0.5f) * kCell, from.y, (c.second + 0.5f) * kCell}; };
        const Cell start = cellOf(from), goal = cellOf(to);
        std::map<Cell, float> g;
        std::map<Cell, Cell> came;
        std::map<Cell, bool> free;
        auto isFree = [&](Cell c) {
            auto it = free.find(c);
            if (it != free.end()) return it->second;
            const Vector3 p = centre(c);
            return free[c] = freeAt(p.x, p.z, from.y);
        };
        auto h = [&](Cell c) { return std::hypot(static_cast<float>(c.first - goal.first), static_cast<float>(c.second - goal.second)); };
        using Node = std::pair<float, Cell>;
        std::priority_queue<Node, std::vector<Node>, std::greater<Node>> open;
        g[start] = 0;
        open.push({h(start), start});
        Cell best = start;
        float bestH = h(start);
        int expanded = 0;
        while (!open.empty() && expanded < 40000) {
            const Cell c = open.top().second;
            open.pop();
            ++expanded;
            if (c == goal) {
                best = c;
                bestH = 0;
                break;
            }
            if (h(c) < bestH) {
                bestH = h(c);
                best = c;
            }
            for (int dx = -1; dx <= 1; ++dx)
                for (int dz = -1; dz <= 1; ++dz) {
                    if (!dx && !dz) continue;
                    const Cell n{c.first + dx, c.second + dz};
                    // The goal may stand in a piece of furniture's reach: it counts as reached.
                    if (n != goal && !isFree(n)) continue;
                    if (dx && dz && (!isFree({c.first + dx, c.second}) || !isFree({c.first, c.second + dz}))) continue;
                    const float cost = g[c] + (dx && dz ? 1.4142f : 1.0f);
                    auto it = g.find(n);
                    if (it != g.end() && it->second <= cost) continue;
                    g[n] = cost;
                    came[n] = c;
                    open.push({cost + h(n), n});
                }
        }
        std::vector<Vector3> out;
        for (Cell c = best; c != start; c = came[c]) out.push_back(centre(c));
        std::reverse(out.begin(), out.end());
        if (bestH == 0) out.push_back(to);
        return out;
    }

    void walk(const Vector3& goal) {
        lift(fingers_[1]);
        lift(fingers_[2]);
        GameManager* gm = GameManager::instance().get();
        if (!gm || !gm->player) return;
        const Vector3 here = gm->player->transform().position();
        const float now = Time::time();
        const bool moved = (here - lastPos_).magnitude() > 0.4f;
        if (now - lastMoveCheck_ > 1.2f) {
            // Stuck against something: plan again at once.
            if (!moved) nextPlan_ = 0;
            lastPos_ = here;
            lastMoveCheck_ = now;
        }
        if (now >= nextPlan_ || (goal - pathGoal_).magnitude() > 0.5f) {
            path_ = plan(here, goal);
            pathGoal_ = goal;
            nextPlan_ = now + 1.5f;
        }
        while (!path_.empty() && std::hypot(path_.front().x - here.x, path_.front().z - here.z) < 0.35f) path_.erase(path_.begin());
        // Aim a little way down the path, the point that can still be seen straight.
        Vector3 aim = path_.empty() ? goal : path_.front();
        for (std::size_t i = 0; i < path_.size() && i < 4; ++i) aim = path_[i];
        Vector3 d = aim - here;
        d.y = 0;
        if (d.magnitude() < 0.15f) return lift(fingers_[0]);
        d = d.normalized();
        // The joystick moves him relative to the camera: turn the world direction into its axes.
        Ref<Camera> cam = Camera::main();
        Vector3 fwd{0, 0, 1}, right{1, 0, 0};
        if (cam) {
            fwd = cam->transform().forward();
            fwd.y = 0;
            fwd = fwd.normalized();
            right = {fwd.z, 0, -fwd.x};
        }
        const float v = Vector3::dot(d, fwd), hx = Vector3::dot(d, right);
        GameObject* knob = GameObject::find("/FamilyUI/Hud/Controls/Joystick/Knob");
        if (!knob || !knob->activeInHierarchy()) return;
        const Vector2 c = UiAutomation::centreOf(*knob);
        // A finger lands on the knob in one frame and pushes it from the next.
        if (!fingers_[0].down) return hold(fingers_[0], "stick", c);
        hold(fingers_[0], "stick", {c.x + hx * 90, c.y + v * 90});
    }

    // ---------------------------------------------------------------- at the wheel
    std::vector<Vector3> route_;
    Vector3 routeGoal_{1e9f, 0, 1e9f};

    static float nearest(const List<float>& streets, float v) {
        float best = streets[0];
        for (float s : streets)
            if (std::fabs(s - v) < std::fabs(best - v)) best = s;
        return best;
    }

    /// The way along the streets: onto the nearest street, along it and the streets that cross
    /// it, off it to the goal; every point on the right-hand lane of the way it goes.
    std::vector<Vector3> streetRoute(Vector3 from, Vector3 to, const TrafficSpawner& s) {
        const float fx = nearest(s.streetsX, from.x), fz = nearest(s.streetsZ, from.z);
        const bool fromOnX = std::fabs(from.x - fx) < std::fabs(from.z - fz);  // on a street running along z
        const float tx = nearest(s.streetsX, to.x), tz = nearest(s.streetsZ, to.z);
        const bool toOnX = std::fabs(to.x - tx) < std::fabs(to.z - tz);
        std::vector<Vector3> corners;
        const Vector3 a = fromOnX ? Vector3{fx, 0, from.z} : Vector3{from.x, 0, fz};
        const Vector3 b = toOnX ? Vector3{tx, 0, to.z} : Vector3{to.x, 0, tz};
        corners.push_back(a);
        if (fromOnX && toOnX && fx != tx) {
            const float cross = nearest(s.streetsZ, (from.z + to.z) / 2);
            corners.push_back({fx, 0, cross});
            corners.push_back({tx, 0, cross});
        } else if (!fromOnX && !toOnX && fz != tz) {
            const float cross = nearest(s.streetsX, (from.x + to.x) / 2);
            corners.push_back({cross, 0, fz});
            corners.push_back({cross, 0, tz});
        } else if (fromOnX != toOnX) {
            corners.push_back(fromOnX ? Vector3{fx, 0, tz} : Vector3{tx, 0, fz});
        }
        corners.push_back(b);
        // Each leg on the right of its direction (the lane the traffic keeps to).
        std::vector<Vector3> out;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            Vector3 d = corners[i + 1] - corners[i];
            if (d.magnitude() < 0.5f) continue;
            d = d.normalized();
            const Vector3 side{d.z, 0, -d.x};
            out.push_back(corners[i] + side * s.laneOffset + d * 3.0f);
            out.push_back(corners[i + 1] + side * s.laneOffset - d * 3.0f);
        }
        out.push_back({to.x, 0, to.z});
        return out;
    }

    void drive(const Vector3& goal) {
        lift(fingers_[0]);
        GameManager* gm = GameManager::instance().get();
        Car* car = gm && gm->Car ? gm->Car->getComponent<Car>().get() : nullptr;
        const TrafficSpawner* traffic = gm && gm->TrafficSpawner ? gm->TrafficSpawner->getComponent<TrafficSpawner>().get() : nullptr;
        if (!car || !traffic) return;
        const Vector3 here = car->transform().position();
        if ((goal - routeGoal_).magnitude() > 0.5f || route_.empty()) {
            route_ = streetRoute(here, goal, *traffic);
            routeGoal_ = goal;
        }
        // Pure pursuit along the route: the point 7 m on from where the car stands on its leg.
        while (route_.size() > 1) {
            const Vector3 a = route_[0], b = route_[1];
            Vector3 ab = b - a;
            ab.y = 0;
            const float len = ab.magnitude();
            const float along = len > 1e-3f ? Vector3::dot(here - a, ab) / len : len;
            if (along < len - 1.0f) break;
            route_.erase(route_.begin());
        }
        Vector3 aim = route_.back();
        if (route_.size() > 1) {
            Vector3 a = route_[0], b = route_[1];
            Vector3 ab = b - a;
            ab.y = 0;
            const float len = std::max(ab.magnitude(), 1e-3f);
            const float along = std::clamp(Vector3::dot(here - a, ab) / len, 0.0f, len);
            const float ahead = along + 7.0f;
            aim = ahead < len ? a + ab * (ahead / len) : (route_.size() > 2 ? b + (route_[2] - b).normalized() * (ahead - len) : b);
        }
        Vector3 to = aim - here;
        to.y = 0;
        const Vector3 fwd = car->transform().forward();
        const float err = std::atan2(fwd.x * to.z - fwd.z * to.x, fwd.x * to.x + fwd.z * to.z) * mathf::Rad2Deg;  // + left
        const float dist = (route_.back() - here).magnitude();
        const float toCorner = route_.size() > 2 ? (route_[1] - here).magnitude() : 1e9f;
        // Slow for a corner, for the end, for anyone ahead.
        float want = 10.0f;
        if (std::fabs(err) > 15 || toCorner < 16) want = 5.0f;
        if (route_.size() <= 2 && dist < 20) want = std::min(want, std::max(2.5f, dist * 0.4f));
        for (const Ref<TrafficCar>& c : traffic->cars()) {
            if (!c) continue;
            const Vector3 d = c->transform().position() - here;
            const float f = Vector3::dot(d, fwd), side = std::fabs(fwd.x * d.z - fwd.z * d.x);
            if (f > 0 && f < 10 + car->speed() && side < 2.6f) want = std::min(want, std::max(0.0f, (f - 7.0f) * 0.6f));
            if (d.magnitude() < 8.5f && f > -1.0f) want = std::min(want, 0.0f);
        }
        const float speed = car->speed();
        const char* pedal = speed < want - 0.5f ? "Accelerate" : (speed > want + 0.8f ? "Brake" : nullptr);
        const char* wheel = err > 2 ? "SteerLeft" : (err < -2 ? "SteerRight" : nullptr);
        press(fingers_[1], pedal);
        press(fingers_[2], wheel);
    }

    void press(Finger& f, const char* name) {
        if (!name) return lift(f);
        const std::string path = std::string("/FamilyUI/Hud/CarControls/") + name;
        GameObject* b = GameObject::find(path);
        if (!b) return lift(f);
        if (f.down && f.on == path) return;
        hold(f, path, UiAutomation::centreOf(*b));
    }
};

}  // namespace dd::test
