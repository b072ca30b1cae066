// cameraMove: the character screen's gliding camera. After every frame's movement it moves
// and turns towards currentview by t = frame time × trasitionSpeed (each Euler angle along
// the shorter arc). Depends on core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class cameraMove : public Behaviour {
    DD_OBJECT(cameraMove, Behaviour)
public:
    float trasitionSpeed = 0;
    Ref<Transform> currentview;

    void LateUpdate() override;
};

}  // namespace dd
