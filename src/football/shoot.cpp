/*
 * Runs one kick per turn. reset places the ball, turns its parent so that +z points at the goal
 * centre, and picks the forward speed from the distance. Pointer moves then reach mouseMove, where
 * the first long enough swipe launches the ball and later moves bend it. _isShoot marks the ball
 * as kicked, _isShooting the turn as live and _canControlBall the after-touch as open; reset
 * rearms all three. Velocities are worked out in the parent's frame, so the same sums serve every
 * starting spot.
 */
#include "football/shoot.h"

#include "football/camera_manager.h"
#include "football/goal_determine.h"
#include "football/goal_keeper.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"

namespace dd {

namespace {
const char* orientationName(ScreenOrientation o);
}  // namespace

DD_REGISTER(Shoot) {
    // A contact of the ball with the given object, as the physics would report it.
    t.staticOp("EventBallContact", +[](Ref<GameObject> other) {
        // Only the references are filled in. With a null object they stay empty and the event is
        // still raised.
        Collision c;
        c.gameObject = other;
        if (other) {
            c.transform = Ref<Transform>(other->transform());
            c.collider = Ref<Collider>(other->getComponent<Collider>());
            c.rigidbody = Ref<Rigidbody>(other->getComponent<Rigidbody>());
        }
        Shoot::EventBallContact(c);
    });
    t.staticField("share", &Shoot::share, true);
    t.event("EventShoot", &Shoot::EventShoot);
    t.event("EventChangeSpeedZ", &Shoot::EventChangeSpeedZ);
    t.event("EventChangeBallZ", &Shoot::EventChangeBallZ);
    t.event("EventChangeBallX", &Shoot::EventChangeBallX);
    t.event("EventChangeBallLimit", &Shoot::EventChangeBallLimit);
    t.event("EventDidPrepareNewTurn", &Shoot::EventDidPrepareNewTurn);
    t.field("factorUpConstant", &Shoot::factorUpConstant, false);
    t.field("factorDownConstant", &Shoot::factorDownConstant, false);
    t.field("factorLeftRightConstant", &Shoot::factorLeftRightConstant, false);
    t.property("orientation", [](Shoot& s) { return std::string(orientationName(s.orientation)); }, nullptr);
    t.field("_hit", &Shoot::_hit, false);
    t.field("_ballControlLimit", &Shoot::_ballControlLimit);
    t.field("_ballTarget", &Shoot::_ballTarget);
    t.field("beginPos", &Shoot::beginPos);
    t.field("_isShoot", &Shoot::_isShoot);
    t.field("minDistance", &Shoot::minDistance);
    t.field("_ball", &Shoot::_ball);
    t.field("factorUp", &Shoot::factorUp);
    t.field("factorDown", &Shoot::factorDown);
    t.field("factorLeftRight", &Shoot::factorLeftRight);
    t.field("factorLeftRightMultiply", &Shoot::factorLeftRightMultiply);
    t.field("_zVelocity", &Shoot::_zVelocity);
    t.field("_mainCam", &Shoot::_mainCam);
    t.field("_ballShadow", &Shoot::_ballShadow);
    t.field("_speedMin", &Shoot::_speedMin);
    t.field("_speedMax", &Shoot::_speedMax);
    t.field("_distanceMinZ", &Shoot::_distanceMinZ);
    t.field("_distanceMaxZ", &Shoot::_distanceMaxZ);
    t.field("_distanceMinX", &Shoot::_distanceMinX);
    t.field("_distanceMaxX", &Shoot::_distanceMaxX);
    t.field("_isShooting", &Shoot::_isShooting);
    t.field("_canControlBall", &Shoot::_canControlBall);
    t.field("_cachedTrans", &Shoot::_cachedTrans);
    t.field("_enableTouch", &Shoot::_enableTouch);
    t.field("screenWidth", &Shoot::screenWidth);
    t.field("screenHeight", &Shoot::screenHeight);
    t.field("_prePos", &Shoot::_prePos);
    t.field("_curPos", &Shoot::_curPos);
    t.field("_ballParent", &Shoot::_ballParent);
    t.field("_isInTutorial", &Shoot::_isInTutorial);
    t.field("_ballPostitionZ", &Shoot::_ballPostitionZ);
    t.field("_ballPostitionX", &Shoot::_ballPostitionX);
    t.field("_effect", &Shoot::_effect);
    t.property("BallPositionX", &Shoot::BallPositionX, &Shoot::setBallPositionX);
    t.property("BallPositionZ", &Shoot::BallPositionZ, &Shoot::setBallPositionZ);
    t.op("reset", static_cast<void (Shoot::*)()>(&Shoot::reset));
    t.op("reset", static_cast<void (Shoot::*)(float, float)>(&Shoot::reset));
    t.op("goalEvent", &Shoot::goalEvent);
    t.op("enableTouch", &Shoot::enableTouch);
    t.op("disableTouch", &Shoot::disableTouch);
    t.op("mouseBegin", &Shoot::mouseBegin);
    t.op("mouseMove", &Shoot::mouseMove);
    t.op("mouseEnd", &Shoot::mouseEnd);
    t.op("calculateFactors", &Shoot::calculateFactors);
    t.op("enableEffect", &Shoot::enableEffect);
}

namespace {
const char* orientationName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    return "Unknown";
}

// The collider's own tag wins unless it is "Untagged"; then the tag of the collision's object
// decides. With neither present the result is "Untagged", which ends no turn in OnCollisionEnter.
std::string otherTag(const Collision& c) {
    if (Collider* col = c.collider.get()) {
        if (!col->gameObject().compareTag("Untagged")) return col->gameObject().tag();
    }
    if (GameObject* go = c.gameObject.get()) return go->tag();
    return "Untagged";
}
}  // namespace

Shoot::Shoot() = default;
Shoot::~Shoot() = default;

// atan2 measures from +x, and taking it from 90 gives a heading measured from +z: (0, -22) yields
// 0 degrees and (10, -10) yields -45.
float Shoot::headingToOrigin(float x, float z) {
    const Vector3 d = (Vector3::zero() - Vector3(x, 0, z)).normalized();
    return 90.0f - mathf::atan2(d.z, d.x) * mathf::Rad2Deg;
}

void Shoot::Awake() {
    share = Ref<Shoot>(this);
    _cachedTrans = Ref<Transform>(transform());
    _isShooting = true;
    if (!_ball) _ball = getComponent<Rigidbody>();
    // Needs _ball, so it follows the lookup above. Kick, bend and speed hold all work in this
    // parent's axes.
    if (_ball) _ballParent = Ref<Transform>(_ball->transform().parent());
    // These replace the values the fields held before waking; _distanceMinZ is left as it stands.
    _distanceMaxZ = 30;
    _distanceMinX = -15;
    _distanceMaxX = 15;
}

void Shoot::Start() {
    // The camera the touches project through: the camera manager's main camera, else the main one.
    CameraManager* cameras = CameraManager::share.get();
    _mainCam = cameras && cameras->_cameraMainComponent ? cameras->_cameraMainComponent : Camera::main();
    // Both settings are global, not the ball's own. A 0.008 s step means 125 physics steps a
    // second, and the 0.2 s cap limits a slow frame to about 25 of them.
    Time::setMaximumDeltaTime(0.2f);
    Time::setFixedDeltaTime(0.008f);
    orientation = Screen::orientation();
    calculateFactors();
    EventChangeBallLimit(_ballControlLimit);
    // The call is virtual, so a subclass's own placement runs here. It uses no screen factors, but
    // the speed it picks is needed before the first kick.
    reset();
    if (CameraManager* cameras = CameraManager::share.get()) cameras->reset();
    if (GoalKeeper* gk = GoalKeeper::share.get()) gk->reset();
    // The handler captures this, so OnDestroy has to disconnect it.
    goalConnection_ = GoalDetermine::EventFinishShoot.connect([this](bool isGoal, Area area) { goalEvent(isGoal, area); });
}

void Shoot::OnDestroy() { goalConnection_.disconnect(); }

// Dividing by the screen size makes a swipe over the same share of the screen act alike on every
// display. With the default constants a height of 960 gives factorUp 0.017 and minDistance 100; a
// height of 1920 gives 0.0085 and 200.
void Shoot::calculateFactors() {
    screenHeight = static_cast<float>(Screen::height());
    screenWidth = static_cast<float>(Screen::width());
    factorLeftRight = factorLeftRightConstant / screenWidth;
    factorUp = factorUpConstant / screenHeight;
    factorDown = factorDownConstant / screenHeight;
    minDistance = screenHeight * 100.0f / 960.0f;
    log::info(std::string("Orientation : ") + orientationName(orientation) + "\t Screen height = " +
              formatNumber(screenHeight) + "\t Screen width = " + formatNumber(screenWidth) +
              "\t factorUp = " + formatNumber(factorUp) + "\t factorDown = " + formatNumber(factorDown) +
              "\t factorLeftRight = " + formatNumber(factorLeftRight) + "\t minDistance = " + formatNumber(minDistance));
}

void Shoot::LateUpdate() {
    // A changed height means the screen was turned or resized, so the pixel factors and the camera
    // have to follow.
    if (screenHeight != static_cast<float>(Screen::height())) {
        orientation = Screen::orientation();
        calculateFactors();
        if (CameraManager* cameras = CameraManager::share.get()) cameras->reset();
    }
}

// Goal or miss makes no difference here. The ball is not stopped; it only loses its held speed and
// the finger's control.
void Shoot::goalEvent(bool, Area) {
    _isShooting = false;
    _canControlBall = false;
}

void Shoot::Update() { shootUpdate(); }

void Shoot::shootUpdate() {
    if (!_isShooting) return;
    // Tutorial mode skips the pointer here, leaving mouseBegin and mouseMove to be called
    // directly.
    if (_enableTouch && !_isInTutorial) {
        const PointerInfo p = Input::primaryPointer();
        const Vector3 pos(p.position.x, p.position.y, 0);
        if (p.down) {
            _prePos = _curPos = beginPos = pos;
        } else if (p.held) {
            mouseMove(pos);
        }
    }
    if (_isShoot && _ball && _ballParent) {
        // Only the forward part is overwritten, so gravity and after-touch survive in x and y
        // while drag or a bounce cannot slow the approach.
        Vector3 local = _ballParent->inverseTransformDirection(_ball->velocity());
        local.z = _zVelocity;
        _ball->setVelocity(_ballParent->transformDirection(local));
    }
}

void Shoot::enableTouch() { _enableTouch = true; }

void Shoot::disableTouch() { StartCoroutine(disableTouchAtEndOfFrame()); }

// Waiting for the end of the frame lets this frame's remaining updates still read the touch. An
// enableTouch made in between is undone when this resumes.
Co Shoot::disableTouchAtEndOfFrame() {
    co_await EndOfFrame{};
    _enableTouch = false;
}

void Shoot::mouseBegin(Vector3 pos) { _prePos = _curPos = beginPos = pos; }

void Shoot::mouseEnd() {}

void Shoot::mouseMove(Vector3 pos) {
    // A finger held still must add nothing; without this the last step would be applied again each
    // frame.
    if (pos == _curPos) return;
    _prePos = _curPos;
    _curPos = pos;
    const Vector3 swipe = pos - beginPos;
    if (!_isShoot) {
        // Length is measured from where the finger went down, so a slow swipe made of many small
        // moves still counts.
        if (!(swipe.y > 0 && swipe.magnitude() >= minDistance)) return;
        if (!_mainCam || !_ball || !_ballParent) return;
        const Ray ray = _mainCam->screenPointToRay(_curPos);
        if (!Physics::raycast(ray, _hit, 100.0f)) return;
        // While the finger still points at the ball there is no ground point to aim for, so the
        // kick waits for a later move.
        if (Collider* c = _hit.collider.get(); c && c->gameObject().compareTag("Ball")) return;
        Vector3 aim = _hit.point;
        aim.y = 0;
        // reset leaves the ball unrotated within its parent, so before the kick both share the
        // same axes and d.x / d.z is the sideways slope in the parent's frame.
        const Vector3 d = _ball->transform().inverseTransformPoint(aim).normalized();
        // A ground point level with or behind the ball gives no forward heading (the sideways
        // speed would be unbounded): the finger has not yet passed the ball.
        if (d.z <= 0.01f) return;
        _isShoot = true;
        // Scaling the slope by the forward speed makes the ball head for the aimed point: d.x 0.6
        // and d.z 0.8 at 24 m/s give 18 m/s sideways.
        const float vx = _zVelocity * d.x / d.z;
        const float vy = swipe.y * factorUp;
        _ball->setVelocity(_ballParent->transformDirection(Vector3(vx, vy, _zVelocity)));
        _ball->setAngularVelocity(Vector3(0, vx, 0));
        EventShoot();
        return;
    }
    if (!_canControlBall) return;
    // Bending ends for the rest of the turn once the ball comes within the limit of the goal line
    // at z 0: with a limit of 5, control stops at world z -5.
    if (!(_cachedTrans->position().z < -_ballControlLimit)) {
        _canControlBall = false;
        return;
    }
    const Vector3 step = _curPos - _prePos;
    Vector3 v = _ballParent->inverseTransformDirection(_ball->velocity());
    // Each move adds to the current speed. On a screen 1880 wide the default constant gives 0.008
    // per pixel, so 50 pixels add 0.4 * 0.8 = 0.32 m/s.
    v.x += step.x * factorLeftRight * factorLeftRightMultiply;
    v.y += step.y > 0 ? step.y * factorUp : step.y * factorDown;
    _ball->setVelocity(_ballParent->transformDirection(v));
    Vector3 w = _ball->angularVelocity();
    w.y += step.x * factorLeftRight;
    _ball->setAngularVelocity(w);
}

void Shoot::enableEffect() {
    if (_effect) _effect->time = 1;
}

void Shoot::FixedUpdate() {
    if (_ballShadow && _cachedTrans) {
        const Vector3 p = _cachedTrans->position();
        // The height is fixed, so the shadow stays just above the pitch however high the ball
        // flies.
        _ballShadow->setPosition(Vector3(p.x, 0.015f, p.z));
    }
}

void Shoot::OnCollisionEnter(const Collision& collision) {
    const std::string tag = otherTag(collision);
    // Clearing _isShooting comes first for a reason: with the turn still live, shootUpdate would
    // restore the forward speed and undo the net's damping, which cuts 24 m/s to 8.
    if (tag == "Player" || tag == "Obstacle" || tag == "Net" || tag == "Wall") {
        _isShooting = false;
        if (tag == "Net" && _ball) _ball->setVelocity(_ball->velocity() / 3.0f);
    }
    EventBallContact(collision);
}

void Shoot::reset() {
    const float x = Random::range(_distanceMinX, _distanceMaxX);
    const float d = Random::range(_distanceMinZ, _distanceMaxZ);
    // The goal lies at the origin and the ball in front of it on the negative z side, so a drawn
    // distance of 20 becomes z -20.
    reset(-x, -d);
}

void Shoot::reset(float x, float z) {
    log::info("<color=#c3ff55>Reset Ball Pos, x = " + formatNumber(x) + ", z = " + formatNumber(z) + "</color>");
    // The trail is emptied and given no length before the ball jumps, or the move to the new spot
    // would be drawn as a streak. It returns after 0.1 s.
    if (_effect) {
        _effect->time = 0;
        _effect->Clear();
    }
    Invoke("enableEffect", 0.1f, [this] { enableEffect(); });
    _ballPostitionX = x;
    EventChangeBallX(x);
    _ballPostitionZ = z;
    EventChangeBallZ(z);
    _isShoot = false;
    _isShooting = true;
    _canControlBall = true;
    if (_ball) {
        _ball->setVelocity(Vector3::zero());
        _ball->setAngularVelocity(Vector3::zero());
        _ball->transform().setLocalRotation(Quaternion::identity());
    }
    // The parent turns before the ball is placed, because turning it afterwards would swing the
    // ball off its spot.
    if (_ballParent) _ballParent->setRotation(Quaternion::euler(0, headingToOrigin(x, z), 0));
    if (_ball) _ball->transform().setPosition(Vector3(x, 0.16f, z));
    if (_ballTarget) {
        Vector3 p = _ballTarget->position();
        p.x = 0;
        _ballTarget->setPosition(p);
    }
    // The shot's distance is the ball's distance from the goal along the shot axis: its position
    // from the goal centre turned into the parent's frame. Measuring from the parent itself
    // would make the speed depend on where the scene happens to place that object.
    float localZ = -z;
    if (_ball && _ballParent) localZ = _ballParent->inverseTransformDirection(_ball->transform().position()).z;
    // With the default ranges a ball 22 m out gives t = 5.5 / 13.5, about 0.41, and a speed near
    // 22.9 m/s. Distances outside the range take the speed at the nearer end.
    const float t = mathf::clamp01((mathf::abs(localZ) - _distanceMinZ) / (_distanceMaxZ - _distanceMinZ));
    _zVelocity = mathf::lerp(_speedMin, _speedMax, t);
    EventChangeSpeedZ(_zVelocity);
    // Raised last, so listeners find the ball placed and the speed chosen.
    EventDidPrepareNewTurn();
}

}  // namespace dd
