#include "characters/free_look_cam.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/event_system.h"

namespace dd {

DD_REGISTER(TargetFollower) {
    t.field("m_Target", &TargetFollower::m_Target);
    t.field("m_AutoTargetPlayer", &TargetFollower::m_AutoTargetPlayer);
    t.field("m_UpdateType", &TargetFollower::m_UpdateType);
    t.op("ManualUpdate", &TargetFollower::ManualUpdate);
    t.op("FindAndTargetPlayer", &TargetFollower::FindAndTargetPlayer);
    t.op("SetTarget", &TargetFollower::SetTarget);
}

DD_REGISTER(FreeLookCam) {
    t.field("m_Cam", &FreeLookCam::m_Cam, false);
    t.field("m_Pivot", &FreeLookCam::m_Pivot, false);
    t.field("m_MoveSpeed", &FreeLookCam::m_MoveSpeed);
    t.field("m_TurnSpeed", &FreeLookCam::m_TurnSpeed);
    t.field("m_TurnSmoothing", &FreeLookCam::m_TurnSmoothing);
    t.field("m_TiltMax", &FreeLookCam::m_TiltMax);
    t.field("m_TiltMin", &FreeLookCam::m_TiltMin);
    t.field("m_LockCursor", &FreeLookCam::m_LockCursor);
    t.field("m_VerticalAutoReturn", &FreeLookCam::m_VerticalAutoReturn);
    t.field("m_LookAngle", &FreeLookCam::m_LookAngle);
    t.field("m_TiltAngle", &FreeLookCam::m_TiltAngle);
    t.property("k_LookDistance", [](FreeLookCam&) { return FreeLookCam::k_LookDistance; }, nullptr);
    t.field("m_PivotEulers", &FreeLookCam::m_PivotEulers, false);
    t.field("m_PivotTargetRot", &FreeLookCam::m_PivotTargetRot, false);
    t.field("m_TransformTargetRot", &FreeLookCam::m_TransformTargetRot, false);
    t.field("x", &FreeLookCam::x, false);
    t.field("y", &FreeLookCam::y, false);
    t.field("Mobile", &FreeLookCam::Mobile, false);
    t.field("Archery", &FreeLookCam::Archery);
    t.field("PlayerLock", &FreeLookCam::PlayerLock);
    t.field("PlayerLockSpeed", &FreeLookCam::PlayerLockSpeed);
    t.field("focus", &FreeLookCam::focus);
    t.field("focusTarget", &FreeLookCam::focusTarget);
    t.field("xRotationAngle", &FreeLookCam::xRotationAngle);
    t.field("PlayerOffset", &FreeLookCam::PlayerOffset);
    t.field("Distance", &FreeLookCam::Distance);
    t.field("Height", &FreeLookCam::Height);
    t.field("Side", &FreeLookCam::Side);
    t.op("HandleRotationMovement", &FreeLookCam::HandleRotationMovement);
    t.op("FollowTarget", &FreeLookCam::FollowTarget);
}

// ---- target following --------------------------------------------------------------

void TargetFollower::Start() {
    if (m_AutoTargetPlayer) FindAndTargetPlayer();
}

// When no object carries the tag, the previous target stays in place.
void TargetFollower::FindAndTargetPlayer() {
    if (GameObject* p = GameObject::findWithTag("Player")) SetTarget(Ref<Transform>(p->transform()));
}

void TargetFollower::followStep(float dt) {
    // A target that is gone or inactive is looked up again before the step, so a replaced player
    // is picked up. While m_AutoTargetPlayer is on, this also replaces a target given through
    // SetTarget once it goes inactive.
    if (m_AutoTargetPlayer && (!m_Target || !m_Target->gameObject().activeInHierarchy())) FindAndTargetPlayer();
    FollowTarget(dt);
}

void TargetFollower::FixedUpdate() {
    if (m_UpdateType == UpdateType::FixedUpdate) followStep(Time::deltaTime());
}

void TargetFollower::LateUpdate() {
    if (m_UpdateType == UpdateType::LateUpdate) followStep(Time::deltaTime());
}

// Does nothing unless the rig is set to ManualUpdate, so a call on another kind of rig cannot add
// a second step to the frame.
void TargetFollower::ManualUpdate() {
    if (m_UpdateType == UpdateType::ManualUpdate) followStep(Time::deltaTime());
}

// ---- the rig ---------------------------------------------------------------------

void FreeLookCam::Awake() {
    // The camera's direct parent is taken as the pivot, so the hierarchy has to keep the camera
    // immediately below it.
    if (Ref<Camera> cam = getComponentInChildren<Camera>(true)) {
        m_Cam = Ref<Transform>(cam->transform());
        m_Pivot = Ref<Transform>(cam->transform().parent());
    }
    // The game has no mouse-cursor service: the pointer stays as the platform shows it.
    m_PivotEulers = m_Pivot ? m_Pivot->rotation().eulerAngles() : Vector3::zero();
    m_PivotTargetRot = m_Pivot ? m_Pivot->localRotation() : Quaternion::identity();
    m_TransformTargetRot = transform().localRotation();
    // The touch controls are the phone's; the phone profile stands for the phone.
    Mobile = Input::phoneProfile();
}

void FreeLookCam::Update() {
    HandleRotationMovement();
}

namespace {
// Keeps only the turn about the vertical axis. For a pitch of 30 and a yaw of 90 degrees, y and w
// share the factor cos 15, which normalizing removes, leaving a yaw of 90.
Quaternion headingOf(Quaternion q) {
    q.x = 0;
    q.z = 0;
    return q.normalized();
}
}  // namespace

void FreeLookCam::releaseLook() {
    x = 0;
    y = 0;
    lookFinger_ = -1;
}

void FreeLookCam::HandleRotationMovement() {
    // Paused, the drag lets go: a finger lifted meanwhile is never seen ending, and going
    // again the camera waits for the finger to move rather than turning at a stale rate.
    if (Time::timeScale() < mathf::Epsilon) {
        releaseLook();
        return;
    }
    const float dt = Time::deltaTime();
    if (focus) m_LookAngle = transform().localEulerAngles().y;
    else m_LookAngle += x * m_TurnSpeed;
    m_TransformTargetRot = Quaternion::euler(xRotationAngle, m_LookAngle, 0);

    if (focus && focusTarget) {
        const Vector3 to = focusTarget->position() - transform().position();
        transform().setRotation(Quaternion::slerp(transform().rotation(), Quaternion::lookRotation(to), PlayerLockSpeed * dt));
        if (transform().childCount() > 0) transform().getChild(0).setLocalRotation(Quaternion::euler(xRotationAngle, 0, 0));
        if (PlayerLock && m_Target) m_Target->setRotation(headingOf(transform().rotation()));
        return;
    }
    if (PlayerLock && m_Target)
        m_Target->setRotation(
            Quaternion::slerp(m_Target->rotation(), headingOf(transform().rotation()) * PlayerOffset, dt * PlayerLockSpeed));

    if (!Mobile) {
        if (Input::getMouseButton(2)) {
            x = Input::getAxis("Mouse X");
            y = Input::getAxis("Mouse Y");
        } else {
            x = 0;
            y = 0;
        }
    } else if (Archery) {
        lookFinger_ = -1;  // the aiming pad turns it now; a drag must start again after
        x = VirtualInput::getAxis("TouchX") * dt * 5;
        y = VirtualInput::getAxis("TouchY") * dt * 5;
    } else {
        bool lookHeld = false;
        for (const Touch& t : Input::touches()) {
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // The dragging finger lets go wherever it lifts, a button included.
            if (t.fingerId == lookFinger_) {
                if (ended) {
                    releaseLook();
                    continue;
                }
                lookHeld = true;
            }
            if (EventSystem::isPointerOverUI(t.fingerId)) continue;
            if (ended) {
                x = 0;
                y = 0;
            } else if (t.phase == TouchPhase::Moved && t.position.x > Screen::width() / 2.5f) {
                x = t.deltaPosition.x * 0.1f;
                y = t.deltaPosition.y * 0.1f;
                lookFinger_ = t.fingerId;
                lookHeld = true;
            }
        }
        // No finger drags (it went without an end, or the rate came from the aiming pad).
        if (!lookHeld) releaseLook();
    }

    if (m_VerticalAutoReturn) {
        m_TiltAngle = y > 0 ? mathf::lerp(0, -m_TiltMin, y) : mathf::lerp(0, m_TiltMax, -y);
    } else {
        m_TiltAngle -= y * m_TurnSpeed;
        m_TiltAngle = mathf::clamp(m_TiltAngle, -m_TiltMin, m_TiltMax);
    }
    m_PivotTargetRot = Quaternion::euler(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z);

    if (m_TurnSmoothing > 0) {
        if (m_Pivot) m_Pivot->setLocalRotation(Quaternion::slerp(m_Pivot->localRotation(), m_PivotTargetRot, m_TurnSmoothing * dt));
        transform().setLocalRotation(Quaternion::slerp(transform().localRotation(), m_TransformTargetRot, m_TurnSmoothing * dt));
    } else {
        if (m_Pivot) m_Pivot->setLocalRotation(m_PivotTargetRot);
        transform().setLocalRotation(m_TransformTargetRot);
    }
}

float FreeLookCam::screenShape() const {
    // The offsets are authored for a landscape screen; a narrower one (portrait, or a tablet's
    // squarer one) sees less to the sides.
    Ref<Camera> c = m_Cam ? m_Cam->getComponent<Camera>() : Ref<Camera>();
    // An aspect of 16:9 gives 1.19 and is cut to 1; 9:16 gives 0.375. Without a camera the offsets
    // stay as authored.
    return c ? mathf::clamp(c->aspect() / 1.5f, 0.35f, 1.0f) : 1.0f;
}

float FreeLookCam::screenSide() const {
    // The same metres to the side would push the player out of a narrow picture.
    return Side * screenShape();
}

// With Distance 4 and a 9:16 screen this gives 4 * (1 + 0.5 * 0.625) = 5.25.
float FreeLookCam::screenDistance() const {
    // A little further back on a narrow screen, so the player does not fill its width.
    return Distance * (1.0f + 0.5f * (1.0f - screenShape()));
}

Quaternion FreeLookCam::cameraTurn() const {
    // Locked on with the camera beside and above the player, it turns in to look at the guard's
    // chest: the guard stands in the middle of the picture, the player low to one side of it.
    if (!focus || !focusTarget || !m_Pivot || !m_Cam) return Quaternion::identity();
    const Vector3 chest = focusTarget->position() + Vector3::up() * kLockAimHeight;
    // Both points are in the pivot's space, so the difference is the direction from the camera to
    // the chest.
    const Vector3 to = m_Pivot->inverseTransformPoint(chest) - m_Cam->localPosition();
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    // A chest straight above or below the camera has no usable heading.
    if (flat < 1e-2f) return Quaternion::identity();
    // Pitch is negated because a positive one looks down: a chest 1 up and 1 ahead gives -45.
    return Quaternion::euler(-std::atan2(to.y, flat) * mathf::Rad2Deg, std::atan2(to.x, to.z) * mathf::Rad2Deg, 0);
}

void FreeLookCam::FollowTarget(float deltaTime) {
    if (!m_Target) return;
    transform().setPosition(Vector3::lerp(transform().position(), m_Target->position(), deltaTime * m_MoveSpeed));
    if (m_Cam) {
        // The offset is in pivot space: negative z is behind it, and a positive Height lowers the
        // camera.
        m_Cam->setLocalPosition(
            Vector3::lerp(m_Cam->localPosition(), Vector3(screenSide(), -Height, -screenDistance()), deltaTime * m_MoveSpeed));
        // Also brings the camera back in line after anything turned it (the take-down close-up).
        m_Cam->setLocalRotation(Quaternion::slerp(m_Cam->localRotation(), cameraTurn(), deltaTime * m_MoveSpeed));
    }
}

}  // namespace dd
