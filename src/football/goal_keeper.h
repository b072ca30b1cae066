// GoalKeeper: places the keeper on the bisector of the goal mouth for each turn, turns the
// ball-target marker's offset into the animation's "direction", "distance" and "height",
// starts the dive when the ball is one dive-length from the target line (late starts begin
// further into the clip) and pulls the hands onto the target while the dive plays.
// Depends on core, physics, anim, render, the shot, the goal judge and the keeper clone.
#pragma once
#include "football/animation_curve.h"
#include "football/arm_system.h"
#include "football/football_types.h"
#include "platform/anim/animator.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"

namespace dd {

class GoalKeeper : public Behaviour {
    DD_OBJECT(GoalKeeper, Behaviour)
public:
    GoalKeeper();
    ~GoalKeeper() override;

    /// The live keeper.
    inline static Ref<GoalKeeper> share;
    /// The ball touched the keeper during a live shot.
    inline static Signal<> EventBallHitGK;

    Ref<Transform> _ball;
    Ref<Transform> _ballTarget;
    float _weight = 1;
    Ref<Animator> _animator;
    Ref<Animator> _animatorSave;
    AnimationCurve baseFreeHitWeight;
    AnimationCurve distanceWeight;
    ArmSystem armLeft;
    ArmSystem armRight;
    bool isEvaluateTarget = true;
    bool updateParams = true;
    bool _updateDirection = false;
    float hitWeight = 0;
    float _direction = 0.5f;
    float _distance = 0;
    float _height = 0;
    float _minDistance = 0.4f;
    float _maxDistance = 2.4f;
    float _minHeight = 0.3f;
    float _maxHeight = 1.8f;
    Ref<Transform> _cachedTrans;
    float _predictFactor = 2;
    float _startTime = 0;
    float _delayFactor = 1;
    float _jumpDuration = 1;
    float _speedBall = 0;
    float _timeLeftForBallToReachEndPoint = 0;
    float _goalKeeperZ = -0.5f;
    bool updateFrame = false;
    bool _isJumped = true;
    bool _isShootEnd = true;
    int _isTouchedTheBall = 1;
    Ref<Material> _matGK;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnAnimatorIK(int layer) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnDestroy() override;

    /// New turn: hands back, dive armed off, "idle", placed on the bisector.
    void reset();
    /// Animation event at the end of the idle cycle.
    void onAnimEnd_Idle();
    /// Recomputes the hand-reach weight.
    void UpdateIK();
    /// Recomputes direction, distance and height from the target's offset.
    void evaluateTarget();
    /// Dresses the keeper in a national kit.
    void setUniform(Country country);
    /// Puts the keeper on the goal-mouth bisector at `_goalKeeperZ`.
    void placeGK();
    /// The placement of placeGK for a ball at b and posts at l and r (heights ignored).
    static Vector3 bisectorPosition(Vector3 b, Vector3 l, Vector3 r, float keeperZ);

    /// Handlers of the shot events.
    void eventShootBegin();
    void eventShootFinish(bool isGoal, Area area);

    /// Hand-reach weight of a curve over the dive's normalised time.
    float getHitWeight(const AnimationCurve& curve) const;
    /// True while the keeper's own controller plays one of the dive states.
    bool isSaveState() const;

private:
    Connection shootConnection_;
    Connection finishConnection_;
};

}  // namespace dd
