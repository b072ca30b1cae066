// ExplosionDestruction: an effect object that removes itself 3 s of scaled time after it is
// switched on (hit sparks, blood, dust). Depends on dd_core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class ExplosionDestruction : public Behaviour {
    DD_OBJECT(ExplosionDestruction, Behaviour)
public:
    static constexpr float kLifetime = 3;
    void OnEnable() override;
};

}  // namespace dd
