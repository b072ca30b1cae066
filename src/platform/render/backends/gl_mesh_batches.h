// Mesh draws merged into instanced calls: same mesh, submesh, texture and shader make one
// call whatever the colours, positions or skins. Each batch is drawn with a variant of the
// mesh shader compiled for just what it needs (gl_shaders.h), taking the uniforms of the pass
// it is drawn in (a camera, the shadow map). Also holds the frame's skinning matrices. Used
// by the shadow and scene passes; private to the window back end; depends on libepoxy.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/backends/gl_gpu_cache.h"
#include "platform/render/render_frame.h"

namespace dd::gl {

/// One instance as the mesh shader reads it (attributes 6..12).
struct GpuInstance {
    float model[16];
    float tint[4];
    float paint[4];
    float params[4];  // first bone or -1, glossiness, highlight strength, receives shadows
};

/// What must be equal for draws to share one instanced call.
struct BatchKey {
    const GpuMesh* mesh;
    int submesh;
    GLuint texture;
    int lit, cutout, mirrored, offset, additive;
    float st[4];
    float specular, gloss, metallic;
    int skinned;
    int receive;  // reads the shadow map (draws that receive none skip it per pixel)
    bool operator<(const BatchKey& o) const {
        return std::tie(mesh, submesh, texture, lit, cutout, mirrored, offset, additive, st[0], st[1], st[2], st[3], specular,
                        gloss, metallic, skinned, receive) < std::tie(o.mesh, o.submesh, o.texture, o.lit, o.cutout, o.mirrored,
                                                                      o.offset, o.additive, o.st[0], o.st[1], o.st[2], o.st[3],
                                                                      o.specular, o.gloss, o.metallic, o.skinned, o.receive);
    }
};

struct Batch {
    BatchKey key;
    std::size_t first = 0;  // in the frame's instance buffer
    std::vector<GpuInstance> items;
};

/// The uniforms every mesh variant of one pass (a camera, the shadow map) shares.
struct PassUniforms {
    Matrix4x4 viewProj, view, shadowVP;
    Vector3 camPos, lightDir;
    Color lightColor, ambientSky, ambientGround, fogColor;
    float fogParams[4] = {0, 0, 0, 0};
    float shadowStrength = 0, normalOffset = 0;
    int fogMode = 0;       // 0 none, 1 linear, 2 exponential, 3 squared
    bool shadows = false;  // lit batches read the shadow map
};

/// A batch list and the index that merges equal draws into one batch.
struct BatchList {
    std::vector<Batch> batches;
    std::map<BatchKey, std::size_t> merge;
    void clear() {
        batches.clear();
        merge.clear();
    }
};

class MeshBatcher {
public:
    MeshBatcher(Shared& shared, GpuCache& cache) : shared_(shared), cache_(cache) {}
    /// Builds the fullest variants at once (a driver that cannot build them says so now) and
    /// the instance and skinning buffers; false with the driver's message in err.
    bool init(std::string& err);
    void release();

    /// The frame's skinning matrices into the bone texture (three rows a matrix).
    void uploadBones(const FrameData& frame);
    GLuint bonesTexture() const { return bonesTex_; }

    /// Starts a pass: its uniforms go to each variant when first used in it.
    void beginPass(const PassUniforms& pass);
    const PassUniforms& pass() const { return pass_; }
    /// Another program was made current outside the batches.
    void forgetProgram() { curProg_ = 0; }

    /// Appends the instances of one draw to the list; merged: joins an equal batch seen
    /// before, else only a matching neighbour (blended draws keep their order).
    void collect(const FrameData& frame, const MeshDraw& d, BatchList& list, bool merged);
    /// Uploads every batch's instances into one buffer and records where each starts.
    void upload(BatchList& list);
    /// One instanced call; colour false: the shadow map's depth-only variant.
    void draw(const Batch& b, bool colour);

private:
    struct MeshUniforms {
        GLint viewProj, view, st, bones, shadowVP, shadowNormalOffset, tex, shadowMap, specular, power, powerNorm, metallic,
            shadowStrength, lightDir, lightColor, ambientSky, ambientGround, fogParams, fogColor, camPos;
        void find(GLuint p);
    };
    struct MeshVariant {
        GLuint prog = 0;
        MeshUniforms u{};
        std::uint64_t stamp = 0;  // the pass whose uniforms it holds
    };
    /// The mesh program of these bits, built on first use; null (logged once) when it fails.
    MeshVariant* variant(int bits, std::string* error = nullptr);
    /// Makes the variant current with the pass's uniforms.
    MeshVariant* useVariant(int bits);

    Shared& shared_;
    GpuCache& cache_;
    std::unordered_map<int, MeshVariant> variants_;
    PassUniforms pass_;
    std::uint64_t passStamp_ = 0;
    GLuint curProg_ = 0;
    GLuint bonesBuf_ = 0, bonesTex_ = 0, instanceVbo_ = 0;
    std::vector<float> bonesData_;
    std::vector<GpuInstance> instData_;
};

}  // namespace dd::gl
