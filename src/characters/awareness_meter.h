// AwarenessMeter: what a guard's head tells the player. A small eye over it fills while the
// player is close to being seen — walking up inside the cone's angle towards the end of its
// reach (by distance), or lingering at the cone's side edge (by time) — and empties as he
// gets away; it never fills to the top, because sight itself stays at once: the moment the
// guard sees him the meter flashes "!" (and the hub's eye flashes). While the guard hunts him
// without seeing him (its lost-target time) a "?" shows, and a shrug when it gives up. All of
// it shows only while the player can see the guard. The setting "mission.awarenessMeter"
// (true by default) turns the meter and its "!" off. Depends on core, physics, ui, the guard.
#pragma once
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace dd {

class Enemy;

class AwarenessMeter : public Behaviour {
    DD_OBJECT(AwarenessMeter, Behaviour)
public:
    /// The meter's group (its badge, the dim eye and the filling one).
    Ref<GameObject> Meter;
    /// The eye filled from the bottom as the guard grows aware.
    Ref<Image> Fill;
    /// "!" at the moment the guard finds the player.
    Ref<GameObject> Alert;
    /// "?" while it hunts him without seeing him.
    Ref<GameObject> Searching;
    /// The shrug when it gives up.
    Ref<GameObject> Shrug;
    /// How far past the cone's reach the meter starts to fill, as a share of the view radius.
    float RangeMargin = 0.5f;
    /// How many degrees beside the cone, each side, the meter fills by time.
    float EdgeAngle = 25;
    /// Seconds at the cone's side edge (right by it, in reach) to fill the meter.
    float EdgeFillTime = 1.6f;
    /// Seconds for a full meter to empty once the player is away.
    float EmptyTime = 1.5f;
    /// Seconds the "!" shows.
    float AlertTime = 1.0f;
    /// Seconds the shrug shows.
    float ShrugTime = 1.8f;
    /// Whether the meter is on (the setting, read when the guard starts).
    bool on = true;
    /// How close the player is to being seen, 0..1 (1: seen).
    float level = 0;

    /// The highest the meter goes before the guard sees him.
    static constexpr float kTop = 0.9f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    /// One look at where the player stands, dt seconds after the last.
    void sample(float dt);
    /// The fill the meter shows now (it follows level smoothly).
    float shown() const { return shown_; }

private:
    Co sampleLoop();
    void show(Enemy& guard, float dt);
    Ref<Enemy> guard_;
    float edge_ = 0;
    float shown_ = 0;
    float alertLeft_ = 0;
    float shrugLeft_ = 0;
    bool wasHunting_ = false;
};

}  // namespace dd
