// Optimizer: distance culling for the open world. Every `Timer` seconds of scaled time it
// switches each direct child of its object on when the child stands within `OptimizerRadius`
// of the mission hub's player and off when it stands farther away, so far blocks of the town
// cost nothing. Without a live hub or player a pass leaves the children as they are. The loop
// starts `Timer` seconds after the component is enabled and stops when it is disabled.
// Depends on dd_core and the mission hub seam.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class Optimizer : public Behaviour {
    DD_OBJECT(Optimizer, Behaviour)
public:
    /// World units around the player within which children stay on.
    float OptimizerRadius = 150;
    /// Seconds of scaled time between passes.
    float Timer = 1;

    void OnEnable() override;
    void OnDisable() override;

private:
    Co cull();
    /// One pass over the children.
    void pass();
};

}  // namespace dd
