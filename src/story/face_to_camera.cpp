/*
 * Keeps an object turned parallel to the camera's view. Start launches a wait for the hub, which
 * then supplies the camera; until m_Camera is set, Update leaves the rotation alone.
 */
#include "story/face_to_camera.h"

#include "platform/core/type_builder.h"
#include "platform/render/post_effect.h"
#include "story/mission_hub.h"

namespace dd {

DD_REGISTER(FaceToCamera) { t.field("m_Camera", &FaceToCamera::m_Camera); }

void FaceToCamera::Start() { StartCoroutine(waitForHub()); }

Co FaceToCamera::waitForHub() {
    while (!MissionHub::live()) co_await NextFrame{};
    // The hub's camera is the one that carries its post effect.
    if (Ref<PostEffect> fx = MissionHub::live()->cameraEffect()) m_Camera = fx->getComponent<Camera>();
}

void FaceToCamera::Update() {
    if (!m_Camera) return;
    const Transform& cam = m_Camera->transform();
    // Copies the camera's direction instead of aiming at its position, so labels near the screen
    // edge are not skewed.
    transform().setRotation(Quaternion::lookRotation(cam.forward(), cam.up()));
}

}  // namespace dd
