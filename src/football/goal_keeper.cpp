/*
 * Carries the keeper through one shot at a time. reset() leaves it between shots with no dive due;
 * the shot signal then opens the physics work, in which FixedUpdate() measures the target, feeds
 * the animators and starts at most one dive. Update() looks at the state being played and decides
 * which parameters the physics steps may write, while the IK pass blends the hands towards the
 * target by getHitWeight(). _isShootEnd, _isJumped and _isTouchedTheBall carry the phase between
 * these callbacks. Awake() has to come first, because placing and measuring go through
 * _cachedTrans.
 */
#include "football/goal_keeper.h"

#include <cstdio>

#include "football/ball_target.h"
#include "football/goal_keeper_clone.h"
#include "football/goal_determine.h"
#include "football/shoot.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(GoalKeeper) {
    t.staticField("share", &GoalKeeper::share, true);
    t.event("EventBallHitGK", &GoalKeeper::EventBallHitGK);
    t.field("_ball", &GoalKeeper::_ball);
    t.field("_ballTarget", &GoalKeeper::_ballTarget);
    t.field("_weight", &GoalKeeper::_weight);
    t.field("_animator", &GoalKeeper::_animator);
    t.field("_animatorSave", &GoalKeeper::_animatorSave);
    t.field("baseFreeHitWeight", &GoalKeeper::baseFreeHitWeight);
    t.field("distanceWeight", &GoalKeeper::distanceWeight);
    t.field("armLeft", &GoalKeeper::armLeft);
    t.field("armRight", &GoalKeeper::armRight);
    t.field("isEvaluateTarget", &GoalKeeper::isEvaluateTarget);
    t.field("updateParams", &GoalKeeper::updateParams);
    t.field("_updateDirection", &GoalKeeper::_updateDirection);
    t.field("hitWeight", &GoalKeeper::hitWeight);
    t.field("_direction", &GoalKeeper::_direction);
    t.field("_distance", &GoalKeeper::_distance);
    t.field("_height", &GoalKeeper::_height);
    t.field("_minDistance", &GoalKeeper::_minDistance);
    t.field("_maxDistance", &GoalKeeper::_maxDistance);
    t.field("_minHeight", &GoalKeeper::_minHeight);
    t.field("_maxHeight", &GoalKeeper::_maxHeight);
    t.field("_cachedTrans", &GoalKeeper::_cachedTrans);
    t.field("_predictFactor", &GoalKeeper::_predictFactor);
    t.field("_startTime", &GoalKeeper::_startTime);
    t.field("_delayFactor", &GoalKeeper::_delayFactor);
    t.field("_jumpDuration", &GoalKeeper::_jumpDuration);
    t.field("_speedBall", &GoalKeeper::_speedBall);
    t.field("_timeLeftForBallToReachEndPoint", &GoalKeeper::_timeLeftForBallToReachEndPoint);
    t.field("_goalKeeperZ", &GoalKeeper::_goalKeeperZ);
    t.field("updateFrame", &GoalKeeper::updateFrame);
    t.field("_isJumped", &GoalKeeper::_isJumped);
    t.field("_isShootEnd", &GoalKeeper::_isShootEnd);
    t.field("_isTouchedTheBall", &GoalKeeper::_isTouchedTheBall);
    t.field("_matGK", &GoalKeeper::_matGK);
    t.op("reset", &GoalKeeper::reset);
    t.op("onAnimEnd_Idle", &GoalKeeper::onAnimEnd_Idle);
    t.op("UpdateIK", &GoalKeeper::UpdateIK);
    t.op("evaluateTarget", &GoalKeeper::evaluateTarget);
    t.op("setUniform", &GoalKeeper::setUniform);
    t.op("placeGK", &GoalKeeper::placeGK);
}

namespace {
bool isOneOf(const AnimatorStateInfo& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s.isName(n)) return true;
    return false;
}
}  // namespace

GoalKeeper::GoalKeeper() = default;
GoalKeeper::~GoalKeeper() = default;

void GoalKeeper::Awake() {
    share = Ref<GoalKeeper>(this);
    _cachedTrans = Ref<Transform>(transform());
    _animator = getComponent<Animator>();
}

void GoalKeeper::Start() {
    // Both handlers capture this, so they must not outlive the component; OnDestroy() disconnects
    // them.
    shootConnection_ = Shoot::EventShoot.connect([this] { eventShootBegin(); });
    finishConnection_ = GoalDetermine::EventFinishShoot.connect([this](bool g, Area a) { eventShootFinish(g, a); });
    if (BallTarget* bt = BallTarget::share.get()) _ballTarget = Ref<Transform>(bt->transform());
    _animatorSave = GoalKeeperClone::share ? GoalKeeperClone::share->getComponent<Animator>() : Ref<Animator>();
    // Without a clone the keeper times its dive on its own controller.
    if (!_animatorSave) _animatorSave = _animator;
    if (Shoot* s = Shoot::share.get()) _ball = Ref<Transform>(s->transform());
    _isShootEnd = true;
}

void GoalKeeper::OnDestroy() {
    shootConnection_.disconnect();
    finishConnection_.disconnect();
}

// Clearing _isJumped permits one dive and clearing _isShootEnd lets FixedUpdate() work.
// _isTouchedTheBall is not restored here, so reset() has to come between two shots for the hands
// to reach again after a touch.
void GoalKeeper::eventShootBegin() {
    _isJumped = false;
    _isShootEnd = false;
}

void GoalKeeper::eventShootFinish(bool, Area) { _isShootEnd = true; }

// _isTouchedTheBall works against its name: 1 lets the hands reach, and 0, set when the ball hits
// the keeper, blanks the weight in getHitWeight(). _isJumped is set to true so that no dive starts
// before eventShootBegin() clears it.
void GoalKeeper::reset() {
    _isTouchedTheBall = 1;
    _isJumped = true;
    if (_animator) _animator->play("idle");
    placeGK();
}

void GoalKeeper::onAnimEnd_Idle() {
    // The idle cycle may end while a kicked ball is on its way; a reset then would call off
    // the dive and pull the keeper back, so only a keeper between shots starts over.
    if (!_isShootEnd) return;
    reset();
}

// An angle bisector cuts the opposite side in the ratio of the adjoining sides, so p divides the
// line between the posts as dL to dR. With the ball at (-3, 0, -8) and posts at x = -3 and 3 on z
// = 0, dL is 8, dR is 10, k is 1.25 and p.x is -0.33. For keeperZ = -0.5, t is 7.5 / 8 = 0.9375,
// which puts the keeper at x = -0.5, z = -0.5.
Vector3 GoalKeeper::bisectorPosition(Vector3 b, Vector3 l, Vector3 r, float keeperZ) {
    b.y = l.y = r.y = 0;
    const float dL = (l - b).magnitude();
    const float dR = (r - b).magnitude();
    Vector3 p = l;
    // A ball exactly on the left post would divide by zero, so p stays at that post.
    if (dL > 0) {
        const float k = dR / dL;
        p = (r + l * k) / (k + 1);
    }
    const float span = p.z - b.z;
    // The clamp keeps the keeper between the ball and the goal line when keeperZ lies outside that
    // stretch. With no depth between ball and p, the keeper stands on p.
    const float t = span != 0 ? mathf::clamp01((keeperZ - b.z) / span) : 1.0f;
    return Vector3::lerp(Vector3(b.x, 0, b.z), p, t);
}

void GoalKeeper::placeGK() {
    if (!_ball) return;
    // Fallback posts; each pole the judge has replaces its own side independently.
    Vector3 l(-3.66f, 0, 0), r(3.66f, 0, 0);
    if (GoalDetermine* judge = GoalDetermine::share.get()) {
        if (judge->_poleLeft) l = judge->_poleLeft->position();
        if (judge->_poleRight) r = judge->_poleRight->position();
    }
    const Vector3 pos = bisectorPosition(_ball->position(), l, r, _goalKeeperZ);
    _cachedTrans->setPosition(pos);
    // Written in place: the keeper places itself every idle cycle, and a steady frame allocates nothing.
    char line[128];
    std::snprintf(line, sizeof line, "<color=#c3ff44>Place GK Pos = (%.2f, %.2f, %.2f)</color>", static_cast<double>(pos.x),
                  static_cast<double>(pos.y), static_cast<double>(pos.z));
    log::info(line);
}

void GoalKeeper::evaluateTarget() {
    if (!_ballTarget) return;
    const Vector3 target = _ballTarget->position();
    const float dx = target.x - _cachedTrans->position().x;
    // With the default limits, dx = -0.4 or less gives direction 0, dx = 0 gives 0.5 and 0.4 or
    // more gives 1. An offset of 1.4 to either side gives distance (1.4 - 0.4) / 2 = 0.5, and a
    // target at y = 1.05 gives height 0.5. Each minimum must differ from its maximum, and
    // _minDistance from 0, or these divide by zero.
    _direction = (mathf::clamp(dx, -_minDistance, _minDistance) + _minDistance) / (2 * _minDistance);
    _distance = (mathf::clamp(mathf::abs(dx), _minDistance, _maxDistance) - _minDistance) / (_maxDistance - _minDistance);
    _height = (mathf::clamp(target.y, _minHeight, _maxHeight) - _minHeight) / (_maxHeight - _minHeight);
}

void GoalKeeper::FixedUpdate() {
    if (_isShootEnd) return;
    updateFrame = true;
    if (isEvaluateTarget) evaluateTarget();
    Ref<Rigidbody> body = _ball ? _ball->gameObject().getComponent<Rigidbody>() : Ref<Rigidbody>();
    const Vector3 ballPos = body ? body->position() : (_ball ? _ball->position() : Vector3::zero());
    // Parameters are written only while the ball is in front of the z = 0 plane; after that the
    // animators keep their last values.
    if (updateParams && ballPos.z < 0 && _animator && _animator->isActiveAndEnabled()) {
        // The clone gets the same parameters so that its state, whose length times the dive below,
        // matches the keeper's. When both references are one animator, the second entry is null to
        // avoid writing twice.
        for (Animator* a : {_animator.get(), _animatorSave.get() == _animator.get() ? nullptr : _animatorSave.get()}) {
            if (!a) continue;
            if (_updateDirection) a->setFloat("direction", _direction);
            a->setFloat("distance", _distance);
            if (_isTouchedTheBall == 1) a->setFloat("height", _height);
        }
    }
    if (_isJumped || !_ballTarget) return;
    Animator* clone = _animatorSave ? _animatorSave.get() : _animator.get();
    // A factor below 1 narrows the window in which the dive may start, so the keeper goes later.
    if (clone) _jumpDuration = clone->getCurrentAnimatorStateInfo(0).length * _delayFactor;
    _speedBall = body ? body->velocity().z : 0;
    // A ball that is still or moving towards -z never arrives, and dividing by its speed would
    // give no usable time.
    if (!(_speedBall > 0)) return;
    const float t = (_ballTarget->position().z - ballPos.z) / _speedBall;
    _timeLeftForBallToReachEndPoint = t;
    if (!(t >= 0 && t <= _jumpDuration)) return;
    _isJumped = true;
    // The less time is left, the further into the clip the dive starts. With _jumpDuration 1, t =
    // 0.9 and the default _predictFactor 2, _startTime is 0.2.
    _startTime = (_jumpDuration - t) * _predictFactor;
    // With the default limits, a distance below 0.1 means the target is less than 0.6 to the side.
    if (_animator) _animator->play(_distance < 0.1f ? "save center" : "save", 0, _startTime);
}

void GoalKeeper::Update() {
    if (!_animator) return;
    const AnimatorStateInfo s = _animator->getCurrentAnimatorStateInfo(0);
    if (isOneOf(s, {"idle", "move left", "move right"})) {
        updateParams = true;
        _updateDirection = true;
    } else if (isOneOf(s, {"save", "save center"})) {
        updateParams = true;
        // Once the dive plays, the side is no longer written, so the animation cannot swap sides
        // midway; distance and height still follow the target.
        _updateDirection = false;
    } else {
        updateParams = false;
        _updateDirection = false;
    }
}

void GoalKeeper::LateUpdate() {
    // A frame may hold several physics steps or none; the flag folds them into one recomputation.
    if (updateFrame) {
        updateFrame = false;
        UpdateIK();
    }
}

bool GoalKeeper::isSaveState() const {
    if (!_animator) return false;
    const AnimatorStateInfo s = _animator->getCurrentAnimatorStateInfo(0);
    return s.isName("save") || s.isName("save center");
}

// Gives 0 outside the dive, without a target or ball, and for targets at height 2.5 or above.
// Otherwise the dive curve is scaled by how far the ball still is from the target in z, so both
// curves have to be above 0 for the hands to move.
float GoalKeeper::getHitWeight(const AnimationCurve& curve) const {
    if (!isSaveState() || !_ballTarget || !_ball) return 0;
    const Vector3 target = _ballTarget->position();
    if (!(target.y < 2.5f)) return 0;
    const float t = _animator->getCurrentAnimatorStateInfo(0).normalizedTime;
    return curve.evaluate(t) * static_cast<float>(_isTouchedTheBall) *
           distanceWeight.evaluate(mathf::abs(target.z - _ball->position().z));
}

void GoalKeeper::UpdateIK() { hitWeight = getHitWeight(baseFreeHitWeight); }

void GoalKeeper::OnAnimatorIK(int) {
    if (!_animator || !_ballTarget) return;
    hitWeight = getHitWeight(baseFreeHitWeight);
    const Vector3 target = _ballTarget->position();
    _animator->setIKPosition(AvatarIKGoal::LeftHand, target);
    _animator->setIKPosition(AvatarIKGoal::RightHand, target);
    // The factor 2 gives each hand the full weight at direction 0.5; at direction 1 the left hand
    // gets double and the right hand none.
    _animator->setIKPositionWeight(AvatarIKGoal::LeftHand, _direction * 2 * hitWeight * _weight);
    _animator->setIKPositionWeight(AvatarIKGoal::RightHand, (1 - _direction) * 2 * hitWeight * _weight);
}

void GoalKeeper::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    Collider* col = collision.collider.get();
    const bool isBall = (other && other->compareTag("Ball")) || (col && col->gameObject().compareTag("Ball"));
    if (!isBall) return;
    _isTouchedTheBall = 0;
    // A touch after the shot has ended still releases the hands but is not announced. Several
    // contacts in one shot announce several times.
    if (!_isShootEnd) EventBallHitGK();
}

void GoalKeeper::setUniform(Country country) {
    if (_matGK) _matGK->setMainTexture(uniformTexturePath(country));
}

}  // namespace dd
