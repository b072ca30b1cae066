/*
 * Renders the sun's depth map and sorts the casters afresh each frame by comparing their hashes
 * with last frame's. draw() rebuilds the targets when the resolution changes, then asks casterHash
 * for a fingerprint of each rigid caster. Unchanged casters go to a depth buffer that is redrawn
 * only when staticKey_ no longer matches; that buffer is copied into the sampled texture before
 * the moving casters are drawn over it. When the cache is not worth it, the whole list goes
 * straight into the texture.
 */
#include "platform/render/backends/gl_shadow_pass.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace dd::gl {
namespace {

// Each byte is xored in and multiplied, wrapping at 64 bits. Passing an earlier result as h chains
// blocks into one hash, so the order of the calls matters.
std::uint64_t hashBytes(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

// Zeroing the names makes a second call harmless and makes the next draw() build the targets
// again.
void ShadowMapPass::release() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
    if (staticDepth_) glDeleteRenderbuffers(1, &staticDepth_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    shadowFbo_ = staticFbo_ = staticDepth_ = shadowTex_ = 0;
}

void ShadowMapPass::makeTargets(int resolution) {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    res_ = resolution;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res_, res_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map everything is lit: a border at the far depth passes every comparison.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // With comparison on, a sampler2DShadow lookup returns whether the reference depth is at or
    // before the stored one, so 1 means lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("Render: the shadow map target is not available; drawing without shadows");
        // A negative size makes draw() return false.
        res_ = -1;
    }
    // The still casters' depth, kept from frame to frame.
    if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
    if (staticDepth_) glDeleteRenderbuffers(1, &staticDepth_);
    glGenRenderbuffers(1, &staticDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, staticDepth_);
    // The format and size match the shadow texture, because a depth blit needs equal formats. The
    // max keeps the size valid when res_ is -1.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, std::max(res_, 1), std::max(res_, 1));
    glGenFramebuffers(1, &staticFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, staticDepth_);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // If this buffer is unavailable only the cache is lost: draw() then draws every caster each
    // frame. The zero key marks the new buffer as holding nothing yet.
    staticOk_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    staticKey_ = 0;
}

bool ShadowMapPass::draw(const FrameData& frame) {
    const dd::ShadowPass& s = frame.shadow;
    if (!shadowFbo_ || res_ != s.resolution) makeTargets(s.resolution);
    if (res_ <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, res_, res_);
    // Clears obey the scissor box and the depth mask, so both are set before the clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep faces, so that lit surfaces do not
    // shadow themselves. It is set before both maps are drawn, so cached and fresh depths carry
    // the same bias.
    glPolygonOffset(3.5f, 8.0f);
    PassUniforms pass;
    pass.viewProj = s.viewProj;
    batcher_.beginPass(pass);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, batcher_.bonesTexture());
    glActiveTexture(GL_TEXTURE0);
    // Split the casters into those that stood still since the last frame and those that moved.
    std::vector<const MeshDraw*> still, moving;
    std::unordered_map<std::uint64_t, std::uint64_t> seen;
    seen.reserve(casterHash_.size() + 16);
    // Seeding the key with the light's matrix and the resolution makes a change in either redraw
    // the still casters.
    std::uint64_t stillKey = hashBytes(&s.viewProj, sizeof s.viewProj, static_cast<std::uint64_t>(res_));
    long stillTris = 0;
    for (const MeshDraw& d : s.casters) {
        // Skinned casters always count as moving, since casterHash does not cover their bone
        // poses.
        if (d.bones >= 0) {
            moving.push_back(&d);
            continue;
        }
        // Owner 7, submesh 2 gives slot 7000023. If casters share a slot the last hash is kept,
        // and one that differs from it counts as moving next time: it is still drawn, just not
        // cached.
        const std::uint64_t slot = d.owner * 1000003u + static_cast<std::uint64_t>(d.submesh);
        const std::uint64_t h = casterHash(frame, d);
        auto it = casterHash_.find(slot);
        const bool stood = it != casterHash_.end() && it->second == h;
        // Recorded for moved and new casters too, so one that stops is treated as still from the
        // next frame on.
        seen[slot] = h;
        if (stood) {
            still.push_back(&d);
            stillKey = hashBytes(&h, sizeof h, stillKey);
            // Counts triangles over all copies: 1200 indices drawn 10 times add 4000, just enough
            // for the cache. An instance count of 0 counts as one.
            stillTris += static_cast<long>(d.mesh->getTriangles(d.submesh).count() / 3) * std::max(1, d.instanceCount);
        } else {
            moving.push_back(&d);
        }
    }
    // Swapping also forgets casters that were absent this frame.
    casterHash_.swap(seen);
    // A few still casters are cheaper to draw again than the copy.
    const bool cache = staticOk_ && stillTris >= 4000;
    // Everything goes back into one list, and the zeroed key forces a redraw when caching resumes.
    if (!cache) {
        moving.clear();
        for (const MeshDraw& d : s.casters) moving.push_back(&d);
        staticKey_ = 0;
    }
    // list_ is shared by both groups, so each is collected, uploaded and drawn before the next
    // call clears it.
    auto drawCasters = [&](const std::vector<const MeshDraw*>& draws) {
        list_.clear();
        for (const MeshDraw* d : draws) batcher_.collect(frame, *d, list_, true);
        batcher_.upload(list_);
        for (const Batch& b : list_.batches) batcher_.draw(b, false);
    };
    shared_.stats.begin("shadow");
    if (cache) {
        if (stillKey != staticKey_) {
            glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawCasters(still);
            staticKey_ = stillKey;
            ++redraws_;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
        // The copy overwrites the whole map, so it must come before the moving casters, which are
        // then depth-tested against it. Depth blits allow only GL_NEAREST.
        glBlitFramebuffer(0, 0, res_, res_, 0, 0, res_, res_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    }
    drawCasters(moving);
    shared_.stats.end();
    // Later passes must not inherit the bias. The shadow framebuffer and viewport stay set, so the
    // caller sets its own.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    return true;
}

// What a rigid caster's depth depends on: its mesh, where it (and each copy) stands, its holes.
std::uint64_t ShadowMapPass::casterHash(const FrameData& frame, const MeshDraw& d) {
    // Texture, tint alpha and uv transform count only for cutout materials, where they decide
    // which pixels are discarded; otherwise they cannot alter depth.
    const Texture* holes = d.material->cutout() ? d.material->mainTexture().get() : nullptr;
    const float tint = d.material->cutout() ? d.material->tint().a : 1;
    const std::uint64_t head[6] = {d.mesh->instanceId(), d.mesh->version(), static_cast<std::uint64_t>(d.submesh),
                                   d.material->cutout() ? 1u : 0u, holes ? holes->instanceId() : 0, holes ? holes->version() : 0};
    std::uint64_t h = hashBytes(head, sizeof head);
    h = hashBytes(&tint, sizeof tint, h);
    if (d.material->cutout()) {
        const Vector2 st[2] = {d.material->mainTextureScale, d.material->mainTextureOffset};
        h = hashBytes(st, sizeof st, h);
    }
    h = hashBytes(d.model.m, sizeof d.model.m, h);
    // Hashes the copies' matrices but not firstInstance, so a run that merely shifts within
    // frame.instances keeps its hash.
    for (int j = 0; j < d.instanceCount; ++j)
        h = hashBytes(frame.instances[static_cast<std::size_t>(d.firstInstance + j)].model.m, sizeof(float) * 16, h);
    return h;
}

}  // namespace dd::gl
