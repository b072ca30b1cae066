// FootBallLevelSetup: what changes from one football level to the next besides the goal
// target and the time — the computer keeper's level and whether free kicks put up a wall.
// It hands both to the turn reset and the keeper ladder before their start-up applies them.
// Depends on core, the progress keys, the keeper level and the turn reset.
#pragma once
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class FootBallLevelSetup : public Behaviour {
    DD_OBJECT(FootBallLevelSetup, Behaviour)
public:
    /// Keeper level (0..12) per football level 0..19.
    List<int> GKLevels;
    /// Free kick with a wall (1) or without (0) per football level 0..19.
    List<int> WallLevels;

    void Start() override;

private:
    Co placeWall(bool wall);
};

}  // namespace dd
