// GoalKeeperRecord: records the goalkeeper from the kick to the next turn — its animation
// through the controller's recorder, its position and both arms' bone rotations every frame
// — and replays it: the keeper's own logic is held while the recorded frames are applied at
// the recorded frame durations. Depends on core, anim, the keeper and the shot events.
#pragma once
#include "football/arm_system.h"
#include "platform/anim/animator.h"
#include "platform/core/coroutine.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class GoalKeeperRecord : public Behaviour {
    DD_OBJECT(GoalKeeperRecord, Behaviour)
public:
    /// The scene's instance, set when created.
    static inline Ref<GoalKeeperRecord> share;

    bool shouldCapture = false;
    bool shouldReplay = false;
    Ref<Animator> _animatorGK;
    Ref<Transform> _transGK;
    ArmSystem armLeft;
    ArmSystem armRight;
    List<Vector3> positionGK;
    List<BoneData> boneLeftRecord;
    List<BoneData> boneRightRecord;
    List<float> _deltaTimeRecord;
    float _timer = 0;
    int _index = 0;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnShoot();
    void OnPreparedNextTurn();
    /// Starts replaying the recorded keeper.
    void Replay();
    /// Ends a replay and gives the keeper its own logic back.
    void StopReplay();

private:
    void replayStep();
    Co resetAnimator();
    Connection prepared_, shoot_;
};

}  // namespace dd
