// Tween: moves a value from one end to another over a time along an easing curve — a
// float, a colour, a transform's position, rotation or scale, or anything reachable through
// a getter and a setter — with per-update and completion callbacks, a delay, scaled or
// unscaled time, and optional loops (restart or ping-pong). Tweens bound to a target end
// silently when the target is destroyed. The world's TweenSystem drives them in the
// animation phase; tweens started during a frame begin moving on the next one.
// Depends on core (world, time, objects), tween/easing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/tween/easing.h"

namespace dd {

enum class LoopType { Restart, PingPong };

/// A running tween; configure it with the chained setters. A handle to a tween that has
/// finished or was killed is inert: setters do nothing and isAlive() is false.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    std::uint64_t id() const { return id_; }
    /// True while the tween is waiting or moving.
    bool isAlive() const;
    explicit operator bool() const { return isAlive(); }

    TweenHandle& setEase(Ease e);
    /// Seconds to wait before moving; the start value is read when the wait ends.
    TweenHandle& setDelay(float seconds);
    /// Runs on unscaled time (keeps moving at time scale 0).
    TweenHandle& setIgnoreTimeScale(bool on = true);
    /// Plays the tween `count` times (-1 forever); ping-pong runs every other pass backwards.
    TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
    /// Binds the tween to an object: it ends, without its completion call, once that object is destroyed.
    TweenHandle& setTarget(Object& target);
    /// Called after every move: with the current value for float tweens, with the eased
    /// progress (0 to 1, Back and Elastic curves overshoot) for the others.
    TweenHandle& onUpdate(std::function<void(float)> fn);
    /// Called once, after the final value has been written.
    TweenHandle& onComplete(std::function<void()> fn);

    bool operator==(const TweenHandle&) const = default;

private:
    std::uint64_t id_ = 0;
};

class Tween {
public:
    /// A float from `from` to `to`; read it in onUpdate.
    static TweenHandle value(float from, float to, float seconds);
    /// A float bound to target, written through set on every move.
    static TweenHandle value(Object& target, float from, float to, float seconds, std::function<void(float)> set);
    /// A colour, written through set on every move.
    static TweenHandle color(Color from, Color to, float seconds, std::function<void(Color)> set);
    static TweenHandle color(Object& target, Color from, Color to, float seconds, std::function<void(Color)> set);
    /// A float reached through a getter and a setter; starts from get() when the delay ends.
    static TweenHandle property(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                                float seconds);

    /// World position to `to`, from where the transform is when the tween starts moving.
    static TweenHandle move(Transform& t, Vector3 to, float seconds);
    static TweenHandle moveLocal(Transform& t, Vector3 to, float seconds);
    /// World rotation to `to` along the shortest arc.
    static TweenHandle rotate(Transform& t, Quaternion to, float seconds);
    /// Local Euler angles (degrees) to `to`, component by component: (0, 720, 0) spins twice.
    static TweenHandle rotateEuler(Transform& t, Vector3 toDegrees, float seconds);
    /// Local scale to `to`.
    static TweenHandle scale(Transform& t, Vector3 to, float seconds);

    /// Stops a tween; with complete, it first jumps to its end value and calls onComplete.
    static void kill(TweenHandle h, bool complete = false);
    /// Stops every tween bound to go or to one of its components (no completion calls).
    static void killAll(GameObject& go);
    /// Stops every tween of the current world.
    static void killAll();
    /// True while some tween is bound to go or to one of its components.
    static bool isTweening(GameObject& go);
    /// Tweens alive in the current world.
    static int count();
};

/// Drives the current world's tweens; add one to every world that tweens
/// (`world.addSystem(std::make_unique<TweenSystem>())`).
class TweenSystem final : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    void animate(float dt) override;
    int order() const override { return 10; }

    struct Data;
    /// The current world's system, or nullptr (with one error line per world) when it has none.
    static TweenSystem* current();
    Data* find(std::uint64_t id);
    TweenHandle add(std::unique_ptr<Data> d);
    void kill(std::uint64_t id, bool complete);
    void killTarget(const GameObject& go);
    bool hasTarget(const GameObject& go) const;
    void killAll();
    int count() const;

private:
    void finish(Data& d, bool callComplete);
    std::vector<std::unique_ptr<Data>> tweens_;
};

}  // namespace dd
