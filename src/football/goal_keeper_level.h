// GoalKeeperLevel: the keeper's difficulty ladder — levels 0 to 12 for the computer keeper,
// 13 for the keeper the player controls — and applying a level: controller assets, dive
// reach (fly distance) and dive timing. Depends on core, anim and the other keeper parts.
#pragma once
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

/// One row of the keeper ladder.
struct LevelGK {
    DD_STRUCT(LevelGK)
    float _flyDistance = 0;
    float _moveSpeed = 0;

    LevelGK() = default;
    LevelGK(float flyDistance, float moveSpeed) : _flyDistance(flyDistance), _moveSpeed(moveSpeed) {}
};

class GoalKeeperLevel : public Behaviour {
    DD_OBJECT(GoalKeeperLevel, Behaviour)
public:
    GoalKeeperLevel();
    ~GoalKeeperLevel() override;

    /// The live level component.
    inline static Ref<GoalKeeperLevel> share;
    /// A level was applied: (its record, its number).
    inline static Signal<LevelGK, int> EventChangeLevel;

    /// Levels 0..13, filled at construction.
    List<LevelGK> _levels;
    /// Controller asset names per level, for the keeper and for its clone.
    List<std::string> _animatorControllers;
    List<std::string> _animatorControllerClones;
    Ref<Animator> _animator;
    Ref<Animator> _animatorClone;
    int _level = 0;
    int _previousLevel = 0;

    void Awake() override;
    void Start() override;

    /// Applies a level; one beyond the table logs a warning and changes nothing.
    void setLevel(int level);
    /// The player keeps goal: level 13.
    void setGKControlByHuman();
    /// Back to the last computer level.
    void setGKPreviousLevel();
    /// The highest level number (13).
    int getMaxLevel() const;

    /// The ladder as built at construction.
    static List<LevelGK> defaultLevels();
    /// Delay factor of the dive at a level (the lowest levels dive later).
    static float delayFactorFor(int level);
};

}  // namespace dd
