// SwordTrail: the swoosh behind a swung blade. Sits on a point of a sword in a fighter's hand
// beside a TrailRenderer and lets it emit only while the blade moves fast against the fighter's
// own body (a swing), so walking or running with a drawn sword leaves no smear. Depends on render.
#pragma once
#include "platform/core/game_object.h"
#include "platform/render/trail_renderer.h"

namespace dd {

class SwordTrail : public Behaviour {
    DD_OBJECT(SwordTrail, Behaviour)
public:
    /// Speed of the blade against the body (m/s) above which the swoosh shows.
    float minSpeed = 3.0f;
    /// True while the blade swings (the swoosh is drawn).
    bool swinging = false;

    void OnEnable() override;
    void LateUpdate() override;

private:
    Ref<TrailRenderer> trail_;
    Ref<Transform> body_;
    Vector3 last_;
    bool known_ = false;
};

}  // namespace dd
