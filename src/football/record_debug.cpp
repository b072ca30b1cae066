/*
 * Runs a replay through the shared instances of the ball, the turn reset, the camera and the
 * recorders. These are dereferenced without a check, so the scene must hold them all before Replay
 * is called.
 */
#include "football/record_debug.h"

#include "football/camera_manager.h"
#include "football/demo_shoot.h"
#include "football/goal_keeper_record.h"
#include "football/shoot.h"
#include "football/shoot_record.h"
#include "platform/core/type_builder.h"

namespace dd {

void RecordDebug::Replay() {
    const Vector3 kick = ShootRecord::share->posBallReplay;
    Shoot::share->setBallPositionX(kick.x);
    Shoot::share->setBallPositionZ(kick.z);
    DemoShoot::share->Reset(false);
    StartCoroutine(_Replay());
}

Co RecordDebug::_Replay() {
    co_await Seconds{1};
    CameraManager::share->MoveCameraWhenShoot();
    ShootRecord::share->shouldReplay = true;
    GoalKeeperRecord::share->Replay();
}

void RecordDebug::StopReplay() {
    ShootRecord::share->shouldReplay = false;
    GoalKeeperRecord::share->StopReplay();
}

DD_REGISTER(RecordDebug) {
    // _Replay only yields a coroutine, so the script entry has to start it on the component.
    t.opFn("_Replay", +[](RecordDebug& r) { r.StartCoroutine(r._Replay()); });
    t.op("Replay", &RecordDebug::Replay);
    t.op("StopReplay", &RecordDebug::StopReplay);
}

}  // namespace dd
