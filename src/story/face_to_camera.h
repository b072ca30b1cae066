// FaceToCamera: a billboard for labels in the world (health bars, lock buttons, names): once
// the mission hub is live it takes the hub's camera and turns every frame to look the way that
// camera looks. Depends on dd_core, dd_render, the mission hub seam.
#pragma once
#include "platform/render/camera.h"

namespace dd {

class FaceToCamera : public Behaviour {
    DD_OBJECT(FaceToCamera, Behaviour)
public:
    Ref<Camera> m_Camera;

    void Start() override;
    void Update() override;

private:
    Co waitForHub();
};

}  // namespace dd
