// ShootRecord: samples the ball every frame from the kick until it is close to the goal
// (position and Euler angles, velocity and spin) and replays that flight on request, one
// sample a frame; after the last sample physics carries the ball on with the recorded
// velocity, so the finish near the goal is simulated again. Depends on core, physics and
// the shot events.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/core/reflection.h"

namespace dd {

/// A pair of vectors: velocity and spin, or position and Euler angles.
struct BallDataRecord {
    DD_STRUCT(BallDataRecord)
    Vector3 speed;
    Vector3 angularSpeed;
};

class ShootRecord : public Behaviour {
    DD_OBJECT(ShootRecord, Behaviour)
public:
    /// The scene's instance, set when created.
    static inline Ref<ShootRecord> share;

    bool shouldCapture = false;
    /// Set true to start the ball replay.
    bool shouldReplay = false;
    bool fullRecord = false;
    float ballNearLimit = 1;
    List<BallDataRecord> ballRecordPosRot;
    List<BallDataRecord> ballRecordSpeed;
    Vector3 posBallReplay;
    int _index = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnPreparedNextTurn();
    void OnShoot();
    void OnShootFinished() {}

private:
    Connection prepared_, shoot_;
};

}  // namespace dd
