#include "football/foot_ball_level_setup.h"

#include "flow/prefs_manager.h"
#include "football/demo_shoot.h"
#include "football/foot_ball_game_manager.h"
#include "football/goal_keeper_level.h"
#include "platform/core/type_builder.h"

namespace dd {

void FootBallLevelSetup::Start() {
    const int level = FootBallGameManager::storedLevel();
    const int gk = GKLevels[level];
    // The keeper's flight hands the keeper to the computer at the end of the first frame,
    // applying the last computer level: make that this level's.
    if (GoalKeeperLevel* l = GoalKeeperLevel::share.get()) l->_previousLevel = gk;
    if (DemoShoot* d = DemoShoot::share.get()) d->initialGKLevel = gk;
    StartCoroutine(placeWall(WallLevels[level] != 0));
}

Co FootBallLevelSetup::placeWall(bool wall) {
    co_await EndOfFrame{};
    if (DemoShoot* d = DemoShoot::share.get()) d->setIsWallKick(wall);
}

DD_REGISTER(FootBallLevelSetup) {
    t.field("GKLevels", &FootBallLevelSetup::GKLevels);
    t.field("WallLevels", &FootBallLevelSetup::WallLevels);
}

}  // namespace dd
