// BallTarget: keeps the marker (this object) where the ball's current straight-line path
// crosses the goal plane, for the keeper to watch, and a second marker at the ball's last
// physics position. Depends on core, physics, tween geometry and the shot events.
#pragma once
#include "football/football_types.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace dd {

class BallTarget : public Behaviour {
    DD_OBJECT(BallTarget, Behaviour)
public:
    BallTarget();
    ~BallTarget() override;

    /// The live ball target.
    inline static Ref<BallTarget> share;

    Ref<Transform> _ball;
    Ref<Rigidbody> _ballRigidBody;
    Ref<Transform> _ballTarget;
    Ref<Transform> _ballTargetPrevious;
    Ref<Transform> _endPoint;
    bool _isShoot = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void event_shoot();
    void shootFinish(bool isGoal, Area area);
    /// Where a ball at p moving with v aims on the goal plane, clamped as the marker is.
    Vector3 targetFor(Vector3 p, Vector3 v) const;

private:
    Connection shootConnection_;
    Connection finishConnection_;
};

}  // namespace dd
