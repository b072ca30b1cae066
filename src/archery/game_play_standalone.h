// GamePlayStandalone: "GamePlay" started on its own (not added by a mission level) brings its
// own town and puts the chosen player at the default spawn point, so the shared gameplay
// scene can be tried by itself. Sits on the hub's object, after the hub. Depends on scene,
// the hub.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

class GamePlayStandalone : public Behaviour {
    DD_OBJECT(GamePlayStandalone, Behaviour)
public:
    Ref<Transform> spawnPoint;
    /// The town template built when no level brought one.
    std::string townTemplate = "Town";

    void Start() override;
};

}  // namespace dd
