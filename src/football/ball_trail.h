// BallTrail: how the ball's trail is used. The trail only starts once the ball has flown a
// few metres from the kick, so it begins at the ball in flight rather than as a wide band
// from the bottom of the screen, where the ball lay just in front of the camera; a new turn
// stops it. The trail's own settings keep it thin and fading. Depends on core, render, the shot.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/render/trail_renderer.h"

namespace dd {

class BallTrail : public Behaviour {
    DD_OBJECT(BallTrail, Behaviour)
public:
    /// The ball's trail; the one on this object when empty.
    Ref<TrailRenderer> _trail;
    /// Metres from the kick spot after which the trail shows.
    float startDistance = 3;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnShoot();
    void OnNewTurn();
    bool armed() const { return armed_; }

private:
    Connection shoot_, turn_;
    Vector3 kickAt_;
    bool armed_ = false;
};

}  // namespace dd
