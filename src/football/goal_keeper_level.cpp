/*
 * Holds the table of keeper levels and applies one to the other keeper parts. Each change goes
 * through setLevel(), which sets the dive timing on GoalKeeper, the reach on
 * GoalKeeperHorizontalFly and the controllers on both animators, then announces the row.
 * _previousLevel remembers where to return after the player has kept goal.
 */
#include "football/goal_keeper_level.h"

#include "football/goal_keeper_clone.h"
#include "football/goal_keeper.h"
#include "football/goal_keeper_horizontal_fly.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER_AS(LevelGK, "LevelGK") {
    t.field("_flyDistance", &LevelGK::_flyDistance);
    t.field("_moveSpeed", &LevelGK::_moveSpeed);
}

DD_REGISTER(GoalKeeperLevel) {
    t.staticField("share", &GoalKeeperLevel::share, true);
    t.event("EventChangeLevel", &GoalKeeperLevel::EventChangeLevel);
    t.field("_levels", &GoalKeeperLevel::_levels);
    t.field("_animatorControllers", &GoalKeeperLevel::_animatorControllers);
    t.field("_animatorControllerClones", &GoalKeeperLevel::_animatorControllerClones);
    t.field("_animator", &GoalKeeperLevel::_animator);
    t.field("_animatorClone", &GoalKeeperLevel::_animatorClone);
    t.field("_level", &GoalKeeperLevel::_level);
    t.field("_previousLevel", &GoalKeeperLevel::_previousLevel);
    t.op("setLevel", &GoalKeeperLevel::setLevel);
    t.op("setGKControlByHuman", &GoalKeeperLevel::setGKControlByHuman);
    t.op("setGKPreviousLevel", &GoalKeeperLevel::setGKPreviousLevel);
    t.op("getMaxLevel", &GoalKeeperLevel::getMaxLevel);
}

// Fly distance climbs from 0.5 to 2.1 over rows 0 to 12, while move speed stops rising at 3.0 from
// row 10. Row 13 is the player's and is no harder step: it has the reach of row 2 and the speed of
// row 8.
List<LevelGK> GoalKeeperLevel::defaultLevels() {
    return List<LevelGK>{{0.5f, 0.2f}, {0.9f, 0.5f}, {1.1f, 0.8f}, {1.2f, 1.1f}, {1.3f, 1.4f},
                         {1.4f, 1.7f}, {1.5f, 2.0f}, {1.6f, 2.3f}, {1.7f, 2.6f}, {1.8f, 2.9f},
                         {1.9f, 3.0f}, {2.0f, 3.0f}, {2.1f, 3.0f}, {1.1f, 2.6f}};
}

// The factor scales the dive's time window in GoalKeeper::FixedUpdate(): for a one-second clip,
// level 0 waits until the ball is 0.3 seconds away.
float GoalKeeperLevel::delayFactorFor(int level) {
    if (level == 0) return 0.3f;
    if (level == 1) return 0.7f;
    return 1.0f;
}

GoalKeeperLevel::GoalKeeperLevel() : _levels(defaultLevels()) {}
GoalKeeperLevel::~GoalKeeperLevel() = default;

// Only the numbers are set here; nothing is applied until setLevel() runs.
void GoalKeeperLevel::Awake() {
    share = Ref<GoalKeeperLevel>(this);
    _level = 0;
    _previousLevel = 0;
}

void GoalKeeperLevel::Start() {
    _animatorClone = GoalKeeperClone::share ? GoalKeeperClone::share->getComponent<Animator>() : Ref<Animator>();
}

int GoalKeeperLevel::getMaxLevel() const { return _levels.count() - 1; }

// The fixed 13 has to stay the last row, since setLevel() recognises the player's level by
// getMaxLevel().
void GoalKeeperLevel::setGKControlByHuman() { setLevel(13); }

void GoalKeeperLevel::setGKPreviousLevel() { setLevel(_previousLevel); }

void GoalKeeperLevel::setLevel(int level) {
    // Negative numbers are refused like those past the table: both would read outside it.
    if (level < 0 || level >= _levels.count()) {
        log::warning("Level " + std::to_string(level) + " excceed tha max level : " + std::to_string(_levels.count()));
        return;
    }
    const LevelGK record = _levels[level];
    // The player's level is never remembered. Going from 5 to 13 stores 5, and calling 13 again
    // keeps it, so setGKPreviousLevel() returns to 5.
    if (_level != getMaxLevel()) _previousLevel = _level;
    _level = level;
    if (GoalKeeper* gk = GoalKeeper::share.get()) gk->_delayFactor = delayFactorFor(level);
    if (GoalKeeperHorizontalFly* fly = GoalKeeperHorizontalFly::share.get()) fly->setFlyDistance(record._flyDistance);
    Ref<Animator> keeper = _animator;
    if (!keeper) {
        if (GoalKeeper* gk = GoalKeeper::share.get()) keeper = gk->_animator;
    }
    // A level with no controller name keeps the controller already in use.
    if (keeper && level < _animatorControllers.count() && !_animatorControllers[level].empty())
        keeper->setController(_animatorControllers[level]);
    if (_animatorClone && level < _animatorControllerClones.count() && !_animatorControllerClones[level].empty())
        _animatorClone->setController(_animatorControllerClones[level]);
    // Sent last, so listeners find the level fully applied; the row's move speed reaches them only
    // through this record.
    EventChangeLevel(record, level);
}

}  // namespace dd
