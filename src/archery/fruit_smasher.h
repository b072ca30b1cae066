// FruitSmasher: a fruit creature of the archery activity. It walks straight at the archer
// (no path finding), turns to face him, bursts when an arrow hits it (one target counted, the
// arrow removed) or when it reaches him (health lost, an explosion, no target), and bursts by
// itself when the level is won or the archer's health runs out. Depends on core, physics,
// anim, audio, ui and the archery activity and spawner.
#pragma once
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/ui/slider.h"

namespace dd {

class FruitSmasher : public Behaviour {
    DD_OBJECT(FruitSmasher, Behaviour)
public:
    /// What the fruit walks to (the activity's player at start).
    Ref<GameObject> PlayerTarget;
    /// The squashed model, shown when smashed.
    Ref<GameObject> Squash;
    /// The intact model.
    Ref<GameObject> Fruit;
    /// Health taken from the player on contact.
    float DamageOnPlayer = 10;
    /// Effect cloned where the fruit reaches the player.
    Ref<GameObject> Explosion;
    /// Walking speed, units per second.
    float Speed = 2;
    /// Set when the fruit burst by itself at the end of the level.
    bool smashed = false;
    /// What the squashed model turns to (the activity's gameplay camera at start).
    Ref<GameObject> Target;
    /// The activity's health bar (read to see the player's defeat).
    Ref<Slider> healthSlider;
    // Decal settings authored with the fruit, not read.
    Ref<GameObject> Paint;
    float decalSize = 0.5f;
    Ref<Transform> DecalPoint;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    /// Takes the fruit out of the spawner's live count (once) and destroys it.
    void DestroyFruit();
    /// Whether the spawner still counts this fruit as alive.
    bool counted() const { return counted_; }
    /// Every fruit switched on (active and enabled), in the order they came on: the radar
    /// reads it each frame instead of searching every object.
    static const std::vector<FruitSmasher*>& live();

private:
    void smash(bool showSquash);
    bool counted_ = true;
    bool hit_ = false;
};

}  // namespace dd
