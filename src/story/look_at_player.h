// LookAtPlayer: turns its object every frame to look at the family player's camera (signs and
// characters that face the player). The camera comes from the family game manager. Depends on
// dd_core and the family game manager.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class LookAtPlayer : public Behaviour {
    DD_OBJECT(LookAtPlayer, Behaviour)
public:
    Ref<GameObject> Target;

    void Start() override;
    void Update() override;
};

}  // namespace dd
