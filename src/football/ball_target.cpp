/*
 * During a shot, each physics step projects the ball's velocity onto the goal plane and moves the
 * markers. The shot and finish events switch _isShoot, which gates FixedUpdate, so between shots
 * this code leaves the markers where they were. The projection is a straight line, so it is redone
 * every step to follow a ball that curves or drops.
 */
#include "football/ball_target.h"

#include "football/goal_determine.h"
#include "football/shoot.h"
#include "platform/core/type_builder.h"
#include "platform/tween/geometry.h"

namespace dd {

DD_REGISTER(BallTarget) {
    t.staticField("share", &BallTarget::share, true);
    t.field("_ballRigidBody", &BallTarget::_ballRigidBody);
    t.field("_ball", &BallTarget::_ball);
    t.field("_ballTarget", &BallTarget::_ballTarget);
    t.field("_ballTargetPrevious", &BallTarget::_ballTargetPrevious);
    t.field("_endPoint", &BallTarget::_endPoint);
    t.field("_isShoot", &BallTarget::_isShoot);
    t.op("event_shoot", &BallTarget::event_shoot);
    t.op("shootFinish", &BallTarget::shootFinish);
}

BallTarget::BallTarget() = default;
BallTarget::~BallTarget() = default;

void BallTarget::Awake() { share = Ref<BallTarget>(this); }

void BallTarget::Start() {
    // When _ball is set, the body found on it replaces any authored _ballRigidBody.
    if (_ball) _ballRigidBody = _ball->gameObject().getComponent<Rigidbody>();
    shootConnection_ = Shoot::EventShoot.connect([this] { event_shoot(); });
    finishConnection_ = GoalDetermine::EventFinishShoot.connect([this](bool g, Area a) { shootFinish(g, a); });
}

void BallTarget::OnDestroy() {
    shootConnection_.disconnect();
    finishConnection_.disconnect();
}

void BallTarget::event_shoot() { _isShoot = true; }

void BallTarget::shootFinish(bool, Area) { _isShoot = false; }

Vector3 BallTarget::targetFor(Vector3 p, Vector3 v) const {
    // Below a speed of about 0.03 there is no dependable direction to project, so the result is
    // the origin.
    if (v.sqrMagnitude() <= 0.001f) return Vector3::zero();
    // The plane's normal is the end point's up axis, not its forward axis, so turning that object
    // tilts the plane. Without an end point the plane passes through the origin, facing forward.
    const Vector3 normal = _endPoint ? _endPoint->up() : Vector3::forward();
    const Vector3 planePoint = _endPoint ? _endPoint->position() : Vector3::zero();
    Vector3 hit;
    if (geometry::linePlaneIntersection(hit, p, v.normalized(), normal, planePoint)) {
        // Limits the point to an area 3 high and 10 wide: a crossing at x = 7, y = 4.2 becomes x =
        // 5, y = 3.
        hit.y = mathf::clamp(hit.y, 0.0f, 3.0f);
        hit.x = mathf::clamp(hit.x, -5.0f, 5.0f);
        return hit;
    }
    // With no crossing found, the ball's own x and y are used at the plane point's depth, without
    // the limits above.
    return Vector3(p.x, p.y, planePoint.z);
}

void BallTarget::FixedUpdate() {
    if (!_isShoot || !_ball || !_ballRigidBody) return;
    const Vector3 p = _ball->position();
    const Vector3 target = targetFor(p, _ballRigidBody->velocity());
    transform().setPosition(target);
    // _ballTarget may be this same object, which has already been moved.
    if (Transform* marker = _ballTarget.get(); marker && marker != &transform()) marker->setPosition(target);
    if (_ballTargetPrevious) _ballTargetPrevious->setPosition(p);
}

}  // namespace dd
