// The sun's shadow map: a depth map of the opaque casters from the light. Casters that stood
// still since the last frame (a stadium's crowd, a town's houses and trees) are drawn once
// into a depth map of their own and copied in while they and the light's box stay the same;
// only what moves is drawn every frame. Private to the window back end; depends on libepoxy.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/render/backends/gl_mesh_batches.h"

namespace dd::gl {

class ShadowMapPass {
public:
    ShadowMapPass(Shared& shared, MeshBatcher& batcher) : shared_(shared), batcher_(batcher) {}
    /// Draws the frame's shadow map; false when the device has no shadow target (the frame
    /// is then drawn without shadows).
    bool draw(const FrameData& frame);
    /// The depth texture the lit variants compare against.
    GLuint texture() const { return shadowTex_; }
    /// How many times the still casters were drawn again (for the step times).
    long redraws() const { return redraws_; }
    void release();

private:
    void makeTargets(int resolution);
    static std::uint64_t casterHash(const FrameData& frame, const MeshDraw& d);

    Shared& shared_;
    MeshBatcher& batcher_;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint staticFbo_ = 0, staticDepth_ = 0;  // the still casters' depth
    bool staticOk_ = false;
    std::uint64_t staticKey_ = 0;  // what it holds: the light's box and the casters
    std::unordered_map<std::uint64_t, std::uint64_t> casterHash_;  // per caster: how it stood last frame
    long redraws_ = 0;
    int res_ = 0;
    BatchList list_;
};

}  // namespace dd::gl
