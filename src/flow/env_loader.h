// EnvLoader: a family environment scene's hook that pulls in "GamePlayFamily" additively
// when the environment starts.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class EnvLoader : public Behaviour {
    DD_OBJECT(EnvLoader, Behaviour)
public:
    void Start() override;
};

}  // namespace dd
