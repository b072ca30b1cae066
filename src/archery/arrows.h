// Arrows: the behaviour of an arrow shot from the player's bow. Entering a living guard kills
// it with a taunt and lets the arrow fly on for 5 s; touching anything else sticks the arrow
// where it struck for 10 s. An arrow hits once. Optional slow motion on a hit, recovering over
// real time. Depends on core, physics, the fighters.
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/physics/rigidbody.h"

namespace dd {

class Arrows : public Behaviour {
    DD_OBJECT(Arrows, Behaviour)
public:
    float DamageValue = 1000;
    float slowdownFactor = 0.05f;
    float slowdownLength = 2;
    bool slowmotion = false;
    bool Used = false;
    Ref<Rigidbody> rb;
    List<std::string> comments;

    /// The layer arrows fly on; it passes through the player and the guards (the arrow's
    /// trigger, on a child layer of its own, finds the guards).
    static constexpr int kArrowLayer = 12;
    static constexpr int kArrowSenseLayer = 13;
    /// Names the arrow layers and keeps an arrow's body from bumping into the shooter and
    /// the guards it passes through.
    static void setUpLayers();

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void Update() override;
    void OnDestroy() override;
    /// Slows the whole game down; it recovers to full speed over slowdownLength real seconds.
    void DoSlowmotion();

private:
    bool ownsSlowMotion() const;
    /// The time scale this arrow's slow motion last wrote; once someone else writes another
    /// (a result panel's half speed, a pause), the slow motion is no longer this arrow's to
    /// recover or undo.
    float writtenScale_ = -1;
};

}  // namespace dd
