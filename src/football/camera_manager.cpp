/*
 * Places the cameras for a turn in reset, then on the shot event moves the main camera along while
 * its SmoothLookAt is given the ball as target. The kick move and the intro share _tweenCamera,
 * and each of them, like reset, kills the running tween first, so two tweens don't pull the camera
 * at once. The kick move sets _isCameraMoving and reset clears it, which limits the move to one
 * per turn. Shoot::share must be set before a kick move or a placement, because both read the
 * ball's transform through it.
 */
#include "football/camera_manager.h"

#include <cmath>

#include "football/shoot.h"
#include "football/smooth_look_at.h"
#include "platform/core/type_builder.h"
#include "platform/render/screen.h"
#include "platform/tween/geometry.h"

namespace dd {

namespace {
constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.017453292f;

// An unset camera gives an empty Ref, so callers only need to test the result.
Ref<SmoothLookAt> lookAtOf(const Ref<GameObject>& cam) {
    GameObject* go = cam.get();
    return go ? go->getComponent<SmoothLookAt>() : Ref<SmoothLookAt>();
}
}  // namespace

void CameraManager::Awake() {
    share = this;
    if (GameObject* go = _cameraMain.get()) _cameraMainComponent = go->getComponent<Camera>();
}

void CameraManager::Start() {
    updateCameraFOV();
    shootConnection_ = Shoot::EventShoot.connect([this] { eventShoot(); });
}

void CameraManager::OnDestroy() { shootConnection_.disconnect(); }

void CameraManager::eventShoot() { MoveCameraWhenShoot(); }

void CameraManager::MoveCameraWhenShoot() {
    if (_isCameraMoving) return;
    _isCameraMoving = true;
    Transform& ball = Shoot::share->transform();
    if (auto look = lookAtOf(_cameraMain)) look->target = &ball;
    // The position is read once, so the end point stays fixed while the look target follows the
    // ball. x and z are scaled towards the origin: with the default values, a ball at (5, 0, -20)
    // sends the camera to (4, 5, -16).
    const Vector3 p = ball.position();
    Tween::kill(_tweenCamera);
    _tweenCamera = Tween::move(_cameraMain->transform(), Vector3{p.x * testXZ, testY, p.z * testXZ}, 3.0f)
                       .setEase(Ease::Linear)
                       .setTarget(*_cameraMain)
                       .onComplete([self = Ref<CameraManager>(this)] {
                           if (self) self->cameraFinishMoving();
                       });
    _currentFOV = static_cast<float>(_FOVportrait);
}

// The order matters: the tween is killed and the look target cleared before placeCameras, so
// neither the old move nor the old target competes with the new placement. EventReset comes last,
// so its handlers find the cameras in place. It is raised even when this object is inactive and
// placement is skipped.
void CameraManager::reset() {
    Tween::kill(_tweenCamera);
    _tweenCamera = {};
    if (auto look = lookAtOf(_cameraMain)) look->target = nullptr;
    _isCameraMoving = false;
    updateCameraFOV();
    if (gameObject().activeInHierarchy()) placeCameras();
    EventReset();
}

// Works from the heading that leads from the ball to the origin. A ball at (-10, 0, -10) gives a =
// 45 degrees, and the default distance of -5 puts the camera at about (-13.5, 1.7, -13.5), behind
// the ball and turned towards the origin.
void CameraManager::placeCameras() {
    const Vector3 b = Shoot::share->transform().position();
    const Vector3 d = (-b).normalized();
    // x comes before z because the yaw is measured from the z axis: a heading straight along +z
    // gives 0.
    const float a = std::atan2(d.x, d.z) * kRad2Deg;
    const float s = std::sin(a * kDeg2Rad), c = std::cos(a * kDeg2Rad);
    Transform& main = _cameraMain->transform();
    // cameraMainDistanceToBall is signed along the heading, so it must stay negative to keep the
    // camera behind the ball.
    main.setPosition({b.x + cameraMainDistanceToBall * s, cameraMainY, b.z + cameraMainDistanceToBall * c});
    main.setEulerAngles({6, a, 0});
    if (GameObject* back = _cameraBack.get()) {
        // Sits 10 units past the origin on the same heading, so the ball and the two cameras line
        // up when seen from above. For a ball at (0, 0, -20) that is z = 10.
        back->transform().setPosition({10 * s, yBackCamera, 10 * c});
        back->transform().lookAt(Shoot::share->transform().position());
    }
}

void CameraManager::updateCameraFOV() {
    // A square screen counts as landscape, since the comparison is strict.
    isPortrait = Screen::width() < Screen::height();
    const float fov = static_cast<float>(isPortrait ? _FOVportrait : _FOVlandscape);
    for (auto& cam : _camerasMain) {
        Camera* c = cam.get();
        // Empty list entries are skipped, as are orthographic cameras, whose picture does not
        // depend on a field of view.
        if (!c || c->orthographic) continue;
        c->fieldOfView = fov;
    }
    _currentFOV = fov;
}

void CameraManager::turnOn() {
    if (GameObject* m = _cameraMain.get()) m->setActive(true);
    if (GameObject* b = _cameraBack.get()) b->setActive(false);
}

void CameraManager::turnOff() {
    if (GameObject* m = _cameraMain.get()) m->setActive(false);
    if (GameObject* b = _cameraBack.get()) b->setActive(false);
}

void CameraManager::introMovement(std::function<void()> callback, Ref<Transform> target) {
    EventBeginIntroMovement();
    const Vector3 p0{0, 1.5f, -60};
    const Vector3 p2 = target->position();
    // The midpoint is raised to a height of 6 to arch the path. For a target at (0, 2, -20), p1 is
    // (0, 6, -40) and the control point (0, 10.25, -40); half way the height is 0.25 * 1.5 + 0.5 *
    // 10.25 + 0.25 * 2 = 6.
    Vector3 p1 = (p0 + p2) * 0.5f;
    p1.y = 6;
    // The Bezier control point that makes the curve pass through p1 half way.
    const Vector3 control = p1 * 2.0f - (p0 + p2) * 0.5f;
    Transform& cam = _cameraMain->transform();
    // The angles are zeroed before fromRot is read, so the turn doesn't start from whatever
    // rotation the last turn left.
    cam.setLocalEulerAngles(Vector3::zero());
    cam.setPosition(p0);
    const Quaternion fromRot = cam.rotation();
    // Position and rotation of the target are copied here, so moving it during the flight does not
    // change the path.
    const Quaternion toRot = target->rotation();
    Ref<Transform> camRef = &cam;
    Tween::kill(_tweenCamera);
    _tweenCamera = Tween::value(*_cameraMain, 0.0f, 1.0f, 6.0f,
                                [camRef, p0, control, p2, fromRot, toRot](float t) {
                                    if (Transform* c = camRef.get()) {
                                        c->setPosition(geometry::bezierQuadratic(p0, control, p2, t));
                                        c->setRotation(Quaternion::slerp(fromRot, toRot, t));
                                    }
                                })
                       .setEase(Ease::InOutQuad)
                       .onComplete([callback] {
                           // The callback runs before EventEndIntroMovement is raised, so its
                           // changes are already in place for that event's handlers. An empty
                           // callback is allowed, and the registered op below relies on that.
                           if (callback) callback();
                           EventEndIntroMovement();
                       });
}

DD_REGISTER(CameraManager) {
    t.staticField("share", &CameraManager::share, true);
    t.event("EventReset", &CameraManager::EventReset);
    t.event("EventBeginIntroMovement", &CameraManager::EventBeginIntroMovement);
    t.event("EventEndIntroMovement", &CameraManager::EventEndIntroMovement);
    // The callback is for code; a script or binding plays the intro towards a target.
    t.opFn("introMovement", +[](CameraManager& c, Ref<Transform> target) { c.introMovement({}, target); });
    // Exposes whether the tween is alive rather than the handle itself, and has no setter.
    t.property("_tweenCamera", [](CameraManager& c) { return c._tweenCamera.isAlive(); }, nullptr);
    t.field("_cameraMain", &CameraManager::_cameraMain);
    t.field("_cameraBack", &CameraManager::_cameraBack);
    t.field("_camerasMain", &CameraManager::_camerasMain);
    t.field("_FOVportrait", &CameraManager::_FOVportrait);
    t.field("_FOVlandscape", &CameraManager::_FOVlandscape);
    t.field("isPortrait", &CameraManager::isPortrait);
    t.field("_colliderFullScreen", &CameraManager::_colliderFullScreen);
    t.field("yBackCamera", &CameraManager::yBackCamera);
    t.field("cameraMainDistanceToBall", &CameraManager::cameraMainDistanceToBall);
    t.field("cameraMainY", &CameraManager::cameraMainY);
    t.field("_isCameraMoving", &CameraManager::_isCameraMoving, false);
    t.field("testXZ", &CameraManager::testXZ);
    t.field("testY", &CameraManager::testY);
    t.field("_currentFOV", &CameraManager::_currentFOV, false);
    t.field("_cameraMainComponent", &CameraManager::_cameraMainComponent, false);
    t.op("MoveCameraWhenShoot", &CameraManager::MoveCameraWhenShoot);
    t.op("reset", &CameraManager::reset);
    t.op("updateCameraFOV", &CameraManager::updateCameraFOV);
    t.op("turnOn", &CameraManager::turnOn);
    t.op("turnOff", &CameraManager::turnOff);
    t.op("cameraFinishMoving", &CameraManager::cameraFinishMoving);
    t.op("eventShoot", &CameraManager::eventShoot);
}

}  // namespace dd
