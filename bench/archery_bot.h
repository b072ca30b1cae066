// An archer for the benchmarks and soak runs: plays "ArcheryGamePlay" headless through the
// finger path a player uses, frame by frame and for as long as it is asked. Before each frame
// it presses Continue, Next (won) or Restart (lost) when a panel asks, and otherwise aims:
// a finger on the field, dragged until the cross-hair sits where the most urgent fruit (or a
// practice target) will be when the arrow arrives, the draw held a moment, the finger lifted.
// Depends on the launch engine and the archery activity.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "archery/archer_aim.h"
#include "archery/archery_manager.h"
#include "archery/fruit_smasher.h"
#include "archery/taget.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/launch/engine.h"
#include "platform/render/screen.h"

namespace dd::bench {

class ArcheryBot {
public:
    explicit ArcheryBot(Engine& e) : engine_(e) {}

    /// Input for the coming frame; call once before every frame.
    void beforeFrame() {
        ArcheryManager* m = ArcheryManager::instance.get();
        if (!m) return;
        if (m->instanceId() != managerId_) restartLevel(*m);
        for (const char* path : {"/Canvas/ObjectivesPanel/Card/Continue", "/Canvas/WinPanel/Card/Next",
                                 "/Canvas/LosePanel/Card/Restart"}) {
            GameObject* b = GameObject::find(path);
            if (!b || !b->activeInHierarchy()) continue;
            if (touching_) lift();
            std::string error;
            if (engine_.pointerPressAt(*b, error)) ++presses;
            return;
        }
        if (!aim_) return;
        Vector3 at;
        if (!touching_) {
            if (!pickTarget(at)) return;
            float yaw, pitch;
            solve(at, yaw, pitch);
            const float perPixel = aim_->degreesPerPixel();
            finger_ = {Screen::width() / 2.0f - (yaw - aim_->yaw) / perPixel / 2,
                       Screen::height() / 2.0f - (pitch - aim_->pitch) / perPixel / 2};
            finger_.x = std::clamp(finger_.x, 80.0f, Screen::width() - 80.0f);
            finger_.y = std::clamp(finger_.y, 120.0f, Screen::height() - 160.0f);
            InputEvents::touch(0, TouchPhase::Began, finger_.x, finger_.y);
            touching_ = true;
            pressedAt_ = Time::time();
            return;
        }
        if (Time::time() - pressedAt_ > 1.5f || !pickTarget(at)) {
            // No clean shot: lifted before the draw is full, the arrow stays in the quiver.
            lift();
            return;
        }
        float yaw, pitch;
        solve(at, yaw, pitch);
        const float ey = yaw - aim_->yaw, ep = pitch - aim_->pitch;
        if (std::fabs(ey) < 0.25f && std::fabs(ep) < 0.25f && aim_->drawTime > aim_->MinDraw + 0.04f) {
            lift();
            ++shots;
            const float d = Vector3::distance(target_->transform().position(), aim_->launchPoint());
            inFlight_.push_back({target_, Time::time() + d / aim_->ArrowSpeed + 0.25f});
            return;
        }
        // A thumb moves at most so far a frame.
        const float perPixel = aim_->degreesPerPixel();
        finger_ = finger_ + Vector2{std::clamp(ey / perPixel, -60.0f, 60.0f), std::clamp(ep / perPixel, -60.0f, 60.0f)};
        InputEvents::touch(0, TouchPhase::Moved, finger_.x, finger_.y);
    }

    int shots = 0;    // arrows loosed
    int presses = 0;  // panel buttons pressed
    int levels = 0;   // levels begun (first load and every Next or Restart)

private:
    void restartLevel(ArcheryManager& m) {
        manager_ = &m;
        managerId_ = m.instanceId();
        aim_ = findObjectOfType<ArcherAim>().get();
        touching_ = false;
        inFlight_.clear();
        ++levels;
    }

    void lift() {
        InputEvents::touch(0, TouchPhase::Ended, finger_.x, finger_.y);
        touching_ = false;
    }

    bool aimedAt(const GameObject& g) const {
        for (const auto& [ref, until] : inFlight_)
            if (ref.get() == &g && Time::time() < until) return true;
        return false;
    }

    /// Where to aim at a thing: its middle, moved on by where a fruit will have walked when the
    /// arrow gets there.
    bool pickTarget(Vector3& at) {
        ArcheryManager& m = *manager_;
        GameObject* player = m.Player.get();
        if (!player || !aim_->canShoot() || m.CurrentTargets <= 0) return false;
        std::erase_if(inFlight_, [](const auto& f) { return !f.first || Time::time() >= f.second; });
        const Vector3 me = player->transform().position();
        float best = 1e9f;
        for (FruitSmasher* f : FruitSmasher::live()) {
            if (!f->gameObject().activeInHierarchy() || !f->Fruit || !f->Fruit->activeSelf() || f->smashed) continue;
            const Vector3 p = f->transform().position();
            const float d = Vector3::distance(p, me);
            if (d < 1.6f || aimedAt(f->gameObject())) continue;
            const float urgency = d / std::max(f->Speed, 0.1f);
            if (urgency < best) {
                best = urgency;
                const float flight = d / aim_->ArrowSpeed + 0.32f;
                at = Vector3::moveTowards(p, me, f->Speed * flight) + Vector3{0, 0.8f, 0};
                target_ = Ref<GameObject>(f->gameObject());
            }
        }
        if (best < 1e9f) return true;
        for (Taget* t : Taget::live()) {
            if (!t->gameObject().activeInHierarchy() || aimedAt(t->gameObject())) continue;
            at = t->transform().position() + Vector3{0, 1.22f, 0};
            target_ = Ref<GameObject>(t->gameObject());
            return true;
        }
        return false;
    }

    /// The yaw and pitch that put the cross-hair on p, given how the camera orbits the shoulder.
    void solve(Vector3 p, float& yaw, float& pitch) const {
        Transform& a = manager_->Player->transform();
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

    Engine& engine_;
    ArcheryManager* manager_ = nullptr;
    std::uint64_t managerId_ = 0;
    ArcherAim* aim_ = nullptr;
    bool touching_ = false;
    float pressedAt_ = 0;
    Vector2 finger_;
    Ref<GameObject> target_;
    std::vector<std::pair<Ref<GameObject>, float>> inFlight_;
};

}  // namespace dd::bench
