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
    /// The spawn point inside that town (a path below its root); the player goes there when
    /// it exists, else to spawnPoint.
    std::string spawnInTown = "Spawns/Player";
    /// The daylight a level brings; switched on when this scene stands alone.
    Ref<GameObject> sun;

    void Start() override;
};

}  // namespace dd
