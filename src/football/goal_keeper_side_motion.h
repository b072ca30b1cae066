// GoalKeeperSideMotion: walks the keeper sideways on its own, in place of the animation's
// root motion, at the level's move speed in the direction of the "move" parameter; held
// still during a replay. Depends on core, anim and the keeper level.
#pragma once
#include <optional>

#include "football/goal_keeper_level.h"
#include "platform/anim/animator.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class GoalKeeperSideMotion : public Behaviour {
    DD_OBJECT(GoalKeeperSideMotion, Behaviour)
public:
    /// The scene's instance, set when created.
    static inline Ref<GoalKeeperSideMotion> share;

    Ref<Animator> _animator;
    /// The current level's record; none until the first level change.
    std::optional<LevelGK> _levelGK;
    float baseSpeed = 0.4f;
    bool _shouldMove = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnAnimatorMove() override;
    void OnChangeLevel(LevelGK level, int levelNumber);

private:
    Connection level_;
};

}  // namespace dd
