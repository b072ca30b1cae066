/*
 * Moves the keeper's body along world x during a shot. While the animator is still idle or
 * stepping, Update() replans the flight each frame through planFlight(); once "save" plays, the
 * last plan is frozen and the body follows _curve from beginX to endX. Leaving the dive starts a
 * timed slide that also closes the shot. The reach comes from setFlyDistance(), which
 * GoalKeeperLevel calls whenever a level is applied, and _isShoot, set by the shot signals, gates
 * the planning and the flight.
 */
#include "football/goal_keeper_horizontal_fly.h"

#include "football/goal_keeper_clone.h"
#include "football/goal_determine.h"
#include "football/goal_keeper.h"
#include "football/goal_keeper_level.h"
#include "football/shoot.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"

namespace dd {

DD_REGISTER(GoalKeeperHorizontalFly) {
    t.staticField("share", &GoalKeeperHorizontalFly::share, true);
    t.event("EventChangeFlyDistance", &GoalKeeperHorizontalFly::EventChangeFlyDistance);
    t.event("EventChangeIsAIControl", &GoalKeeperHorizontalFly::EventChangeIsAIControl);
    t.field("_isAIControl", &GoalKeeperHorizontalFly::_isAIControl, false);
    t.field("_goalKeeper", &GoalKeeperHorizontalFly::_goalKeeper);
    t.field("_animator", &GoalKeeperHorizontalFly::_animator);
    t.field("_deltaDistance", &GoalKeeperHorizontalFly::_deltaDistance);
    t.field("_isShoot", &GoalKeeperHorizontalFly::_isShoot);
    t.field("_curve", &GoalKeeperHorizontalFly::_curve);
    t.field("_cachedTrans", &GoalKeeperHorizontalFly::_cachedTrans);
    t.field("deltaX", &GoalKeeperHorizontalFly::deltaX);
    t.field("beginX", &GoalKeeperHorizontalFly::beginX);
    t.field("endX", &GoalKeeperHorizontalFly::endX);
    t.field("_sign", &GoalKeeperHorizontalFly::_sign);
    t.field("_postSaveMoveSpeed", &GoalKeeperHorizontalFly::_postSaveMoveSpeed);
    t.field("_postSaveMoveDuration", &GoalKeeperHorizontalFly::_postSaveMoveDuration);
    t.field("_postSaveMoveDurationDeltaTime", &GoalKeeperHorizontalFly::_postSaveMoveDurationDeltaTime);
    t.field("previousIsSaving", &GoalKeeperHorizontalFly::previousIsSaving);
    t.field("isSaving", &GoalKeeperHorizontalFly::isSaving);
    t.field("justFinishSaving", &GoalKeeperHorizontalFly::justFinishSaving);
    t.property("IsAIControl", &GoalKeeperHorizontalFly::IsAIControl, &GoalKeeperHorizontalFly::setIsAIControl);
    t.op("MoveGKToLeft", &GoalKeeperHorizontalFly::MoveGKToLeft);
    t.op("MoveGKToRight", &GoalKeeperHorizontalFly::MoveGKToRight);
    t.op("setFlyDistance", &GoalKeeperHorizontalFly::setFlyDistance);
    t.op("reset", &GoalKeeperHorizontalFly::reset);
}

namespace {
bool isPreDive(const AnimatorStateInfo& s) { return s.isName("idle") || s.isName("move left") || s.isName("move right"); }
}  // namespace

GoalKeeperHorizontalFly::GoalKeeperHorizontalFly() = default;
GoalKeeperHorizontalFly::~GoalKeeperHorizontalFly() = default;

void GoalKeeperHorizontalFly::Awake() {
    share = Ref<GoalKeeperHorizontalFly>(this);
    _isShoot = false;
    _cachedTrans = Ref<Transform>(transform());
}

void GoalKeeperHorizontalFly::Start() { StartCoroutine(startSequence()); }

Co GoalKeeperHorizontalFly::startSequence() {
    _goalKeeper = getComponent<GoalKeeper>();
    _animator = getComponent<Animator>();
    setFlyDistance(0.5f);
    shootConnection_ = Shoot::EventShoot.connect([this] { eventShoot(); });
    finishConnection_ = GoalDetermine::EventFinishShoot.connect([this](bool g, Area a) { finishShoot(g, a); });
    // Waiting for the end of the frame lets components that start in this same frame finish first;
    // GoalKeeperLevel, for instance, looks up the clone's animator in its Start(), and the call
    // below makes it hand out controllers.
    co_await EndOfFrame{};
    setIsAIControl(true);
}

void GoalKeeperHorizontalFly::OnDestroy() {
    shootConnection_.disconnect();
    finishConnection_.disconnect();
}

void GoalKeeperHorizontalFly::eventShoot() { _isShoot = true; }

void GoalKeeperHorizontalFly::finishShoot(bool, Area) { _isShoot = false; }

void GoalKeeperHorizontalFly::MoveGKToLeft() {
    if (_animator) _animator->setInteger("move", -1);
}

void GoalKeeperHorizontalFly::MoveGKToRight() {
    if (_animator) _animator->setInteger("move", 1);
}

void GoalKeeperHorizontalFly::setFlyDistance(float value) {
    _deltaDistance = value;
    // Listeners get a quarter of the distance: 0.5 is announced as 0.125.
    EventChangeFlyDistance(value * 0.25f);
}

// Only flags and the timer are cleared; the body stays where it is, and GoalKeeper::placeGK() is
// what moves it back.
void GoalKeeperHorizontalFly::reset() {
    _postSaveMoveDurationDeltaTime = 0;
    justFinishSaving = false;
    _isShoot = false;
}

// The flag is set before the level is applied, and the signal comes last, so its listeners find
// the new level and fly distance already in place.
void GoalKeeperHorizontalFly::setIsAIControl(bool value) {
    _isAIControl = value;
    if (GoalKeeperLevel* level = GoalKeeperLevel::share.get()) {
        if (value) level->setGKPreviousLevel();
        else level->setGKControlByHuman();
    }
    EventChangeIsAIControl(value);
}

// Only the distance the hands cannot cover is flown. With near = 1 and _deltaDistance = 2, reach
// is 3: a target 2.5 away gives deltaX = 1.5, and one 4 away is capped at deltaX = 2. A target
// nearer than the hands, say 0.4, gives -0.6, so the body backs off to bring the hands onto it.
void GoalKeeperHorizontalFly::planFlight() {
    if (!_goalKeeper || !_goalKeeper->_ballTarget) return;
    const float kx = _cachedTrans->position().x;
    const float dx = _goalKeeper->_ballTarget->position().x - kx;
    _sign = mathf::sign(dx);
    const float dist = mathf::abs(dx);
    // How far the clone's hands reach to that side (0 without a clone).
    const GoalKeeperClone* clone = GoalKeeperClone::share.get();
    // A _direction of exactly 0, a target at least _minDistance towards -x, takes the right reach;
    // other values take the left.
    const float near = !clone ? 0.0f : _goalKeeper->_direction == 0 ? clone->nearDistanceRight : clone->nearDistanceLeft;
    const float reach = near + _deltaDistance;
    if (_isAIControl && _animator) {
        _animator->setInteger("move", 0);
        // The computer keeper steps while the target is further than near plus 0.3 of the fly
        // distance, 1.6 in the example above. The sign is flipped because "move" -1 walks towards
        // +x.
        if (dist > reach - 0.7f * _deltaDistance) _animator->setInteger("move", static_cast<int>(-_sign));
    }
    deltaX = mathf::clamp(dist, 0.0f, reach) - near;
    beginX = kx;
    endX = beginX + deltaX * _sign;
    // Over a slide of one second this carries the body on by twice the planned flight, in the same
    // direction.
    _postSaveMoveSpeed = 2 * deltaX;
}

void GoalKeeperHorizontalFly::Update() {
    const AnimatorStateInfo s = _animator ? _animator->getCurrentAnimatorStateInfo(0) : AnimatorStateInfo{};
    const bool animatorOn = _animator && _animator->isActiveAndEnabled();
    if (_isShoot) {
        if (isPreDive(s)) {
            planFlight();
        } else if (s.isName("save")) {
            // Unclamped, so a curve value above 1 carries the body past endX: from 0 to 1.5, a
            // value of 1.1 gives 1.65. Only x is replaced; y and z keep their current values.
            const float x = mathf::lerpUnclamped(beginX, endX, _curve.evaluate(s.normalizedTime));
            Vector3 p = _cachedTrans->position();
            p.x = x;
            _cachedTrans->setPosition(p);
            isSaving = true;
            justFinishSaving = false;
        } else {
            // "save center" also lands here, so a central dive does not shift the body.
            isSaving = false;
        }
        // Comparing with the previous frame raises the flag once, on the frame the dive is left,
        // instead of on each later one.
        if (previousIsSaving && !isSaving) justFinishSaving = true;
        previousIsSaving = isSaving;
    } else if (_isAIControl && animatorOn) {
        // Between shots the computer keeper is told to stand, which ends a step left over from
        // planning.
        _animator->setInteger("move", 0);
    }
    if (justFinishSaving) {
        const float dt = Time::deltaTime();
        _postSaveMoveDurationDeltaTime += dt;
        if (_postSaveMoveDurationDeltaTime >= _postSaveMoveDuration) {
            _postSaveMoveDurationDeltaTime = 0;
            justFinishSaving = false;
            // The end of the slide closes the shot here even if the finish signal has not come
            // yet.
            _isShoot = false;
        }
        // Stands outside the timer check, so the frame that ends the slide still moves the body.
        _cachedTrans->translate(Vector3(dt * _postSaveMoveSpeed * _sign, 0, 0), Space::World);
    }
    // The player's keeper stops as soon as no finger is on the screen, but only before the dive.
    if (!_isAIControl && isPreDive(s) && Input::touchCount() == 0 && animatorOn) _animator->setInteger("move", 0);
}

}  // namespace dd
