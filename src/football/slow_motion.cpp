/*
 * Chooses at the kick whether a shot is slow, then applies the choice in FixedUpdate once the ball
 * is near this object. _slowMotion holds the choice, while _slowMotionActive marks that the slow
 * stretch has begun and stays set until reset clears it, so a shot gets one stretch at most.
 */
#include "football/slow_motion.h"

#include "football/goal_keeper.h"
#include "football/shoot.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

void SlowMotion::Awake() {
    share = this;
    _cachedTrans = &transform();
    _mode = "Sometimes";
    // FixedUpdate measures the ball's distance from this object, so it is put at the origin, where
    // the goal is. The mode set above replaces whatever value was there before.
    transform().setPosition(Vector3::zero());
}

void SlowMotion::Start() {
    // Kept for the scene's whole life: the connection ends with the component.
    shootConnection_ = Shoot::EventShoot.connect([this] { eventShootStart(); });
}

void SlowMotion::eventShootStart() {
    _count += 1;
    // Zero means every shot is slow, and leaving here also avoids dividing by zero below.
    if (_slowMotionAfterCount == 0) {
        _count = 0;
        _slowMotion = true;
        return;
    }
    // With _slowMotionAfterCount 4, shots one to three give 0 and the fourth gives 4 / 4 = 1, so
    // it is slow; the remainder below then returns the count to 0.
    if (_mode == "Sometimes") _slowMotion = _count / _slowMotionAfterCount == 1;
    else if (_mode == "Always") _slowMotion = true;
    else _slowMotion = false;
    _count = _count % _slowMotionAfterCount;
}

void SlowMotion::FixedUpdate() {
    // Normal speed is the default of each step; the last block lowers it again while the slow
    // stretch lasts.
    Time::setTimeScale(1);
    if (!_slowMotion) return;
    if (!_slowMotionActive) {
        // The ball as the keeper watches it; the shot's own ball when there is no keeper.
        Transform* ball = nullptr;
        if (GoalKeeper* gk = GoalKeeper::share.get()) ball = gk->_ball.get();
        if (!ball)
            if (Shoot* s = Shoot::share.get()) ball = &s->transform();
        if (!ball) return;
        if (Vector3::distance(ball->position(), _cachedTrans->position()) >= _slowMotionRange) return;
        _slowMotionTimeCount = 0;
        _slowMotionActive = true;
    }
    if (_slowMotionTimeCount < _slowMotionTime) {
        // Game time is divided by the scale to count real time: a step of 0.02 s at scale 0.1 adds
        // 0.2 s, so 6 s take about 30 steps.
        _slowMotionTimeCount += Time::deltaTime() / _slowMotionTimeScale;
        Time::setTimeScale(_slowMotionTimeScale);
    }
}

void SlowMotion::reset() {
    _slowMotionActive = false;
    setEnabled(true);
    Time::setTimeScale(1);
}

// The driver is switched off because its next step would set the scale back to 1. The scale is
// saved first, so unPause can return to a slow stretch in progress; pause and unPause are meant to
// alternate.
void SlowMotion::pause() {
    _currentTimeScale = Time::timeScale();
    setEnabled(false);
    Time::setTimeScale(0);
}

void SlowMotion::unPause() {
    setEnabled(true);
    Time::setTimeScale(_currentTimeScale);
}

DD_REGISTER(SlowMotion) {
    t.staticField("share", &SlowMotion::share, true);
    t.field("_slowMotion", &SlowMotion::_slowMotion);
    t.field("_slowMotionRange", &SlowMotion::_slowMotionRange);
    t.field("_slowMotionTimeScale", &SlowMotion::_slowMotionTimeScale);
    t.field("_slowMotionTime", &SlowMotion::_slowMotionTime);
    t.field("_slowMotionTimeCount", &SlowMotion::_slowMotionTimeCount, false);
    t.field("_slowMotionActive", &SlowMotion::_slowMotionActive, false);
    t.field("_count", &SlowMotion::_count, false);
    t.field("_mode", &SlowMotion::_mode);
    t.field("_slowMotionAfterCount", &SlowMotion::_slowMotionAfterCount);
    t.field("_currentTimeScale", &SlowMotion::_currentTimeScale, false);
    t.op("eventShootStart", &SlowMotion::eventShootStart);
    t.op("reset", &SlowMotion::reset);
    t.op("pause", &SlowMotion::pause);
    t.op("unPause", &SlowMotion::unPause);
    t.op("onChanged_SlowMotion", &SlowMotion::onChanged_SlowMotion);
}

}  // namespace dd
