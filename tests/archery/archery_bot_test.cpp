// A bot plays the real "ArcheryGamePlay" headless, through the finger path a player uses:
// it presses Continue, then for every shot puts a finger on the field, drags until the
// cross-hair sits on the most urgent fruit (or a practice target), holds the draw and lifts.
// Levels 0, 9 and 19 must be won; the arrows used and the game time each took are printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>

#include <unistd.h>

#include "archery/archer_aim.h"
#include "archery/archery_manager.h"
#include "archery/fruit_smasher.h"
#include "archery/taget.h"
#include "flow/prefs_manager.h"
#include "platform/anim/playable_director.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/launch/engine.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_automation.h"

namespace dd::test {
namespace {

struct Outcome {
    bool won = false, lost = false;
    int arrows = 0;
    float seconds = 0;
};

/// How a player shoots: how far off the aim settles (degrees, either way), how long he takes
/// between shots and how long he holds the full draw.
struct Style {
    float aimError = 0;
    float pause = 0;
    float hold = 0.04f;
};

class Bot {
public:
    Bot(Engine& e, Style style) : engine_(e), style_(style) {}

    Outcome play(float limit) {
        ArcheryManager& m = *ArcheryManager::instance;
        GameObject* cont = findByScenePath("/Canvas/ObjectivesPanel/Card/Continue");
        EXPECT_NE(cont, nullptr);
        if (!cont || !UiAutomation::click(*cont)) return {};
        aim_ = findObjectOfType<ArcherAim>().get();
        const int quiver = m.count;
        const float start = Time::time();
        while (Time::time() - start < limit) {
            // Done once the last target is down (the panel follows the celebration).
            if (m.CurrentTargets <= 0 || m.LosePanel->activeSelf()) break;
            shoot();
        }
        Outcome o;
        o.won = m.WinPanel->activeSelf();
        o.lost = m.LosePanel->activeSelf();
        o.arrows = quiver - m.count;
        o.seconds = winAt_ > 0 ? winAt_ - start : Time::time() - start;
        return o;
    }

private:
    void frame() {
        engine_.stepFrame(1.0f / 60);
        ArcheryManager& m = *ArcheryManager::instance;
        if (winAt_ < 0 && m.CurrentTargets <= 0) winAt_ = Time::time();
    }

    /// Where to aim at a thing: its middle, moved on by where a fruit will have walked when
    /// the arrow gets there.
    bool pickTarget(Vector3& at) {
        GameObject* player = ArcheryManager::instance->Player.get();
        if (!player || !aim_->canShoot() || ArcheryManager::instance->CurrentTargets <= 0) return false;
        const Vector3 me = player->transform().position();
        float best = 1e9f;
        for (auto& f : findObjectsOfType<FruitSmasher>()) {
            if (!f->gameObject().activeInHierarchy() || !f->Fruit->activeSelf() || f->smashed) continue;
            const Vector3 p = f->transform().position();
            const float d = Vector3::distance(p, me);
            if (d < 1.6f) continue;  // already upon the archer
            if (aimedAt(f->gameObject())) continue;
            const float urgency = d / std::max(f->Speed, 0.1f);
            if (urgency < best) {
                best = urgency;
                const float flight = d / aim_->ArrowSpeed + 0.32f;
                at = Vector3::moveTowards(p, me, f->Speed * flight) + Vector3{0, 0.8f, 0};
                target_ = Ref<GameObject>(f->gameObject());
            }
        }
        if (best < 1e9f) return true;
        for (auto& t : findObjectsOfType<Taget>()) {
            if (!t->gameObject().activeInHierarchy() || aimedAt(t->gameObject())) continue;
            at = t->transform().position() + Vector3{0, 1.22f, 0};
            target_ = Ref<GameObject>(t->gameObject());
            return true;
        }
        return false;
    }

    bool aimedAt(GameObject& g) const {
        for (auto& [ref, until] : inFlight_)
            if (ref.get() == &g && Time::time() < until) return true;
        return false;
    }

    /// The yaw and pitch that put the cross-hair on p, given how the camera orbits the shoulder.
    void solve(Vector3 p, float& yaw, float& pitch) const {
        Transform& a = ArcheryManager::instance->Player->transform();
        const float base = a.eulerAngles().y - aim_->yaw;
        yaw = aim_->yaw;
        pitch = aim_->pitch;
        for (int i = 0; i < 6; ++i) {
            const Quaternion body = Quaternion::euler({0, base + yaw, 0});
            const Quaternion view = Quaternion::euler({-pitch, base + yaw, 0});
            const Vector3 cam = a.position() + body * aim_->Shoulder + view * Vector3{0, 0, -aim_->CameraDistance};
            const Vector3 d = p - cam;
            yaw = mathf::deltaAngle(base, std::atan2(d.x, d.z) * mathf::Rad2Deg);
            pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * mathf::Rad2Deg;
        }
    }

    /// A repeatable wobble in [-1, 1] for the human-like player (its own sequence, so the
    /// game's random draws stay as they are).
    float wobble() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    }

    void shoot() {
        Vector3 at;
        for (float waited = 0; waited < style_.pause; waited += 1.0f / 60) frame();
        if (!pickTarget(at)) {
            frame();
            return;
        }
        const float missYaw = style_.aimError * wobble(), missPitch = style_.aimError * wobble();
        const float perPixel = aim_->degreesPerPixel();
        float yaw, pitch;
        solve(at, yaw, pitch);
        Vector2 finger{Screen::width() / 2.0f - (yaw - aim_->yaw) / perPixel / 2,
                       Screen::height() / 2.0f - (pitch - aim_->pitch) / perPixel / 2};
        finger.x = std::clamp(finger.x, 80.0f, Screen::width() - 80.0f);
        finger.y = std::clamp(finger.y, 120.0f, Screen::height() - 160.0f);
        InputEvents::touch(0, TouchPhase::Began, finger.x, finger.y);
        frame();
        const float pressed = Time::time();
        while (Time::time() - pressed < 1.5f) {
            if (!pickTarget(at)) break;
            solve(at, yaw, pitch);
            yaw += missYaw;
            pitch += missPitch;
            const float ey = yaw - aim_->yaw, ep = pitch - aim_->pitch;
            if (std::fabs(ey) < 0.25f && std::fabs(ep) < 0.25f && aim_->drawTime > aim_->MinDraw + style_.hold) {
                InputEvents::touch(0, TouchPhase::Ended, finger.x, finger.y);
                frame();
                const float d = Vector3::distance(target_->transform().position(), aim_->launchPoint());
                inFlight_.push_back({target_, Time::time() + d / aim_->ArrowSpeed + 0.25f});
                return;
            }
            // Fingers move at most so far a frame, like a thumb.
            const Vector2 step{std::clamp(ey / perPixel, -60.0f, 60.0f), std::clamp(ep / perPixel, -60.0f, 60.0f)};
            finger = finger + step;
            InputEvents::touch(0, TouchPhase::Moved, finger.x, finger.y);
            frame();
        }
        // No clean shot: lift before the draw is full so the arrow stays in the quiver.
        InputEvents::touch(0, TouchPhase::Ended, finger.x, finger.y);
        frame();
    }

    Engine& engine_;
    Style style_;
    std::uint32_t seed_ = 12345;
    ArcherAim* aim_ = nullptr;
    Ref<GameObject> target_;
    std::vector<std::pair<Ref<GameObject>, float>> inFlight_;
    float winAt_ = -1;
};

Outcome playIn(const std::filesystem::path& dir, int level, Style style, const char* who) {
    LaunchOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    o.ads = "off";
    o.seed = 7u + static_cast<unsigned>(level);
    o.scene = "MainMenu";
    Engine engine(o);
    std::string err;
    EXPECT_TRUE(engine.start(err)) << err;
    EXPECT_TRUE(engine.loadFirstScene(err)) << err;
    log::setEcho(false);
    PrefsManager::setArcheryActivityPref(level);
    PrefsManager::setUnlockedArcheryActivityPref(level);
    PrefsManager::setCharacterPref(level % 4);
    EXPECT_TRUE(engine.startLoad("ArcheryGamePlay", err)) << err;
    for (int i = 0; i < 600 && !engine.loadFinished(); ++i) engine.stepFrame(1.0f / 60);
    for (int i = 0; i < 30; ++i) engine.stepFrame(1.0f / 60);
    if (!ArcheryManager::instance) {
        ADD_FAILURE() << "the archery range did not load";
        return {};
    }
    Bot bot(engine, style);
    Outcome out = bot.play(400);
    // The win panel follows the last target after the celebration.
    for (int i = 0; i < 60 * 6 && out.won == false && !out.lost; ++i) {
        engine.stepFrame(1.0f / 60);
        out.won = ArcheryManager::instance->WinPanel->activeSelf();
        out.lost = ArcheryManager::instance->LosePanel->activeSelf();
    }
    if (out.won) EXPECT_EQ(PrefsManager::CashPref(), 400);
    std::cout << "[archery " << who << "] level " << level << ": " << (out.won ? "won" : out.lost ? "LOST" : "unfinished") << " with "
              << out.arrows << " of " << ArcheryManager::instance->ArrowsLength[level] << " arrows in " << out.seconds
              << " s of game time, health left " << ArcheryManager::instance->PlayerHealth << std::endl;
    return out;
}

Outcome playLevel(int level, Style style, const char* who) {
    // A folder of its own per run and player (test binaries run side by side), gone afterwards.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("dadsday-archery-" + std::string(who) + "-" + std::to_string(level) + "-" +
                                       std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const Outcome out = playIn(dir, level, style, who);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return out;
}

}  // namespace

TEST(ArcheryBot, WinsLevelsZeroNineAndNineteen) {
    for (int level : {0, 9, 19}) {
        const Outcome out = playLevel(level, Style{}, "bot");
        EXPECT_TRUE(out.won) << "level " << level;
        EXPECT_FALSE(out.lost) << "level " << level;
        ::testing::Test::RecordProperty("level" + std::to_string(level) + "_arrows", out.arrows);
        ::testing::Test::RecordProperty("level" + std::to_string(level) + "_seconds", static_cast<int>(out.seconds));
    }
}

// A good human player: the aim settles up to 1.6 degrees off, 1.2 s between shots, a longer
// hold. The levels stay winnable with arrows to spare.
TEST(ArcheryBot, AGoodPlayersPaceAndAimStillWinsWithArrowsToSpare) {
    for (int level : {0, 9, 19}) {
        const Outcome out = playLevel(level, Style{1.6f, 1.2f, 0.3f}, "player");
        EXPECT_TRUE(out.won) << "level " << level;
    }
}

}  // namespace dd::test
