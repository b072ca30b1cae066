/*
 * Moves the keeper along world x at each animator step, by the level's speed and the animator's
 * integer "move". The level record arrives through the event connected in Awake; until one has
 * come, OnAnimatorMove returns early and the keeper stays where he is.
 */
#include "football/goal_keeper_side_motion.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

void GoalKeeperSideMotion::Awake() {
    share = this;
    level_ = GoalKeeperLevel::EventChangeLevel.connect([this](LevelGK l, int n) { OnChangeLevel(l, n); });
}

void GoalKeeperSideMotion::Start() { _animator = getComponent<Animator>(); }

// The connected lambda holds a bare this, so the connection must end with the component.
void GoalKeeperSideMotion::OnDestroy() { level_.disconnect(); }

void GoalKeeperSideMotion::OnChangeLevel(LevelGK level, int) { _levelGK = level; }

void GoalKeeperSideMotion::OnAnimatorMove() {
    Animator* anim = _animator.get();
    if (!anim || !_levelGK || !_shouldMove) return;
    const int m = anim->getInteger("move");
    Vector3 p = transform().position();
    // A positive "move" lowers x. With level speed 2, baseSpeed 0.4, a 0.02 s frame and move 1, x
    // changes by -0.016.
    p.x += _levelGK->_moveSpeed * baseSpeed * Time::deltaTime() * static_cast<float>(-m);
    transform().setPosition(p);
}

DD_REGISTER(GoalKeeperSideMotion) {
    t.field("_animator", &GoalKeeperSideMotion::_animator, false);
    t.staticField("share", &GoalKeeperSideMotion::share, true);
    t.property("_levelGK", [](GoalKeeperSideMotion& s) { return s._levelGK.value_or(LevelGK{}); }, nullptr);
    t.op("OnChangeLevel", &GoalKeeperSideMotion::OnChangeLevel);
    t.field("baseSpeed", &GoalKeeperSideMotion::baseSpeed);
    t.field("_shouldMove", &GoalKeeperSideMotion::_shouldMove);
    t.property("hasLevel", [](GoalKeeperSideMotion& s) { return s._levelGK.has_value(); }, nullptr);
}

}  // namespace dd
