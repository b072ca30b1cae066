// GoalKeeperHorizontalFly: moves the keeper's body sideways during the dive so that it
// travels as far as the level allows, slides it on briefly after the dive, steps the
// computer keeper towards the ball's line before the dive and stops the player's keeper
// when the screen is released. Depends on core, anim, input, the keeper and its clone.
#pragma once
#include "football/animation_curve.h"
#include "football/football_types.h"
#include "platform/anim/animator.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class GoalKeeper;

class GoalKeeperHorizontalFly : public Behaviour {
    DD_OBJECT(GoalKeeperHorizontalFly, Behaviour)
public:
    GoalKeeperHorizontalFly();
    ~GoalKeeperHorizontalFly() override;

    /// The live flight component.
    inline static Ref<GoalKeeperHorizontalFly> share;
    /// Fly distance set, announced as a quarter of it (for a 0..1 slider over 0..4 m).
    inline static Signal<float> EventChangeFlyDistance;
    /// Who keeps goal changed (true: the computer).
    inline static Signal<bool> EventChangeIsAIControl;

    Ref<GoalKeeper> _goalKeeper;
    Ref<Animator> _animator;
    float _deltaDistance = 1;
    bool _isShoot = false;
    AnimationCurve _curve;
    Ref<Transform> _cachedTrans;
    bool _isAIControl = false;
    float deltaX = 0;
    float beginX = 0;
    float endX = 0;
    float _sign = 1;
    float _postSaveMoveSpeed = 1;
    float _postSaveMoveDuration = 1;
    float _postSaveMoveDurationDeltaTime = 0;
    bool previousIsSaving = false;
    bool isSaving = false;
    bool justFinishSaving = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Step towards +x (the "move" parameter -1).
    void MoveGKToLeft();
    /// Step towards -x (the "move" parameter 1).
    void MoveGKToRight();
    /// Extra sideways reach of the dive, metres.
    void setFlyDistance(float value);
    /// Back to idle: timer, slide and shot flags cleared.
    void reset();
    bool IsAIControl() const { return _isAIControl; }
    /// Computer (true, last computer level) or player (false, level 13) keeps goal.
    void setIsAIControl(bool value);
    /// Plans the dive's sideways flight towards the target.
    void planFlight();

    void eventShoot();
    void finishShoot(bool isGoal, Area area);

private:
    Co startSequence();
    Connection shootConnection_;
    Connection finishConnection_;
};

}  // namespace dd
