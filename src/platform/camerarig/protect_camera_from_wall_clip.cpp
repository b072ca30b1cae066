#include "platform/camerarig/protect_camera_from_wall_clip.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace dd {

void ProtectCameraFromWallClip::Start() {
    Ref<Camera> cam = getComponentInChildren<Camera>(true);
    if (!cam || !cam->transform().parent()) return;
    found_ = true;
    cam_ = Ref<Transform>(cam->transform());
    pivot_ = Ref<Transform>(cam->transform().parent());
    restLocal_ = written_ = cam_->localPosition();
    originalDist_ = currentDist_ = restLocal_.magnitude();
}

void ProtectCameraFromWallClip::OnDisable() {
    // Handing the camera back at its authored place keeps rig code from seeing a stale pull-in.
    if (cam_ && originalDist_ > 0) cam_->setLocalPosition(restLocal_);
    written_ = restLocal_;
    currentDist_ = originalDist_;
    velocity_ = 0;
    protecting_ = false;
}

void ProtectCameraFromWallClip::LateUpdate() {
    if (!found_ || !cam_ || !pivot_) return;
    // Moved by someone else since the last frame (the rig's offset): that is the place to keep.
    const Vector3 now = cam_->localPosition();
    if ((now - written_).sqrMagnitude() > 1e-10f) {
        restLocal_ = now;
        originalDist_ = now.magnitude();
        // Pulled in, it stays pulled in; otherwise the camera stands where it was put.
        currentDist_ = protecting_ ? std::min(currentDist_, originalDist_) : originalDist_;
    }
    if (originalDist_ <= 1e-4f) return;
    const Vector3 localDir = restLocal_ / originalDist_;
    const Vector3 dir = pivot_->transformDirection(localDir).normalized();
    Vector3 origin = pivot_->position();
    float travelled = 0;
    float target = originalDist_;
    protecting_ = false;
    // A few casts step past objects that must not push the camera (the player itself).
    for (int i = 0; i < 4 && travelled < originalDist_; ++i) {
        RaycastHit hit;
        if (!Physics::sphereCast(origin, sphereCastRadius, dir, hit, originalDist_ - travelled, layerMask,
                                 QueryTriggerInteraction::Ignore))
            break;
        const bool ignored = hit.transform && hit.transform->compareTag(dontClipTag);
        if (!ignored) {
            target = travelled + hit.distance;
            protecting_ = true;
            break;
        }
        const float step = hit.distance + 0.01f;
        travelled += step;
        origin += dir * step;
    }
    const float dt = Time::deltaTime();
    currentDist_ = mathf::smoothDamp(currentDist_, target, velocity_, currentDist_ > target ? clipMoveTime : returnTime,
                                     mathf::Infinity, dt);
    currentDist_ = mathf::clamp(currentDist_, std::min(closestDistance, originalDist_), originalDist_);
    written_ = localDir * currentDist_;
    cam_->setLocalPosition(written_);
}

DD_REGISTER(ProtectCameraFromWallClip) {
    t.field("clipMoveTime", &ProtectCameraFromWallClip::clipMoveTime);
    t.field("returnTime", &ProtectCameraFromWallClip::returnTime);
    t.field("sphereCastRadius", &ProtectCameraFromWallClip::sphereCastRadius);
    t.field("closestDistance", &ProtectCameraFromWallClip::closestDistance);
    t.field("dontClipTag", &ProtectCameraFromWallClip::dontClipTag);
    t.field("layerMask", &ProtectCameraFromWallClip::layerMask);
    t.property("protecting", &ProtectCameraFromWallClip::protecting, nullptr);
}

}  // namespace dd
