/*
 * Gathers mesh draws into batches that can each go out as one instanced call, and issues those
 * calls. collect files each instance under its BatchKey, upload lays all instances end to end in
 * one buffer, and draw picks the shader variant from the key and the current pass. uploadBones
 * fills the bone buffer, and beginPass must come before the pass's first draw. Since every upload
 * replaces the shared instance buffer, a list has to be drawn before the next one is uploaded.
 */
#include "platform/render/backends/gl_mesh_batches.h"

#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/backends/gl_shaders.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace dd::gl {
namespace {

// What a mesh shader variant is compiled with (see gl_shaders.h); fog takes two bits.
enum MeshVariantBits : int {
    kSkinned = 1,
    kLit = 2,
    kTextured = 4,
    kCutout = 8,
    kSpecular = 16,
    kShadows = 32,
    // The fog mode, 0 to 3, sits in bits 6 and 7, so mode 2 adds 128 and the next flag can start
    // no lower than 256.
    kFogShift = 6,
    kShadowPass = 256,
};

}  // namespace

// A uniform the variant's defines compile away gets location -1, which GL ignores when it is set.
// That is why useVariant can send the whole pass without asking which uniforms exist.
void MeshBatcher::MeshUniforms::find(GLuint p) {
    auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
    viewProj = u("uViewProj");
    view = u("uView");
    st = u("uST");
    bones = u("uBones");
    shadowVP = u("uShadowVP");
    shadowNormalOffset = u("uShadowNormalOffset");
    tex = u("uTex");
    shadowMap = u("uShadowMap");
    specular = u("uSpecular");
    power = u("uPower");
    powerNorm = u("uPowerNorm");
    metallic = u("uMetallic");
    shadowStrength = u("uShadowStrength");
    lightDir = u("uLightDir");
    lightColor = u("uLightColor");
    ambientSky = u("uAmbientSky");
    ambientGround = u("uAmbientGround");
    fogParams = u("uFogParams");
    fogColor = u("uFogColor");
    camPos = u("uCamPos");
}

bool MeshBatcher::init(std::string& err) {
    // Fog mode 1 stands in for the other modes here; the remaining combinations are compiled by
    // variant when a batch first asks for them.
    if (!variant(kSkinned | kLit | kTextured | kCutout | kSpecular | kShadows | (1 << kFogShift), &err) ||
        !variant(kShadowPass | kCutout, &err))
        return false;
    // Skinning matrices: a buffer texture of three rows per matrix.
    glGenBuffers(1, &bonesBuf_);
    glBindBuffer(GL_TEXTURE_BUFFER, bonesBuf_);
    // The small store only gives the texture a buffer to refer to. uploadBones later replaces the
    // store, and the texture follows because it is tied to the buffer object.
    glBufferData(GL_TEXTURE_BUFFER, 16 * sizeof(float), nullptr, GL_STREAM_DRAW);
    glGenTextures(1, &bonesTex_);
    glBindTexture(GL_TEXTURE_BUFFER, bonesTex_);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, bonesBuf_);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glGenBuffers(1, &instanceVbo_);
    return true;
}

// GL ignores a zero buffer name and the other names are checked, so this also works after an init
// that stopped early. The context must still be current.
void MeshBatcher::release() {
    if (bonesTex_) glDeleteTextures(1, &bonesTex_);
    GLuint bufs[] = {instanceVbo_, bonesBuf_};
    glDeleteBuffers(2, bufs);
    for (auto& [bits, v] : variants_)
        if (v.prog) glDeleteProgram(v.prog);
    variants_.clear();
    bonesTex_ = bonesBuf_ = instanceVbo_ = 0;
}

void MeshBatcher::uploadBones(const FrameData& frame) {
    bonesData_.clear();
    bonesData_.reserve(frame.bones.size() * 12);
    // Matrices are stored by column, so element (r, c) is m[c * 4 + r]. The fourth row is dropped:
    // matrix 5 fills texels 15 to 17, one row in each.
    for (const Matrix4x4& m : frame.bones)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) bonesData_.push_back(m.m[c * 4 + r]);
    // A frame without bones still uploads one matrix of zeros, so the buffer is never empty.
    if (bonesData_.empty()) bonesData_.assign(12, 0);
    glBindBuffer(GL_TEXTURE_BUFFER, bonesBuf_);
    glBufferData(GL_TEXTURE_BUFFER, bonesData_.size() * sizeof(float), bonesData_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

// Raising the stamp makes the uniforms held by every variant out of date at once; useVariant
// resends them when it next meets each one. Clearing curProg_ forces a glUseProgram, as other code
// may have changed the program between passes.
void MeshBatcher::beginPass(const PassUniforms& pass) {
    pass_ = pass;
    ++passStamp_;
    curProg_ = 0;
}

void MeshBatcher::collect(const FrameData& frame, const MeshDraw& d, BatchList& list, bool merged) {
    // The key keeps a pointer to this cache entry, so the list must be drawn before the mesh can
    // be freed from the cache.
    GpuMesh& g = cache_.mesh(*d.mesh);
    // A submesh out of range or without indices adds nothing to the list.
    if (d.submesh < 0 || d.submesh >= static_cast<int>(g.submeshes.size()) || g.submeshes[d.submesh].second == 0) return;
    const Material& m = *d.material;
    Texture* tex = m.mainTexture().get();
    // A material without a texture takes the shared white one, which draw recognises and turns
    // into a variant without TEXTURED. The mirrored field stays 0 here because it depends on each
    // instance's matrix.
    BatchKey key{&g, d.submesh, tex ? cache_.textureId(*tex) : shared_.white, m.lit() ? 1 : 0, m.cutout() ? 1 : 0, 0,
                 static_cast<int>(std::lround(m.getFloat("_Offset", 0))), m.blendMode() == BlendMode::Additive ? 1 : 0,
                 {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y},
                 m.specularStrength(), m.glossiness(), mathf::clamp01(m.getFloat("_Metallic", 0)), d.bones >= 0 ? 1 : 0,
                 d.receiveShadows ? 1 : 0};
    const Color tint = m.tint();
    GpuInstance in{};
    std::memcpy(in.tint, &tint, sizeof in.tint);
    in.paint[0] = in.paint[1] = in.paint[2] = 1;
    in.params[0] = static_cast<float>(d.bones);
    in.params[3] = d.receiveShadows ? 1.0f : 0.0f;
    std::vector<Batch>& batches = list.batches;
    auto add = [&](const Matrix4x4& model, const Color* paint) {
        GpuInstance i = in;
        std::memcpy(i.model, model.m, sizeof i.model);
        if (paint) {
            i.paint[0] = paint->r;
            i.paint[1] = paint->g;
            i.paint[2] = paint->b;
        }
        BatchKey k = key;
        // A negative determinant means the transform mirrors: scale (-1, 1, 1) gives -1, while
        // (-1, -1, 1) gives 1 and keeps its winding. One draw can therefore split into two
        // batches. Skinned draws are not tested.
        k.mirrored = d.bones < 0 && model.determinant() < 0 ? 1 : 0;
        if (merged) {
            // The index stored is the one the new batch is about to get. Indices stay valid when
            // the vector grows, which pointers to batches would not.
            auto [it, fresh] = list.merge.emplace(k, batches.size());
            if (fresh) batches.push_back(Batch{k, 0, {}});
            batches[it->second].items.push_back(i);
        } else {
            // Neither key being less than the other means they are equal. Only the last batch is
            // compared, so draws A, B, A give three batches and keep their order.
            if (batches.empty() || batches.back().key < k || k < batches.back().key) batches.push_back(Batch{k, 0, {}});
            batches.back().items.push_back(i);
        }
    };
    if (d.instanceCount > 0) {
        for (int j = 0; j < d.instanceCount; ++j) {
            const MeshInstance& mi = frame.instances[static_cast<std::size_t>(d.firstInstance + j)];
            add(d.model * mi.model, &mi.color);
        }
    } else {
        add(d.model, nullptr);
    }
}

// Batches of 3, 2 and 4 instances start at 0, 3 and 5; draw needs these starts to find its data.
void MeshBatcher::upload(BatchList& list) {
    instData_.clear();
    for (Batch& b : list.batches) {
        b.first = instData_.size();
        instData_.insert(instData_.end(), b.items.begin(), b.items.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, instData_.size() * sizeof(GpuInstance), instData_.data(), GL_STREAM_DRAW);
}

void MeshBatcher::draw(const Batch& b, bool colour) {
    const BatchKey& k = b.key;
    const auto [first, count] = k.mesh->submeshes[k.submesh];
    // The shadow pass keeps only skinning and cutout. In colour, a lit, textured batch with linear
    // fog and nothing else gets 2 + 4 + 64 = 70.
    int bits = (k.skinned ? kSkinned : 0) | (k.cutout ? kCutout : 0);
    if (!colour) {
        bits |= kShadowPass;
    } else {
        if (k.texture != shared_.white) bits |= kTextured;
        if (k.lit) bits |= kLit | (k.specular > 0 ? kSpecular : 0) | (pass_.shadows && k.receive ? kShadows : 0);
        bits |= pass_.fogMode << kFogShift;
    }
    MeshVariant* var = useVariant(bits);
    if (!var) return;
    const MeshUniforms& u = var->u;
    glBindVertexArray(k.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei s = sizeof(GpuInstance);
    // The call below has no base instance, so the attribute pointers are moved to the batch's
    // start instead. An instance is 28 floats, 112 bytes: with first = 3 the base is 336 and the
    // tint, attribute 10, lies at 336 + 64 = 400.
    const std::size_t base = b.first * sizeof(GpuInstance);
    for (int i = 0; i < 7; ++i)
        glVertexAttribPointer(6 + i, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
    glUniform4f(u.st, k.st[0], k.st[1], k.st[2], k.st[3]);
    if (colour && (bits & kSpecular)) {
        // Gloss 0 gives an exponent of 4, 0.5 gives 128 and 1 gives 4096. For 128 the factor
        // powerNorm is 136 / 40 = 3.4.
        const float power = std::exp2(2.0f + 10.0f * k.gloss);
        glUniform1f(u.specular, k.specular);
        glUniform1f(u.power, power);
        glUniform1f(u.powerNorm, (power + 8.0f) / 40.0f);
        glUniform1f(u.metallic, k.metallic);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, k.texture);
    // A mirrored transform turns the winding round.
    glFrontFace(k.mirrored ? GL_CCW : GL_CW);
    // Decals and lines: biased towards the camera so they win over the surface they lie on.
    // (The shadow pass keeps its own bias.)
    const bool offset = colour && k.offset != 0;
    if (offset) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -static_cast<float>(k.offset));
    }
    shared_.stats.drawn(static_cast<double>(count) / 3 * static_cast<double>(b.items.size()));
    // The index offset is in bytes, four to an index: first = 30 starts at byte 120.
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * 4),
                            static_cast<GLsizei>(b.items.size()));
    if (offset) glDisable(GL_POLYGON_OFFSET_FILL);
}

MeshBatcher::MeshVariant* MeshBatcher::variant(int bits, std::string* error) {
    auto it = variants_.find(bits);
    // A failed build stays in the map with program 0, so it is neither compiled nor logged again
    // and its batches are skipped.
    if (it != variants_.end()) return it->second.prog ? &it->second : nullptr;
    std::string defs = "#version 330 core\n";
    if (bits & kSkinned) defs += "#define SKINNED\n";
    if (bits & kLit) defs += "#define LIT\n";
    if (bits & kTextured) defs += "#define TEXTURED\n";
    if (bits & kCutout) defs += "#define CUTOUT\n";
    if (bits & kSpecular) defs += "#define SPECULAR\n";
    if (bits & kShadows) defs += "#define SHADOWS\n";
    if (const int fog = (bits >> kFogShift) & 3) defs += "#define FOG_MODE " + std::to_string(fog) + "\n";
    if (bits & kShadowPass) defs += "#define SHADOW_PASS\n";
    const std::string vs = defs + glsl::kMeshVs, fs = defs + (bits & kShadowPass ? glsl::kShadowFs : glsl::kMeshFs);
    std::string err;
    MeshVariant v;
    v.prog = program(vs.c_str(), fs.c_str(), err);
    if (v.prog) {
        v.u.find(v.prog);
        // Sampler units belong to the program and hold for its lifetime, so they are set once:
        // texture on 0, bones on 1, shadow map on 2. Setting them changes the current program,
        // hence the update of curProg_.
        glUseProgram(v.prog);
        glUniform1i(v.u.tex, 0);
        glUniform1i(v.u.bones, 1);
        glUniform1i(v.u.shadowMap, 2);
        curProg_ = v.prog;
    } else {
        log::error("Render: mesh shader variant " + std::to_string(bits) + " does not build: " + err);
        if (error) *error = err;
    }
    // Pointers to unordered_map elements survive later insertions, so the returned variant stays
    // valid until release.
    MeshVariant& slot = variants_[bits] = v;
    return slot.prog ? &slot : nullptr;
}

MeshBatcher::MeshVariant* MeshBatcher::useVariant(int bits) {
    MeshVariant* v = variant(bits);
    if (!v) return nullptr;
    if (v->prog != curProg_) {
        glUseProgram(v->prog);
        curProg_ = v->prog;
    }
    // Uniform values stay with their program, so coming back to a variant within the same pass
    // sends nothing again. A new variant has stamp 0, which differs from any pass begun with
    // beginPass.
    if (v->stamp != passStamp_) {
        const PassUniforms& p = pass_;
        const MeshUniforms& u = v->u;
        uniformMatrix(u.viewProj, p.viewProj);
        uniformMatrix(u.view, p.view);
        glUniform3f(u.camPos, p.camPos.x, p.camPos.y, p.camPos.z);
        glUniform3f(u.lightDir, p.lightDir.x, p.lightDir.y, p.lightDir.z);
        uniformRgb(u.lightColor, p.lightColor);
        uniformRgb(u.ambientSky, p.ambientSky);
        uniformRgb(u.ambientGround, p.ambientGround);
        glUniform4fv(u.fogParams, 1, p.fogParams);
        uniformRgb(u.fogColor, p.fogColor);
        uniformMatrix(u.shadowVP, p.shadowVP);
        glUniform1f(u.shadowStrength, p.shadowStrength);
        glUniform1f(u.shadowNormalOffset, p.normalOffset);
        v->stamp = passStamp_;
    }
    return v;
}

}  // namespace dd::gl
