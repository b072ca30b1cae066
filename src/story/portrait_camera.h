// PortraitCamera: the live portrait beside the health bar — a camera that keeps the player's
// face in view from just in front of the head, whichever character is playing (and in
// whatever skin). Put it on a camera shown in the interface through a CameraViewport.
// Depends on dd_core, dd_render.
#pragma once
#include "platform/render/camera.h"

namespace dd {

class PortraitCamera : public Behaviour {
    DD_OBJECT(PortraitCamera, Behaviour)
public:
    /// Metres in front of the face.
    float distance = 0.9f;
    /// Metres above the head point the camera looks from.
    float height = 0.06f;
    /// The followed character; found by the tag "Player" when empty or switched off.
    Ref<Transform> player;

    void LateUpdate() override;

private:
    Ref<Transform> head_;
};

}  // namespace dd
