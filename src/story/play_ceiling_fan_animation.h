// PlayCeilingFanAnimation: starts a ceiling fan turning ("CeilingFanRotate" on its own simple
// animation player) when the scene says the fan is on. Depends on dd_core, dd_ui (SimpleAnimation).
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class PlayCeilingFanAnimation : public Behaviour {
    DD_OBJECT(PlayCeilingFanAnimation, Behaviour)
public:
    bool TurnFanOn = false;
    void Start() override;
};

}  // namespace dd
