// A bot plays the mission ladder headless from a fresh store, through the inputs a player
// uses: the joystick's axes, the action buttons, finger drags for the camera and the
// interface's buttons through the pointer. It skips each fly-over, reads the briefing, follows
// the navigation mesh to the goal, stands still while a guard's cone would take in the next
// steps, takes targets down from behind, fights when seen, and goes on with Next Level. Every
// level's game time and the coins are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

#include "archery/archery_manager_updated.h"
#include "archery/tutorial_goal.h"
#include "characters/enemy.h"
#include "characters/third_person_movement_controller.h"
#include "flow/prefs_manager.h"
#include "platform/anim/playable_director.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/launch/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_automation.h"
#include "story/mission.h"
#include "story/tutorial_manager.h"

namespace dd::test {
namespace {

constexpr float kDt = 1.0f / 30;

class MissionBot {
public:
    explicit MissionBot(Engine& e) : engine_(e) {}

    void frame() { engine_.stepFrame(kDt); }
    void wait(float s) {
        for (float t = 0; t < s; t += kDt) frame();
    }
    bool clickIfShown(const std::string& path) {
        GameObject* g = findByScenePath(path);
        if (!g || !g->activeInHierarchy()) return false;
        std::string err;
        const bool pressed = engine_.pointerPressAt(*g, err);
        frame();
        return pressed;
    }
    ArcheryManagerUpdated* hub() { return ArcheryManagerUpdated::Instance.get(); }
    GameObject* player() { return hub() && hub()->Player ? hub()->Player.get() : nullptr; }
    bool complete() {
        GameObject* p = findByScenePath("/GamePlayUI/Canvas/MissionComplete");
        return p && p->activeSelf();
    }
    bool failed() {
        GameObject* p = findByScenePath("/GamePlayUI/Canvas/MissionFailed");
        return p && p->activeSelf();
    }

    /// Joystick towards a world direction, as the camera sees it.
    void steer(Vector3 dir) {
        Ref<Camera> cam = Camera::main();
        if (!cam || dir.sqrMagnitude() < 1e-6f) {
            stop();
            return;
        }
        Vector3 f = cam->transform().forward(), r = cam->transform().right();
        f.y = r.y = 0;
        f = f.normalized();
        r = r.normalized();
        dir.y = 0;
        dir = dir.normalized();
        engine_.axis("Horizontal", std::clamp(Vector3::dot(dir, r), -1.0f, 1.0f));
        engine_.axis("Vertical", std::clamp(Vector3::dot(dir, f), -1.0f, 1.0f));
    }
    void stop() {
        engine_.axis("Horizontal", 0);
        engine_.axis("Vertical", 0);
    }
    void press(const char* button) {
        engine_.button(button, true);
        frame();
        engine_.button(button, false);
        frame();
    }

    /// Whether a guard that has not seen the player would see a point.
    bool watched(Vector3 at, const Enemy* except = nullptr) {
        for (const Ref<Enemy>& e : findObjectsOfType<Enemy>()) {
            if (!e || e.get() == except || e->isDead || !e->gameObject().activeInHierarchy()) continue;
            const Vector3 g = e->transform().position();
            Vector3 d = at - g;
            d.y = 0;
            const float dist = d.magnitude();
            if (dist > e->viewRadius + 1.5f) continue;
            if (dist < 1.2f) return true;
            if (Vector3::angle(e->transform().forward(), d) < e->viewAngle * 0.5f + 12) return true;
        }
        return false;
    }

    /// Fights every guard hunting the player until none is left; false when the player falls.
    bool fight(float limit) {
        const float until = Time::time() + limit;
        while (Time::time() < until && !failed() && !complete()) {
            Enemy* nearest = nullptr;
            float best = 1e9f;
            for (const Ref<Enemy>& e : hub()->detectedEnemy) {
                if (!e || e->isDead) continue;
                const float d = Vector3::distance(e->transform().position(), player()->transform().position());
                if (d < best) best = d, nearest = e.get();
            }
            if (!nearest) {
                stop();
                return true;
            }
            const Vector3 to = nearest->transform().position() - player()->transform().position();
            if (best > 1.6f) {
                steer(to);
                frame();
            } else {
                steer(to * 0.05f);
                press("Attack");
            }
        }
        stop();
        return !failed();
    }

    /// Walks to a point along the navigation mesh, waiting out guards' looks; fights when seen.
    bool walkTo(Vector3 goal, float near, float limit, const Enemy* ignore = nullptr) {
        const float until = Time::time() + limit;
        float waited = 0;
        while (Time::time() < until) {
            if (failed() || complete()) return complete();
            GameObject* p = player();
            if (!p) return false;
            if (hub()->Detect() && !hub()->detectedEnemy.empty()) {
                if (!fight(60)) return false;
                continue;
            }
            const Vector3 me = p->transform().position();
            Vector3 flat = goal - me;
            flat.y = 0;
            if (flat.magnitude() <= near) {
                stop();
                return true;
            }
            NavMeshPath path;
            Vector3 next = goal;
            if (NavMesh::calculatePath(me, goal, -1, path) && path.corners.count() > 1) next = path.corners[1];
            Vector3 dir = next - me;
            dir.y = 0;
            const Vector3 ahead = me + dir.normalized() * 2.5f;
            if (watched(ahead, ignore) && !watched(me, ignore) && waited < 25) {
                stop();
                frame();
                waited += kDt;
                continue;
            }
            waited = std::max(0.0f, waited - kDt * 0.5f);
            steer(dir);
            frame();
        }
        stop();
        return false;
    }

    /// Behind a guard, facing its back, until the take-down button shows; then the take-down.
    bool takeDown(Enemy& target, float limit) {
        const float until = Time::time() + limit;
        while (Time::time() < until && !target.isDead) {
            if (failed()) return false;
            const Vector3 back = target.transform().position() - target.transform().forward() * 1.6f;
            if (!walkTo(back, 0.6f, 40, &target)) {
                if (complete() || target.isDead) break;
            }
            steer(target.transform().position() - player()->transform().position());
            for (int i = 0; i < 20 && !target.isDead; ++i) {
                frame();
                if (clickIfShown("/GamePlayUI/Canvas/GamePlayPanel/Controls/Actions/StealthKill")) break;
            }
            stop();
            if (!target.isDead && Vector3::distance(target.transform().position(), player()->transform().position()) < 2.2f) {
                // seen, or no clean angle: cut it down
                for (int i = 0; i < 40 && !target.isDead; ++i) press("Attack");
            }
        }
        return target.isDead;
    }

    void trainingLesson(TutorialGoal& goal, Enemy* sleepy) {
        clickIfShown("/GamePlayUI/Canvas/MissionInfo/Card/Ok");  // LET'S GO arms the lesson
        switch (goal.task) {
            case TutorialTask::Move: {
                const float until = Time::time() + 8;
                while (!goal.done && Time::time() < until) {
                    steer(player()->transform().forward());
                    frame();
                }
                break;
            }
            case TutorialTask::Look: {
                // a finger dragged along the right of the screen
                const float x0 = Screen::width() * 0.6f, y = Screen::height() * 0.5f;
                for (int sweep = 0; sweep < 6 && !goal.done; ++sweep) {
                    engine_.fingerTouch(0, 0, x0, y);
                    frame();
                    for (int i = 1; i < 40 && !goal.done; ++i) {
                        engine_.fingerTouch(0, 1, x0 + i * 8.0f, y);
                        frame();
                    }
                    engine_.fingerTouch(0, 2, x0, y);
                    frame();
                }
                break;
            }
            case TutorialTask::Sword:
                for (int i = 0; i < 6 && !goal.done; ++i) {
                    press("Attack");
                    wait(0.4f);
                }
                break;
            case TutorialTask::ArcherShot:
                clickIfShown("/GamePlayUI/Canvas/GamePlayPanel/Controls/Actions/ArcherMode");
                wait(0.5f);
                engine_.button("Fire", true);
                wait(1.2f);
                engine_.button("Fire", false);
                wait(0.5f);
                clickIfShown("/GamePlayUI/Canvas/GamePlayPanel/Controls/Actions/ArcherMode");
                wait(0.3f);
                break;
            case TutorialTask::Hide:
                if (GameObject* hedge = findByScenePath("/Hiding/Hedge")) walkTo(hedge->transform().position(), 0.4f, 40);
                wait(0.3f);
                break;
            case TutorialTask::TakeDown:
                if (sleepy) takeDown(*sleepy, 90);
                if (sleepy)
                    std::cout << "[missions]   take-down: " << Vector3::distance(sleepy->transform().position(), player()->transform().position())
                              << " m from the guard, dead " << sleepy->isDead << ", player tag " << player()->tag()
                              << ", detected " << hub()->Detect() << ", button "
                              << findByScenePath("/GamePlayUI/Canvas/GamePlayPanel/Controls/Actions/StealthKill")->activeSelf() << std::endl;
                break;
            default: break;
        }
        const float until = Time::time() + 3;
        while (!goal.done && Time::time() < until) frame();
        std::cout << "[missions]   lesson " << static_cast<int>(goal.task) << (goal.done ? " done" : " NOT DONE")
                  << " progress " << goal.progress << std::endl;
    }

    /// Plays the loaded level to its result; true when the complete panel shows.
    bool playLevel(float limit) {
        const float start = Time::time();
        while ((!player() || !findByScenePath("/Guards") || !findByScenePath("/Guards")->activeSelf()) &&
               Time::time() - start < 20)
            frame();
        wait(1.0f);
        clickIfShown("/GamePlayUI/Canvas/SkipAnimation");
        wait(0.3f);
        Mission* mission = findObjectOfType<Mission>().get();
        if (!mission) return false;
        if (TutorialManager* training = findObjectOfType<TutorialManager>().get()) {
            Enemy* sleepy = mission->Target ? mission->Target->getComponent<Enemy>().get() : nullptr;
            for (int card = 0; card < training->Events.count() && !complete(); ++card) {
                GameObject* step = training->transform().getChild(card).gameObject().activeSelf()
                                       ? &training->transform().getChild(card).gameObject()
                                       : nullptr;
                if (auto goal = step ? step->getComponent<TutorialGoal>() : Ref<TutorialGoal>()) trainingLesson(*goal, sleepy);
            }
        } else {
            clickIfShown("/GamePlayUI/Canvas/MissionInfo/Card/Ok");
            if (mission->Target) {
                if (Ref<Enemy> target = mission->Target->getComponent<Enemy>()) takeDown(*target, limit);
            } else {
                const Vector3 goal = mission->transform().position();
                while (!complete() && !failed() && Time::time() - start < limit) {
                    if (!walkTo(goal, 0.5f, limit)) break;
                    // reached while hunted: fight it out, step away and come back
                    wait(0.5f);
                    if (complete() || mission->completing()) break;
                    fight(60);
                    walkTo(goal + Vector3{3, 0, 0}, 1.0f, 20);
                }
            }
        }
        while (!complete() && !failed() && Time::time() - start < limit) frame();
        return complete();
    }

private:
    Engine& engine_;
};

TEST(MissionBot, PlaysEveryMissionFromAFreshStoreToTheLastUnlock) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dadsday-missions-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    LaunchOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    o.ads = "off";
    o.seed = 11;
    o.scene = "MissionSelection";
    {
        Engine engine(o);
        std::string err;
        ASSERT_TRUE(engine.start(err)) << err;
        ASSERT_TRUE(engine.loadFirstScene(err)) << err;
        MissionBot bot(engine);
        bot.wait(0.5f);
        ASSERT_TRUE(bot.clickIfShown("/MissionCanvas/Footer/PlayButton"));
        GameObject* loading = findByScenePath("/MissionCanvas/Loading");
        ASSERT_TRUE(loading && loading->activeSelf()) << "PLAY started no load";
        const int levels = 8;
        for (int level = 0; level < levels; ++level) {
            for (int i = 0; i < 300 && engine.activeScene() != "MissionLevel" + std::to_string(level + 1); ++i) bot.frame();
            ASSERT_EQ(engine.activeScene(), "MissionLevel" + std::to_string(level + 1));
            const float started = Time::time();
            const int coins = Prefs::getInt("Coins", 0);
            const bool won = bot.playLevel(400);
            std::cout << "[missions] level " << level + 1 << ": " << (won ? "complete" : bot.failed() ? "FAILED" : "unfinished")
                      << " in " << Time::time() - started << " s of game time, coins " << coins << " -> "
                      << Prefs::getInt("Coins", 0) << std::endl;
            EXPECT_TRUE(won) << "level " << level + 1;
            if (!won) break;
            EXPECT_EQ(Prefs::getInt("UnlockLevel", 0), std::min(level + 1, levels - 1));
            if (level + 1 < levels) ASSERT_TRUE(bot.clickIfShown("/GamePlayUI/Canvas/MissionComplete/Card/Buttons/NextLevel"));
            else EXPECT_FALSE(findByScenePath("/GamePlayUI/Canvas/MissionComplete/Card/Buttons/NextLevel")->activeSelf());
        }
        EXPECT_EQ(Prefs::getInt("UnlockLevel", 0), levels - 1);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace dd::test
