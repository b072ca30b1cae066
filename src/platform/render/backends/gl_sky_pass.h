// The sky behind a "Skybox" camera's opaque draws (only where nothing was drawn): a gradient
// with the sun's glow and drifting clouds from a tileable noise texture. Private to the window
// back end; depends on libepoxy.
#pragma once
#include <string>

#include "platform/render/backends/gl_common.h"
#include "platform/render/render_frame.h"

namespace dd::gl {

class SkyPass {
public:
    explicit SkyPass(Shared& shared) : shared_(shared) {}
    /// The sky program and the cloud texture; false with the driver's message in err.
    bool init(std::string& err);
    void release();
    /// Draws the sky of this view at the far depth, behind what the view already holds.
    void draw(const FrameData& frame, const CameraView& v, const Matrix4x4& viewProj);

private:
    Shared& shared_;
    GLuint prog_ = 0, cloud_ = 0;
};

}  // namespace dd::gl
