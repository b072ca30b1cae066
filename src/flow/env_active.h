// Env_Active: switches the authored environment pieces on when it is created.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class Env_Active : public Behaviour {
    DD_OBJECT(Env_Active, Behaviour)
public:
    List<Ref<GameObject>> _env;
    void Awake() override;
};

}  // namespace dd
