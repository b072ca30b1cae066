/*
 * Captures the keeper from the kick until the next turn is prepared, then can play it back.
 * OnShoot empties the lists and starts the animator's recorder, and LateUpdate adds one entry per
 * frame to each of the four lists, so one index means the same frame in all of them. Replay
 * switches off the components that would move the keeper, and replayStep feeds back one recorded
 * frame per LateUpdate. StopReplay ends both a finished replay and a turn, and the recording stays
 * available until the next kick.
 */
#include "football/goal_keeper_record.h"

#include "football/goal_keeper.h"
#include "football/goal_keeper_horizontal_fly.h"
#include "football/goal_keeper_side_motion.h"
#include "football/shoot.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

namespace {
std::string timeText(float t) {
    std::string s = std::to_string(t);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void GoalKeeperRecord::Awake() { share = this; }

void GoalKeeperRecord::Start() {
    // Taken once, so a later change of the keeper's _animator is not followed here.
    if (GoalKeeper* gk = GoalKeeper::share.get()) {
        _animatorGK = gk->_animator;
        _transGK = &gk->transform();
        armLeft = gk->armLeft;
        armRight = gk->armRight;
    }
    prepared_ = Shoot::EventDidPrepareNewTurn.connect([this] { OnPreparedNextTurn(); });
    shoot_ = Shoot::EventShoot.connect([this] { OnShoot(); });
}

void GoalKeeperRecord::OnDestroy() {
    prepared_.disconnect();
    shoot_.disconnect();
}

void GoalKeeperRecord::OnShoot() {
    shouldCapture = true;
    positionGK.clear();
    boneLeftRecord.clear();
    boneRightRecord.clear();
    _deltaTimeRecord.clear();
    _animatorGK->startRecording(0);
    log::info("Start Record time : " + timeText(_animatorGK->recorderStartTime()));
}

void GoalKeeperRecord::OnPreparedNextTurn() {
    shouldCapture = false;
    _animatorGK->stopRecording();
    log::info("End Record time : " + timeText(_animatorGK->recorderStopTime()));
    StopReplay();
}

void GoalKeeperRecord::LateUpdate() {
    if (shouldCapture) {
        // The sideways flight is written in Update, so the position read here already includes
        // this frame's movement.
        positionGK.push_back(_transGK->position());
        boneLeftRecord.push_back(BoneData(armLeft));
        boneRightRecord.push_back(BoneData(armRight));
        _deltaTimeRecord.push_back(Time::deltaTime());
    }
    if (shouldReplay) replayStep();
}

void GoalKeeperRecord::Replay() {
    // Left enabled, these two would keep writing the position and pose that the replay sets. The
    // side motion is held by its own flag instead, and StopReplay undoes all three.
    if (GoalKeeper* gk = GoalKeeper::share.get()) gk->setEnabled(false);
    if (GoalKeeperHorizontalFly* fly = GoalKeeperHorizontalFly::share.get()) fly->setEnabled(false);
    if (GoalKeeperSideMotion* side = GoalKeeperSideMotion::share.get()) side->_shouldMove = false;
    _animatorGK->startPlayback();
    shouldReplay = true;
    _timer = 0;
    _index = 0;
}

void GoalKeeperRecord::replayStep() {
    // The pose is set before _timer advances, so the first frame plays at time 0. With recorded
    // durations 0.02 and 0.03, the next two play at 0.02 and 0.05.
    _animatorGK->setPlaybackTime(_timer);
    if (_index < positionGK.count()) _transGK->setPosition(positionGK[_index]);
    if (_index < boneLeftRecord.count()) boneLeftRecord[_index].applyRotations(armLeft);
    if (_index < boneRightRecord.count()) boneRightRecord[_index].applyRotations(armRight);
    if (_index < _deltaTimeRecord.count()) _timer += _deltaTimeRecord[_index];
    _index += 1;
    const float stop = _animatorGK->recorderStopTime();
    // Past the recording (or nothing recorded, or the recorded frames used up): the replay ends.
    if (_timer >= stop || _index > positionGK.count()) {
        _timer = stop < 0 ? 0 : stop;
        StopReplay();
    }
}

// Also runs at every new turn through OnPreparedNextTurn, whether or not a replay was active, so
// it has to be harmless to repeat. It re-enables the keeper's components unconditionally.
void GoalKeeperRecord::StopReplay() {
    if (Animator* a = _animatorGK.get()) a->stopPlayback();
    shouldReplay = false;
    if (GoalKeeper* gk = GoalKeeper::share.get()) gk->setEnabled(true);
    if (GoalKeeperSideMotion* side = GoalKeeperSideMotion::share.get()) side->_shouldMove = true;
    if (GoalKeeperHorizontalFly* fly = GoalKeeperHorizontalFly::share.get()) fly->setEnabled(true);
    if (gameObject().activeInHierarchy()) StartCoroutine(resetAnimator());
}

// Keeps the animator disabled from one frame's end to the next before it runs again. The reference
// is checked after each wait because the animator may have gone in the meantime.
Co GoalKeeperRecord::resetAnimator() {
    co_await EndOfFrame{};
    if (Animator* a = _animatorGK.get()) a->setEnabled(false);
    co_await EndOfFrame{};
    if (Animator* a = _animatorGK.get()) a->setEnabled(true);
}

DD_REGISTER(GoalKeeperRecord) {
    t.staticField("share", &GoalKeeperRecord::share, true);
    t.field("_animatorGK", &GoalKeeperRecord::_animatorGK);
    t.field("_transGK", &GoalKeeperRecord::_transGK);
    t.field("boneLeftRecord", &GoalKeeperRecord::boneLeftRecord, false);
    t.field("boneRightRecord", &GoalKeeperRecord::boneRightRecord, false);
    t.field("shouldCapture", &GoalKeeperRecord::shouldCapture);
    t.field("shouldReplay", &GoalKeeperRecord::shouldReplay);
    t.field("armLeft", &GoalKeeperRecord::armLeft);
    t.field("armRight", &GoalKeeperRecord::armRight);
    t.field("_timer", &GoalKeeperRecord::_timer, false);
    t.field("_index", &GoalKeeperRecord::_index, false);
    t.field("positionGK", &GoalKeeperRecord::positionGK, false);
    t.field("_deltaTimeRecord", &GoalKeeperRecord::_deltaTimeRecord, false);
    t.op("OnShoot", &GoalKeeperRecord::OnShoot);
    t.op("OnPreparedNextTurn", &GoalKeeperRecord::OnPreparedNextTurn);
    t.op("Replay", &GoalKeeperRecord::Replay);
    t.op("StopReplay", &GoalKeeperRecord::StopReplay);
}

}  // namespace dd
