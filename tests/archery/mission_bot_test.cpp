// A bot plays the mission ladder headless through the inputs a player uses: a finger on the
// joystick, taps on the sword, bow, fire and take-down buttons, a finger dragged for the
// camera, and the pointer on the menus and panels. It skips each fly-over and reads the
// briefing, then plays in one of three ways:
//   sneak  along the level's quiet route (assets/missions.json), standing still while a guard's
//          cone would take in the next steps, and takes targets down from behind, unseen;
//   fight  straight down the navigation mesh to the goal, cutting down every guard that sees
//          him (and the target with the sword);
//   lose   walks up to the nearest guard and lets him do his work.
// From a fresh store the sneaking bot plays every level with Next Level, to the last unlock;
// each level is also won unseen on its own, won by fighting and lost, and one target is shot
// from afar with the bow. Game time, coins and sightings are printed ("[missions] ..."); with
// DD_BOT_TRACE set the bot also prints where it is and what the guards near it do, each second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "archery/archery_manager_updated.h"
#include "archery/hiding_spot.h"
#include "archery/tutorial_goal.h"
#include "characters/enemy.h"
#include "characters/player.h"
#include "characters/third_person_movement_controller.h"
#include "platform/anim/playable_director.h"
#include "platform/core/time.h"
#include "platform/launch/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/store/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_automation.h"
#include "story/mission.h"
#include "story/tutorial_manager.h"

namespace dd::test {
namespace {

constexpr float kDt = 1.0f / 30;
const std::string kCanvas = "/GamePlayUI/Canvas";
const std::string kActions = kCanvas + "/GamePlayPanel/Controls/Actions";
// The mouse plays finger 0 on a phone: the bot's own fingers are others.
constexpr int kStickFinger = 3, kTapFinger = 1, kLookFinger = 2;

/// One level of the ladder as its generator describes it.
struct LevelPlan {
    int index = 0;
    std::string scene, title, kind;
    int reward = 0;
    Vector3 goal;
    /// The quiet way there: points to walk through, in order, before the goal.
    std::vector<Vector3> sneak;
};

Vector3 vec(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }

std::vector<LevelPlan> readLadder() {
    std::ifstream in(Engine::defaultAssetRoot() + "/missions.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<LevelPlan> out;
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
    if (!doc.is_array()) return out;
    for (const auto& j : doc) {
        LevelPlan p;
        p.index = j.value("index", 0);
        p.scene = j.value("scene", "");
        p.title = j.value("title", "");
        p.kind = j.value("kind", "");
        p.reward = j.value("reward", 0);
        p.goal = vec(j.at("goal"));
        if (j.contains("sneak"))
            for (const auto& w : j["sneak"]) p.sneak.push_back(vec(w));
        out.push_back(p);
    }
    return out;
}

enum class Style { Sneak, Fight, Lose };
const char* styleName(Style s) { return s == Style::Sneak ? "sneak" : s == Style::Fight ? "fight" : "lose"; }

/// What one level's play came to.
struct Played {
    bool won = false, failed = false;
    float seconds = 0;
    int coinsBefore = 0, coinsAfter = 0;
    /// How often a guard saw the player.
    int sightings = 0;
    /// Arrows loosed.
    int arrows = 0;
    /// Guards that fell, the target included.
    int guardsDown = 0;
    float health = 0;
    /// Sentries found away from their posts once the level had started.
    std::vector<std::string> strayed;
    /// The game's time scale at the end.
    float timeScale = 1;
};

Vector3 flat(Vector3 v) {
    v.y = 0;
    return v;
}

class MissionBot {
public:
    MissionBot(Engine& e, Style style) : engine_(e), style_(style), trace_(std::getenv("DD_BOT_TRACE") != nullptr) {}

    // ---- time ---------------------------------------------------------------------------
    void frame() {
        engine_.stepFrame(kDt);
        clock_ += kDt;
        const bool seen = hub() && hub()->Detect();
        if (seen && !seen_) ++sightings_;
        seen_ = seen;
        if (trace_ && ++traceFrames_ % 30 == 0) trace();
    }
    /// With DD_BOT_TRACE set: where he is and what the guards near him do, once a second.
    void trace() {
        if (!player()) return;
        std::cout << "[bot] " << now() << " s at " << me().x << " " << me().z << " health "
                  << player()->getComponent<Player>()->health << (seen_ ? " SEEN" : "");
        for (Enemy* e : guards()) {
            const float d = flat(e->transform().position() - me()).magnitude();
            if (d < 25)
                std::cout << " | " << e->name() << " " << d << " m yaw " << std::lround(e->transform().eulerAngles().y) << " state "
                          << static_cast<int>(e->currentStates) << (e->Detect ? " hunting" : "");
        }
        std::cout << std::endl;
    }
    void wait(float s) {
        for (float t = 0; t < s; t += kDt) frame();
    }
    /// The bot's own clock: frames played, whatever the game's time scale.
    float now() const { return clock_; }

    // ---- the player's fingers -----------------------------------------------------------
    GameObject* shown(const std::string& path) {
        GameObject* g = findByScenePath(path);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    /// The pointer on a menu or panel button (two frames).
    bool click(const std::string& path) {
        GameObject* g = shown(path);
        if (!g) return false;
        std::string err;
        return engine_.pointerPressAt(*g, err);
    }
    /// A second finger taps an on-screen control while the first may hold the joystick.
    bool tap(const std::string& path) {
        GameObject* g = shown(path);
        if (!g) return false;
        const Vector2 at = UiAutomation::centreOf(*g);
        engine_.fingerTouch(kTapFinger, 0, at.x, at.y);
        frame();
        engine_.fingerTouch(kTapFinger, 2, at.x, at.y);
        frame();
        return true;
    }
    /// The second finger held on a control (the fire button) or lifted.
    void hold(const std::string& path, bool down) {
        GameObject* g = shown(path);
        if (down && !g) return;
        const Vector2 at = g ? UiAutomation::centreOf(*g) : Vector2{};
        engine_.fingerTouch(kTapFinger, down ? 0 : 2, at.x, at.y);
        frame();
    }
    /// The first finger on the joystick, pushed by v (each axis -1..1); zero lifts it.
    void stick(Vector2 v) {
        GameObject* knob = shown(kCanvas + "/GamePlayPanel/Controls/Joystick/Knob");
        const bool want = knob && v.sqrMagnitude() > 1e-4f;
        if (!want) {
            if (stickHeld_) engine_.fingerTouch(kStickFinger, 2, stickAt_.x, stickAt_.y);
            stickHeld_ = false;
            return;
        }
        if (!stickHeld_) {
            stickAt_ = UiAutomation::centreOf(*knob);
            unit_ = knob->getComponent<RectTransform>()->layout().unit;
            engine_.fingerTouch(kStickFinger, 0, stickAt_.x, stickAt_.y);
            stickHeld_ = true;
            frame();  // the press lands before the finger moves
        }
        const float range = 72;
        engine_.fingerTouch(kStickFinger, 1, stickAt_.x + v.x * range * unit_.x, stickAt_.y + v.y * range * unit_.y);

    }
    /// The joystick towards a world direction as the camera sees it, at a share of full push.
    void steer(Vector3 dir, float push = 1) {
        Ref<Camera> cam = Camera::main();
        dir = flat(dir);
        if (!cam || dir.sqrMagnitude() < 1e-6f) return stop();
        const Vector3 f = flat(cam->transform().forward()).normalized(), r = flat(cam->transform().right()).normalized();
        dir = dir.normalized();
        stick(Vector2{Vector3::dot(dir, r), Vector3::dot(dir, f)} * push);
    }
    void stop() { stick({}); }
    /// A finger dragged across the right of the screen: the camera turns.
    void look(float pixels) {
        const float x0 = Screen::width() * 0.65f, y = Screen::height() * 0.55f;
        engine_.fingerTouch(kLookFinger, 0, x0, y);
        frame();
        for (int i = 1; i <= 20; ++i) {
            engine_.fingerTouch(kLookFinger, 1, x0 + pixels * i / 20, y);
            frame();
        }
        engine_.fingerTouch(kLookFinger, 2, x0 + pixels, y);
        frame();
    }

    // ---- what the bot knows -------------------------------------------------------------
    ArcheryManagerUpdated* hub() { return ArcheryManagerUpdated::Instance.get(); }
    GameObject* player() { return hub() && hub()->Player ? hub()->Player.get() : nullptr; }
    Vector3 me() { return player() ? player()->transform().position() : Vector3{}; }
    bool complete() { return shown(kCanvas + "/MissionComplete") != nullptr; }
    bool failed() { return shown(kCanvas + "/MissionFailed") != nullptr; }
    bool over() { return complete() || failed(); }

    std::vector<Enemy*> guards() {
        std::vector<Enemy*> out;
        for (const Ref<Enemy>& e : findObjectsOfType<Enemy>())
            if (e && !e->isDead && e->gameObject().activeInHierarchy()) out.push_back(e.get());
        return out;
    }
    int guardsDown() {
        int n = 0;
        for (const Ref<Enemy>& e : findObjectsOfType<Enemy>(true))
            if (e && e->isDead) ++n;
        return n;
    }
    /// Guards hunting the player.
    std::vector<Enemy*> hunters() {
        std::vector<Enemy*> out;
        for (Enemy* e : guards())
            if (e->Detect) out.push_back(e);
        return out;
    }

    /// Whether an unaware guard would see a point, now or soon: in reach, inside its cone as it
    /// faces now, as it turns to walk on or towards any point of its beat, and no wall between
    /// (the guard's own test, with some slack).
    bool watched(Vector3 at, float slack, const Enemy* except = nullptr) {
        for (Enemy* e : guards()) {
            if (e == except || e->Detect) continue;
            if (sees(*e, e->transform().position(), at, slack)) return true;
            // and where a walking guard will be in a moment
            if (e->agent && e->agent->velocity().magnitude() > 0.05f &&
                sees(*e, e->transform().position() + flat(e->agent->velocity()) * 1.5f, at, slack))
                return true;
        }
        return false;
    }
    bool sees(Enemy& e, Vector3 g, Vector3 at, float slack) {
        const Vector3 d = flat(at - g);
        const float dist = d.magnitude();
        if (dist > e.viewRadius + slack) return false;
        if (dist < 0.3f) return true;
        const float half = e.viewAngle * 0.5f + 5 + 2 * slack;
        auto within = [&](Vector3 facing) {
            facing = flat(facing);
            return facing.magnitude() > 0.1f && Vector3::angle(facing, d) < half;
        };
        bool inside = within(e.transform().forward());
        if (!inside && e.agent && e.agent->velocity().magnitude() > 0.05f) inside = within(e.agent->steeringTarget() - g);
        const bool patrols = e.Waypoints && e.Waypoints->waypoints.count() > 1;
        // a patrol standing at a turn sweeps round to its next leg, either way
        if (!inside && patrols && (!e.agent || e.agent->velocity().magnitude() < 0.05f)) inside = true;
        if (!inside && patrols)
            for (const Ref<Transform>& w : e.Waypoints->waypoints)
                if (w && flat(w->position() - g).magnitude() > 1.0f) inside = inside || within(w->position() - g);
        if (!inside) return false;
        return !Physics::raycast(g + Vector3::up() * e.RayCastOffSet, (at - g).normalized(), Vector3::distance(g, at),
                                 e.obstacleMask.value);
    }

    /// The next corner of the walk to a point along the navigation mesh.
    Vector3 nextCorner(Vector3 goal) {
        NavMeshPath path;
        if (NavMesh::calculatePath(me(), goal, -1, path) && path.corners.count() > 1) return path.corners[1];
        return goal;
    }

    // ---- ways of moving -----------------------------------------------------------------
    /// One frame of walking towards a point; sneaking, it stands still while the next steps
    /// would be seen. True once there.
    bool walkStep(Vector3 goal, float near, bool quiet, const Enemy* ignore = nullptr) {
        if (quiet && hideStep(ignore)) return false;
        if (flat(goal - me()).magnitude() <= near) {
            stop();
            frame();
            return true;
        }
        const Vector3 corner = nextCorner(goal);
        const Vector3 dir = flat(corner - me());
        if (quiet && dir.magnitude() > 0.01f) {
            const Vector3 ahead = me() + dir.normalized() * std::min(2.5f, dir.magnitude() + 0.5f);
            if (watched(me(), 0.5f, ignore)) {
                // about to be seen where he stands: into a hedge near by, else back the way he
                // came to the last quiet spot, else on if the way ahead is clear
                if (takeCover()) return false;
                for (auto it = trail_.rbegin(); it != trail_.rend(); ++it)
                    if (!watched(*it, 0.5f, ignore) && flat(*it - me()).magnitude() > 0.4f) {
                        steer(*it - me());
                        frame();
                        return false;
                    }
            } else if (watched(ahead, 1.5f, ignore) && held_ < 40) {
                stop();
                frame();
                held_ += kDt;
                // a long wait in the open is better spent in a hedge
                if (held_ > 4) takeCover(8);
                return false;
            }
        }
        held_ = std::max(0.0f, held_ - kDt * 0.25f);
        if (trail_.empty() || flat(trail_.back() - me()).magnitude() > 1.0f) {
            trail_.push_back(me());
            if (trail_.size() > 40) trail_.erase(trail_.begin());
        }
        steer(dir);
        frame();
        return false;
    }

    /// Picks the nearest hedge within reach to hide in; false when there is none.
    bool takeCover(float reach = 12) {
        HidingSpot* best = nullptr;
        float bestDistance = reach;
        for (const Ref<HidingSpot>& h : findObjectsOfType<HidingSpot>()) {
            if (!h) continue;
            const float d = flat(h->transform().position() - me()).magnitude();
            if (d < bestDistance) best = h.get(), bestDistance = d;
        }
        if (!best) return false;
        cover_ = Ref<HidingSpot>(best);
        coverQuiet_ = 0;
        return true;
    }
    /// One frame of going into the chosen hedge or of waiting in it until nobody could see
    /// him come out; false when he is not hiding.
    bool hideStep(const Enemy* ignore) {
        if (!cover_) return false;
        const Vector3 at = cover_->transform().position();
        if (!cover_->occupied) {
            if (flat(at - me()).magnitude() > 0.3f) {
                steer(nextCorner(at) - me());
                frame();
                return true;
            }
        }
        stop();
        frame();
        coverQuiet_ = watched(at, 2.0f, ignore) ? 0 : coverQuiet_ + kDt;
        if (coverQuiet_ > 1.5f) cover_ = nullptr;
        return true;
    }

    /// One frame of fighting the nearest hunter; false when nobody hunts the player.
    bool fightStep() {
        Enemy* nearest = nullptr;
        float best = 1e9f;
        for (Enemy* e : hunters()) {
            const float d = flat(e->transform().position() - me()).magnitude();
            if (d < best) best = d, nearest = e;
        }
        if (!nearest) return false;
        strike(*nearest, best);
        return true;
    }
    /// Closes in on a guard and swings at it.
    void strike(Enemy& guard, float distance) {
        const Vector3 to = guard.transform().position() - me();
        if (distance > 1.7f) {
            walkStep(guard.transform().position(), 1.6f, false);
            return;
        }
        steer(to, 0.15f);  // keep facing him
        if (swingCooldown_ <= 0) {
            tap(kActions + "/Attack");
            swingCooldown_ = 0.3f;
        } else {
            frame();
        }
        swingCooldown_ -= kDt;
    }

    /// Sneaks up behind a guard until the take-down shows, and takes it. False when it went
    /// wrong (seen, or out of time).
    bool takeDown(Enemy& target, float until) {
        while (!target.isDead && now() < until && !over()) {
            if (seen_) return false;
            const Vector3 back = target.transform().position() - flat(target.transform().forward()).normalized() * 1.3f;
            if (flat(back - me()).magnitude() > 0.5f) {
                walkStep(back, 0.45f, true, &target);
                continue;
            }
            // behind him: turn to his back, then the dagger
            if (shown(kActions + "/StealthKill")) {
                stop();
                tap(kActions + "/StealthKill");
                continue;
            }
            steer(target.transform().position() - me(), 0.12f);
            frame();
        }
        stop();
        return target.isDead;
    }

    /// One frame of going into a destination: in, and when it does not take (he came in
    /// hunted), out again and back in once nobody hunts him.
    void destinationStep(Mission& m, bool quiet) {
        const Vector3 goal = m.transform().position();
        if (m.completing()) {
            stop();
            frame();
            return;
        }
        if (flat(goal - me()).magnitude() > 3.5f) cameFrom_ = me();
        if (outside_) {
            if (walkStep(cameFrom_, 0.5f, quiet)) outside_ = false;
            return;
        }
        if (walkStep(goal, 0.6f, quiet)) {
            for (float t = 0; t < 0.5f && !m.completing(); t += kDt) frame();
            if (!m.completing()) outside_ = true;
        }
    }

    /// Walks through the quiet route's points to a goal, standing still while watched.
    bool sneakTo(const std::vector<Vector3>& route, Vector3 goal, float near, float until) {
        std::vector<Vector3> points = route;
        points.push_back(goal);
        for (size_t i = 0; i < points.size(); ++i) {
            const bool last = i + 1 == points.size();
            while (!walkStep(points[i], last ? near : 1.5f, true))
                if (over() || now() > until) return over();
        }
        return true;
    }

    /// Within a bow shot of a guard, with nothing between them at chest height.
    bool inBowShot(Enemy& target) {
        const Vector3 from = me() + Vector3::up() * 1.5f, to = target.transform().position() + Vector3::up() * 1.2f;
        const float d = Vector3::distance(from, to);
        return d < 14 && !Physics::raycast(from, (to - from) / d, d, target.obstacleMask.value);
    }
    /// Shoots a guard from where he stands: archer mode, FIRE held with one finger while
    /// another drags the look pad until the cross-hair's ray lands on the guard's chest, then
    /// FIRE let go. False when it did not go down.
    bool shoot(Enemy& target, float until) {
        stop();
        tap(kActions + "/ArcherMode");
        wait(0.4f);
        Player* fighter = player()->getComponent<Player>().get();
        hold(kCanvas + "/GamePlayPanel/Controls/ArcherControls/Fire", true);
        Vector2 finger{Screen::width() * 0.72f, Screen::height() * 0.62f};
        engine_.fingerTouch(kLookFinger, 0, finger.x, finger.y);
        frame();
        bool loosed = false;
        while (!target.isDead && now() < until && !over()) {
            Ref<Camera> cam = Camera::main();
            if (!cam) break;
            const Vector3 c = cam->transform().position(), f = cam->transform().forward();
            const Vector3 to = target.transform().position() + Vector3::up() * 1.2f - c;
            const float yawError = mathf::deltaAngle(std::atan2(f.x, f.z) * mathf::Rad2Deg, std::atan2(to.x, to.z) * mathf::Rad2Deg);
            const float pitchNow = std::atan2(f.y, flat(f).magnitude()) * mathf::Rad2Deg;
            const float pitchError = std::atan2(to.y, flat(to).magnitude()) * mathf::Rad2Deg - pitchNow;
            const bool onHim = fighter->AimPoint && flat(fighter->AimPoint->position() - target.transform().position()).magnitude() < 0.6f;
            if (!loosed && std::fabs(yawError) < 0.6f && std::fabs(pitchError) < 1.0f && onHim && fighter->CanShoot) {
                engine_.fingerTouch(kLookFinger, 2, finger.x, finger.y);
                frame();
                hold(kCanvas + "/GamePlayPanel/Controls/ArcherControls/Fire", false);
                loosed = true;
                ++arrows_;
                for (float t = 0; t < 2 && !target.isDead; t += kDt) frame();
                break;
            }
            // a turn of a quarter of a degree a pixel at this frame rate; half the error a frame
            const float perPixel = kDt * 7.5f;
            const float dx = std::clamp(yawError * 0.5f / perPixel, -30.0f, 30.0f);
            const float dy = std::clamp(pitchError * 0.5f / perPixel, -30.0f, 30.0f);
            finger += Vector2{dx, dy};
            if (finger.x < Screen::width() * 0.45f || finger.x > Screen::width() * 0.98f || finger.y < Screen::height() * 0.05f ||
                finger.y > Screen::height() * 0.95f) {
                // at the edge of the pad: lift and put the finger down in the middle again
                engine_.fingerTouch(kLookFinger, 2, finger.x, finger.y);
                frame();
                finger = {Screen::width() * 0.72f, Screen::height() * 0.62f};
                engine_.fingerTouch(kLookFinger, 0, finger.x, finger.y);
            } else {
                engine_.fingerTouch(kLookFinger, 1, finger.x, finger.y);
            }
            frame();
        }
        if (!loosed) {
            engine_.fingerTouch(kLookFinger, 2, finger.x, finger.y);
            hold(kCanvas + "/GamePlayPanel/Controls/ArcherControls/Fire", false);
        }
        tap(kActions + "/ArcherMode");
        return target.isDead;
    }

    // ---- the training ---------------------------------------------------------------------
    void lesson(TutorialGoal& goal, Enemy* sleepy, float until) {
        click(kCanvas + "/MissionInfo/Card/Ok");  // LET'S GO arms the lesson
        switch (goal.task) {
            case TutorialTask::Move:
                while (!goal.done && now() < until) {
                    steer(player()->transform().forward());
                    frame();
                }
                break;
            case TutorialTask::Look:
                for (int sweep = 0; sweep < 8 && !goal.done; ++sweep) look(160);
                break;
            case TutorialTask::Sword:
                stop();
                for (int i = 0; i < 8 && !goal.done; ++i) {
                    tap(kActions + "/Attack");
                    wait(0.4f);
                }
                break;
            case TutorialTask::ArcherShot:
                stop();
                tap(kActions + "/ArcherMode");
                wait(0.5f);
                hold(kCanvas + "/GamePlayPanel/Controls/ArcherControls/Fire", true);
                wait(1.2f);
                hold(kCanvas + "/GamePlayPanel/Controls/ArcherControls/Fire", false);
                wait(0.5f);
                tap(kActions + "/ArcherMode");
                break;
            case TutorialTask::Hide:
                if (GameObject* hedge = findByScenePath("/Hiding/Hedge"))
                    while (!goal.done && now() < until) walkStep(hedge->transform().position(), 0.3f, false);
                break;
            case TutorialTask::TakeDown:
                if (sleepy) {
                    if (style_ == Style::Fight) {
                        while (!sleepy->isDead && now() < until && !over())
                            strike(*sleepy, flat(sleepy->transform().position() - me()).magnitude());
                    } else {
                        takeDown(*sleepy, until);
                    }
                }
                break;
            default: break;
        }
        stop();
        for (float t = 0; !goal.done && t < 3; t += kDt) frame();
        std::cout << "[missions]   lesson " << goal.gameObject().name() << (goal.done ? " learnt" : " NOT LEARNT") << " at "
                  << now() << " s" << std::endl;
    }

    // ---- a whole level --------------------------------------------------------------------
    /// Plays the loaded level to its result (or to the limit of game time).
    /// How a sneaking bot finishes a target: from behind with the dagger, or with an arrow.
    enum class Finish { TakeDown, Arrow };
    Played play(const LevelPlan& plan, float limit, Finish finish = Finish::TakeDown) {
        Played out;
        out.coinsBefore = Prefs::getInt("Coins", 0);
        const float start = Time::time(), until = now() + limit;
        const float startClock = now();
        sightings_ = 0;
        arrows_ = 0;
        seen_ = false;
        held_ = 0;
        outside_ = false;
        trail_.clear();
        cover_ = nullptr;
        stickHeld_ = false;
        // the fly-over: skipped as soon as its button shows
        while (!shown(kCanvas + "/SkipAnimation") && now() - startClock < 20) frame();
        wait(0.5f);
        click(kCanvas + "/SkipAnimation");
        wait(0.3f);
        Mission* mission = findObjectOfType<Mission>().get();
        if (!mission || !player()) return out;
        // every sentry stands on the walkable ground at its post, facing the way it was set
        for (Enemy* e : guards())
            if (e->Waypoints && e->Waypoints->waypoints.count() == 1 && e->Waypoints->waypoints[0]) {
                const Vector3 post = e->Waypoints->waypoints[0]->position();
                if (flat(post - e->transform().position()).magnitude() > 0.5f) out.strayed.push_back(e->name());
            }
        if (TutorialManager* training = findObjectOfType<TutorialManager>().get()) {
            Enemy* sleepy = mission->Target ? mission->Target->getComponent<Enemy>().get() : nullptr;
            for (int card = 0; card < training->transform().childCount() && !over() && style_ != Style::Lose; ++card) {
                GameObject& step = training->transform().getChild(card).gameObject();
                if (Ref<TutorialGoal> goal = step.getComponent<TutorialGoal>()) lesson(*goal, sleepy, until);
            }
        } else {
            click(kCanvas + "/MissionInfo/Card/Ok");
        }
        Enemy* target = mission->Target ? mission->Target->getComponent<Enemy>().get() : nullptr;
        while (!over() && now() < until) {
            switch (style_) {
                case Style::Sneak:
                    if (target && finish == Finish::Arrow) {
                        // the quiet way, then on until he is in bow shot with nothing between
                        sneakTo(plan.sneak, plan.sneak.empty() ? me() : plan.sneak.back(), 1.5f, until);
                        while (!over() && now() < until && !inBowShot(*target)) walkStep(target->transform().position(), 2.0f, true, target);
                        shoot(*target, until);
                        while (!over() && now() < until) frame();
                    } else if (target) {
                        sneakTo(plan.sneak, target->transform().position() - flat(target->transform().forward()) * 3, 2.0f, until);
                        // seen on the way in: a sneak gone wrong is still played out, as a fight
                        if (!takeDown(*target, until))
                            while (!over() && now() < until && !target->isDead) {
                                if (!fightStep()) strike(*target, flat(target->transform().position() - me()).magnitude());
                            }
                        while (!over() && now() < until) frame();
                    } else {
                        if (!sneakTo(plan.sneak, mission->transform().position(), 0.6f, until)) break;
                        while (!over() && now() < until) {
                            if (!fightStep()) destinationStep(*mission, true);
                        }
                    }
                    break;
                case Style::Fight:
                    if (fightStep()) break;
                    if (!target) destinationStep(*mission, false);
                    else if (!target->isDead) strike(*target, flat(target->transform().position() - me()).magnitude());
                    else frame();
                    break;
                case Style::Lose: {
                    // into the nearest guard's sight, then hands down
                    Enemy* nearest = nullptr;
                    float best = 1e9f;
                    for (Enemy* e : guards()) {
                        const float d = flat(e->transform().position() - me()).magnitude();
                        if (d < best) best = d, nearest = e;
                    }
                    if (nearest && hunters().empty()) {
                        const Vector3 front = nearest->transform().position() + flat(nearest->transform().forward()).normalized() * 2.5f;
                        walkStep(front, 0.8f, false);
                    } else {
                        stop();
                        frame();
                    }
                    break;
                }
            }
        }
        stop();
        out.won = complete();
        out.failed = failed();
        out.seconds = Time::time() - start;
        out.timeScale = Time::timeScale();
        out.coinsAfter = Prefs::getInt("Coins", 0);
        out.sightings = sightings_;
        out.arrows = arrows_;
        out.guardsDown = guardsDown();
        if (GameObject* p = player())
            if (Ref<Player> fighter = p->getComponent<Player>()) out.health = fighter->health;
        return out;
    }

private:
    Engine& engine_;
    Style style_;
    bool trace_ = false;
    long traceFrames_ = 0;
    bool seen_ = false;
    int sightings_ = 0;
    int arrows_ = 0;
    float held_ = 0;
    float clock_ = 0;
    bool outside_ = false;
    Vector3 cameFrom_;
    /// Where he has walked lately, a point a metre: the way back when a guard turns his way.
    std::vector<Vector3> trail_;
    /// The hedge he is making for or hiding in, and how long nobody has been looking its way.
    Ref<HidingSpot> cover_;
    float coverQuiet_ = 0;
    float swingCooldown_ = 0;
    bool stickHeld_ = false;
    Vector2 stickAt_, unit_{1, 1};
};

void report(const LevelPlan& plan, Style style, const Played& p) {
    std::cout << "[missions] " << styleName(style) << " level " << plan.index + 1 << " (" << plan.title << "): "
              << (p.won ? "complete" : p.failed ? "failed" : "unfinished") << " in " << p.seconds << " s of game time, coins "
              << p.coinsBefore << " -> " << p.coinsAfter << ", seen " << p.sightings << " times, " << p.guardsDown
              << " guards down, health " << p.health << std::endl;
}

/// An engine on a store of its own, removed afterwards.
class BotEngine {
public:
    explicit BotEngine(const std::string& first) {
        dir_ = std::filesystem::temp_directory_path() / ("dadsday-missions-" + std::to_string(::getpid()) + "-" + first);
        std::filesystem::remove_all(dir_);
        LaunchOptions o;
        o.headless = true;
        o.dataDir = dir_.string();
        o.ads = "off";
        o.seed = 11;
        o.scene = first;
        engine_ = std::make_unique<Engine>(o);
    }
    ~BotEngine() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    Engine& operator*() { return *engine_; }
    Engine* operator->() { return engine_.get(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

TEST(MissionBot, SneaksThroughEveryMissionFromAFreshStoreToTheLastUnlock) {
    const std::vector<LevelPlan> ladder = readLadder();
    ASSERT_GE(ladder.size(), 8u);
    BotEngine engine("MissionSelection");
    std::string err;
    ASSERT_TRUE(engine->start(err)) << err;
    ASSERT_TRUE(engine->loadFirstScene(err)) << err;
    MissionBot bot(*engine, Style::Sneak);
    bot.wait(0.5f);
    ASSERT_TRUE(bot.click("/MissionCanvas/Footer/PlayButton"));
    int paid = 0;
    for (const LevelPlan& plan : ladder) {
        for (int i = 0; i < 300 && engine->activeScene() != plan.scene; ++i) bot.frame();
        ASSERT_EQ(engine->activeScene(), plan.scene);
        EXPECT_EQ(Prefs::getInt("Level", -1), plan.index);
        const Played p = bot.play(plan, 400);
        report(plan, Style::Sneak, p);
        ASSERT_TRUE(p.won) << plan.scene;
        EXPECT_EQ(p.sightings, 0) << plan.scene << ": sneaking, no guard may see him";
        EXPECT_EQ(p.coinsAfter - p.coinsBefore, plan.reward) << plan.scene;
        paid += plan.reward;
        const bool last = plan.index + 1 == static_cast<int>(ladder.size());
        EXPECT_EQ(Prefs::getInt("UnlockLevel", 0), last ? plan.index : plan.index + 1) << plan.scene;
        if (!last) ASSERT_TRUE(bot.click(kCanvas + "/MissionComplete/Card/Buttons/NextLevel")) << plan.scene;
        else EXPECT_EQ(bot.shown(kCanvas + "/MissionComplete/Card/Buttons/NextLevel"), nullptr);
    }
    EXPECT_EQ(Prefs::getInt("UnlockLevel", 0), static_cast<int>(ladder.size()) - 1);
    EXPECT_EQ(Prefs::getInt("Coins", 0), paid);
}

TEST(MissionBot, ShootsATargetDownFromAfar) {
    // "Night Market": up the quiet way to the north edge of the square, then one arrow at the
    // fence over the stalls from a dozen metres.
    const std::vector<LevelPlan> ladder = readLadder();
    ASSERT_GE(ladder.size(), 3u);
    const LevelPlan& plan = ladder[2];
    BotEngine engine("MissionSelection");
    std::string err;
    ASSERT_TRUE(engine->start(err)) << err;
    Prefs::setInt("UnlockLevel", plan.index);
    Prefs::setInt("Level", plan.index);
    ASSERT_TRUE(engine->loadFirstScene(err)) << err;
    MissionBot bot(*engine, Style::Sneak);
    bot.wait(0.3f);
    ASSERT_TRUE(bot.click("/MissionCanvas/Footer/PlayButton"));
    for (int i = 0; i < 300 && engine->activeScene() != plan.scene; ++i) bot.frame();
    ASSERT_EQ(engine->activeScene(), plan.scene);
    const Played p = bot.play(plan, 200, MissionBot::Finish::Arrow);
    report(plan, Style::Sneak, p);
    EXPECT_TRUE(p.won);
    EXPECT_EQ(p.sightings, 0);
    EXPECT_EQ(p.arrows, 1) << "one arrow, no take-down";
    EXPECT_EQ(p.coinsAfter - p.coinsBefore, plan.reward);
}

class MissionBotLevel : public ::testing::TestWithParam<int> {
protected:
    /// Plays one level, loaded as the mission screen would load it.
    Played playLevel(Style style, LevelPlan& plan) {
        const std::vector<LevelPlan> ladder = readLadder();
        EXPECT_LT(GetParam(), static_cast<int>(ladder.size()));
        if (GetParam() >= static_cast<int>(ladder.size())) return {};
        plan = ladder[GetParam()];
        BotEngine engine("MissionSelection");
        std::string err;
        EXPECT_TRUE(engine->start(err)) << err;
        Prefs::setInt("UnlockLevel", plan.index);
        Prefs::setInt("Level", plan.index);
        EXPECT_TRUE(engine->loadFirstScene(err)) << err;
        MissionBot bot(*engine, style);
        bot.wait(0.3f);
        EXPECT_TRUE(bot.click("/MissionCanvas/Footer/PlayButton"));
        for (int i = 0; i < 300 && engine->activeScene() != plan.scene; ++i) bot.frame();
        EXPECT_EQ(engine->activeScene(), plan.scene);
        const Played p = bot.play(plan, 400);
        report(plan, style, p);
        return p;
    }
};

TEST_P(MissionBotLevel, IsWonUnseen) {
    LevelPlan plan;
    const Played p = playLevel(Style::Sneak, plan);
    EXPECT_TRUE(p.won) << plan.scene;
    EXPECT_EQ(p.sightings, 0) << plan.scene;
    EXPECT_TRUE(p.strayed.empty()) << plan.scene << ": a sentry stands off its post (" << (p.strayed.empty() ? "" : p.strayed[0]) << ")";
}

TEST_P(MissionBotLevel, IsWonByFighting) {
    LevelPlan plan;
    const Played p = playLevel(Style::Fight, plan);
    EXPECT_TRUE(p.won) << plan.scene;
    EXPECT_GE(p.guardsDown, 1) << plan.scene << ": won by the sword";
    EXPECT_EQ(p.coinsAfter - p.coinsBefore, plan.reward);
}

TEST_P(MissionBotLevel, IsLostToTheGuards) {
    LevelPlan plan;
    const Played p = playLevel(Style::Lose, plan);
    EXPECT_TRUE(p.failed) << plan.scene;
    EXPECT_FALSE(p.won);
    EXPECT_FLOAT_EQ(p.timeScale, 0.5f);
    EXPECT_EQ(p.coinsAfter, p.coinsBefore);
}

INSTANTIATE_TEST_SUITE_P(Ladder, MissionBotLevel, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param + 1); });

}  // namespace
}  // namespace dd::test
