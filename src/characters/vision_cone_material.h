// VisionConeMaterial: the look of a guard's vision cone — a flat, see-through, unlit colour on
// the cone mesh's renderer (scene data cannot name library materials). Depends on render.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class VisionConeMaterial : public Behaviour {
    DD_OBJECT(VisionConeMaterial, Behaviour)
public:
    Color color{1.0f, 0.86f, 0.25f, 0.32f};
    void Awake() override;
};

}  // namespace dd
