// SmoothLookAt: turns its camera towards a target after every frame's movement, easing in
// by frame time × damping, so the football camera keeps the flying ball in view without
// snapping. No target: it does nothing. Depends on core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class SmoothLookAt : public Behaviour {
    DD_OBJECT(SmoothLookAt, Behaviour)
public:
    Ref<Transform> target;
    float damping = 6;
    bool smooth = true;

    void LateUpdate() override;
};

}  // namespace dd
