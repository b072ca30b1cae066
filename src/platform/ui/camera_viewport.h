// CameraViewport: shows a camera inside an interface element — every frame, after the
// layout, the camera's viewport is set to the element's rectangle on screen; the camera
// draws only while the element is shown (a minimap in a corner, a full-screen map). The
// camera draws under every interface element, so the element itself stays see-through
// (a frame around it, icons on top). Depends on dd_render (Camera, Screen), ui layout.
#pragma once
#include "platform/render/camera.h"

namespace dd {

class CameraViewport : public Behaviour {
    DD_OBJECT(CameraViewport, Behaviour)
public:
    Ref<Camera> targetCamera;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    /// Sets the camera's viewport to this element's screen rectangle now.
    void fit();
};

}  // namespace dd
