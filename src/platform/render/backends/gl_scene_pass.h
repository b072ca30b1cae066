// The 3D pass of one camera: its opaque draws merged into instanced batches (nearest first),
// the sky behind them for "Skybox" cameras, the blended draws back to front, the trails and
// particles, and the camera's colour grading when it has one (drawn into a target of its own,
// then over the frame). Private to the window back end; depends on libepoxy.
#pragma once
#include <string>

#include "platform/render/backends/gl_mesh_batches.h"
#include "platform/render/backends/gl_sky_pass.h"

namespace dd::gl {

/// Where the cameras of a frame draw and what the frame's earlier steps left for them.
struct SceneTarget {
    const Target* target = nullptr;  // the 3D pass's frame
    float toTarget = 1;              // screen pixels to the target's pixels
    bool masked = false;             // the stencil holds the interface's opaque panels
    bool shadows = false;            // the shadow map was drawn
    GLuint shadowMap = 0;
};

class ScenePass {
public:
    ScenePass(Shared& shared, GpuCache& cache, MeshBatcher& batcher, SkyPass& sky)
        : shared_(shared), cache_(cache), batcher_(batcher), sky_(sky) {}
    /// The effect and grading programs and the effects' buffers; false with the driver's message in err.
    bool init(std::string& err);
    void release();
    void drawCamera(const FrameData& frame, const CameraView& v, const SceneTarget& out);

private:
    /// The uniforms of a camera's pass; each variant takes them when first used in it.
    void setLighting(const FrameData& frame, const CameraView& v, const Matrix4x4& viewProj, const SceneTarget& out);
    void drawEffects(const CameraView& v, const Matrix4x4& viewProj);

    Shared& shared_;
    GpuCache& cache_;
    MeshBatcher& batcher_;
    SkyPass& sky_;
    GLuint effectProg_ = 0, postProg_ = 0;
    GLuint effectVao_ = 0, effectVbo_ = 0, effectEbo_ = 0;
    Target post_;
    BatchList list_;
};

}  // namespace dd::gl
