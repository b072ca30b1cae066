/*
 * Records the ball's flight after each kick and plays it back. OnShoot empties the two lists and
 * starts the capture, LateUpdate adds one entry to both per frame, so equal indices belong
 * together, and Update replays one entry per frame while shouldReplay is set. Preparing a new turn
 * stops both but keeps the recording until the next kick.
 */
#include "football/shoot_record.h"

#include "football/shoot.h"
#include "platform/core/type_builder.h"

namespace dd {

void ShootRecord::Awake() { share = this; }

void ShootRecord::Start() {
    prepared_ = Shoot::EventDidPrepareNewTurn.connect([this] { OnPreparedNextTurn(); });
    shoot_ = Shoot::EventShoot.connect([this] { OnShoot(); });
}

void ShootRecord::OnDestroy() {
    prepared_.disconnect();
    shoot_.disconnect();
}

void ShootRecord::OnPreparedNextTurn() {
    shouldCapture = false;
    shouldReplay = false;
    _index = 0;
    // With a limit of 6 the capture ends once z reaches -3, unless fullRecord is set.
    ballNearLimit = -0.5f * Shoot::share->_ballControlLimit;
}

void ShootRecord::OnShoot() {
    posBallReplay = Shoot::share->_ball->position();
    ballRecordPosRot.clear();
    ballRecordSpeed.clear();
    shouldCapture = true;
}

void ShootRecord::LateUpdate() {
    if (!shouldCapture) return;
    Shoot& shot = *Shoot::share;
    Transform& ball = shot.transform();
    // In this list the speed field holds the position and angularSpeed the Euler angles; Update
    // reads them back the same way.
    ballRecordPosRot.push_back({ball.position(), ball.eulerAngles()});
    ballRecordSpeed.push_back({shot._ball->velocity(), shot._ball->angularVelocity()});
    // Tested after the entry is added, so the frame that crosses the limit is kept too.
    if (ball.position().z >= ballNearLimit && !fullRecord) shouldCapture = false;
}

void ShootRecord::Update() {
    if (!shouldReplay) return;
    if (_index >= ballRecordPosRot.count()) return;
    Shoot& shot = *Shoot::share;
    // Advancing before use lets the check at the end spot the last entry in the same frame.
    const int i = _index++;
    const BallDataRecord& pose = ballRecordPosRot[i];
    Transform& ball = shot.transform();
    ball.setPosition(pose.speed);
    ball.setEulerAngles(pose.angularSpeed);
    // The body also takes the recorded velocity, so the physics steps between two samples
    // carry it along the recorded flight instead of letting it drop.
    if (i < ballRecordSpeed.count()) {
        shot._ball->setVelocity(ballRecordSpeed[i].speed);
        shot._ball->setAngularVelocity(ballRecordSpeed[i].angularSpeed);
    }
    // The last recorded velocity stays on the body so the ball moves on from there, and the index
    // returns to 0 so the recording can be replayed.
    if (_index == ballRecordPosRot.count()) {
        if (!ballRecordSpeed.empty()) {
            shot._ball->setVelocity(ballRecordSpeed.back().speed);
            shot._ball->setAngularVelocity(ballRecordSpeed.back().angularSpeed);
        }
        shouldReplay = false;
        _index = 0;
    }
}

DD_REGISTER(BallDataRecord) {
    t.field("speed", &BallDataRecord::speed);
    t.field("angularSpeed", &BallDataRecord::angularSpeed);
}

DD_REGISTER(ShootRecord) {
    t.staticField("share", &ShootRecord::share, true);
    t.field("shouldCapture", &ShootRecord::shouldCapture);
    t.field("shouldReplay", &ShootRecord::shouldReplay);
    t.field("fullRecord", &ShootRecord::fullRecord);
    t.field("ballNearLimit", &ShootRecord::ballNearLimit);
    t.field("ballRecordPosRot", &ShootRecord::ballRecordPosRot, false);
    t.field("ballRecordSpeed", &ShootRecord::ballRecordSpeed, false);
    t.field("posBallReplay", &ShootRecord::posBallReplay, false);
    t.field("_index", &ShootRecord::_index, false);
    t.op("OnPreparedNextTurn", &ShootRecord::OnPreparedNextTurn);
    t.op("OnShoot", &ShootRecord::OnShoot);
    t.op("OnShootFinished", &ShootRecord::OnShootFinished);
}

}  // namespace dd
