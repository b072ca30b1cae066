#include "football/demo_shoot.h"

#include "football/camera_manager.h"
#include "football/goal_determine.h"
#include "football/goal_keeper.h"
#include "football/goal_keeper_horizontal_fly.h"
#include "football/goal_keeper_level.h"
#include "football/shoot_ai.h"
#include "football/slow_motion.h"
#include "football/wall.h"
#include "platform/core/type_builder.h"

namespace dd {

void DemoShoot::Awake() { share = this; }

void DemoShoot::Start() { StartCoroutine(applyInitialLevel()); }

Co DemoShoot::applyInitialLevel() {
    co_await EndOfFrame{};
    GoalKeeperLevel& levels = *GoalKeeperLevel::share;
    levels.setLevel(initialGKLevel);
    // The authored level is this scene's computer level: the tuning panel's start-up has just
    // stepped through other levels, and handing the keeper to the computer (which happens at
    // this same frame's end) re-applies the last computer level, which must be this one.
    if (initialGKLevel != levels.getMaxLevel()) levels._previousLevel = initialGKLevel;
}

void DemoShoot::setIsWallKick(bool on) {
    _isWallKick = on;
    Wall* wall = Wall::share.get();
    if (!wall) return;
    wall->setIsWall(on);
    if (on) wall->setWall(Shoot::share->transform().position());
}

void DemoShoot::Reset(bool shouldRandomNewPos) {
    ShootAI& ai = *ShootAI::shareAI;
    if (shouldRandomNewPos) ai.reset();
    else ai.reset(ai._ballPostitionX, ai._ballPostitionZ);
    SlowMotion::share->reset();
    GoalKeeperHorizontalFly::share->reset();
    GoalKeeper::share->reset();
    GoalDetermine::share->reset();
    if (Wall* wall = Wall::share.get()) {
        wall->setIsWall(_isWallKick);
        if (_isWallKick) wall->setWall(ai.transform().position());
    }
    CameraManager::share->reset();
}

DD_REGISTER(DemoShoot) {
    t.staticField("share", &DemoShoot::share, true);
    t.field("_isWallKick", &DemoShoot::_isWallKick);
    t.field("initialGKLevel", &DemoShoot::initialGKLevel);
    t.property("IsWallKick", &DemoShoot::IsWallKick, &DemoShoot::setIsWallKick);
    t.op("Reset", &DemoShoot::Reset);
    t.op("OnToggle_WallKick", &DemoShoot::setIsWallKick);
    t.op("OnClick_NewTurnRandomPosition", &DemoShoot::OnClick_NewTurnRandomPosition);
    t.op("OnClick_NewTurnSamePosition", &DemoShoot::OnClick_NewTurnSamePosition);
}

}  // namespace dd
