/*
 * Draws one camera's 3D view with OpenGL: opaque meshes, then the sky, blended meshes and effects,
 * with an optional colour-adjusting pass at the end. Mesh draws become batches in a shared list
 * that is uploaded once and walked in two halves, while trails and particles stream through
 * buffers of their own. A camera with post effects draws into a private target, which is then laid
 * over the frame's target. The steps hand GL state to one another, so their order matters. init
 * must succeed before any camera is drawn.
 */
#include "platform/render/backends/gl_scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/backends/gl_shaders.h"
#include "platform/render/texture.h"

namespace dd::gl {

bool ScenePass::init(std::string& err) {
    effectProg_ = program(glsl::kEffectVs, glsl::kEffectFs, err);
    if (!effectProg_) return false;
    postProg_ = program(glsl::kQuadVs, glsl::kPostFs, err);
    if (!postProg_) return false;
    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    glGenBuffers(1, &effectEbo_);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectEbo_);
    // The three attribute pointers below are stored in the vertex array together with the vertex
    // buffer bound now, so drawEffects only has to refill the buffers.
    const GLsizei es = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    glBindVertexArray(0);
    return true;
}

void ScenePass::release() {
    // Needs the GL context to be current. GL ignores zero buffer names, and the other names are
    // tested, so this also works after an init that stopped halfway; zeroing them makes a second
    // call harmless.
    destroyTarget(post_);
    GLuint bufs[] = {effectVbo_, effectEbo_};
    glDeleteBuffers(2, bufs);
    if (effectVao_) glDeleteVertexArrays(1, &effectVao_);
    for (GLuint p : {effectProg_, postProg_})
        if (p) glDeleteProgram(p);
    effectVbo_ = effectEbo_ = effectVao_ = effectProg_ = postProg_ = 0;
}

void ScenePass::setLighting(const FrameData& frame, const CameraView& v, const Matrix4x4& viewProj, const SceneTarget& out) {
    const SceneLighting& L = frame.lighting;
    PassUniforms p;
    p.viewProj = viewProj;
    p.view = v.view;
    p.camPos = v.position;
    // Without a light the direction is still a unit vector, and the black colour is what removes
    // its contribution.
    p.lightDir = L.hasLight ? L.lightDirection : Vector3{0, -1, 0};
    p.lightColor = L.hasLight ? L.lightColor * L.lightIntensity : Color::black();
    // Without the hemisphere both ends get the same ambient colour, so direction makes no
    // difference.
    p.ambientSky = L.hemisphere ? L.ambientSky : L.ambient;
    p.ambientGround = L.hemisphere ? L.ambientGround : L.ambient;
    // Fog needs both the frame's and the camera's consent. The float mode is cut at the midpoints:
    // 1.0 gives 1, 2.0 gives 2, 3.0 gives 3, and 0 means no fog.
    p.fogMode = !(L.fog && v.fog) ? 0 : L.fogMode < 1.5f ? 1 : L.fogMode < 2.5f ? 2 : 3;
    const float fp[4] = {float(L.fogMode), L.fogDensity, L.fogStart, L.fogEnd};
    std::memcpy(p.fogParams, fp, sizeof fp);
    p.fogColor = L.fogColor;
    p.shadows = out.shadows;
    p.shadowVP = out.shadows ? frame.shadow.viewProj : Matrix4x4::identity();
    p.shadowStrength = out.shadows ? frame.shadow.strength : 0;
    // The offset follows the shadow map's texel size: a texel 0.04 world units wide gives 0.1.
    p.normalOffset = out.shadows ? frame.shadow.texelWorld * 2.5f : 0;
    batcher_.beginPass(p);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, out.shadows ? out.shadowMap : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, batcher_.bonesTexture());
    // Unit 0 is left active because later plain texture binds, such as the one for the post pass,
    // expect it.
    glActiveTexture(GL_TEXTURE0);
}

void ScenePass::drawCamera(const FrameData& frame, const CameraView& v, const SceneTarget& out) {
    const Target& target = *out.target;
    const bool post = v.post.enabled;
    const float k = out.toTarget;
    // The camera's rectangle is in full-size pixels, and k brings it to the target's size: at 0.5
    // a width of 1281 becomes 640.5 and rounds to 641. Width and height stay at least 1, so a tiny
    // view still has a valid target.
    const int vx = static_cast<int>(std::lround(v.pixelRect.x * k)), vy = static_cast<int>(std::lround(v.pixelRect.y * k));
    const int vw = std::max(1, static_cast<int>(std::lround(v.pixelRect.width * k)));
    const int vh = std::max(1, static_cast<int>(std::lround(v.pixelRect.height * k)));
    if (post) {
        // The private target is kept between calls and rebuilt only when the view's size differs.
        if (post_.w != vw || post_.h != vh || !post_.fbo) makeTarget(post_, vw, vh);
        glBindFramebuffer(GL_FRAMEBUFFER, post_.fbo);
        glViewport(0, 0, vw, vh);
        glDisable(GL_SCISSOR_TEST);
        // The occluder marks live in the frame target's stencil, not in this one, so the test
        // waits until the result is laid over the frame.
        glDisable(GL_STENCIL_TEST);
        // The camera's own target starts from what is under it when it clears only depth.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(vx, vy, vw, vh);
        // glClear ignores the viewport but obeys the scissor; without it, this camera's clear
        // would wipe the views beside it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        if (out.masked) glEnable(GL_STENCIL_TEST);
    }
    // A depth clear does nothing while depth writes are off, so they are turned on first.
    glDepthMask(GL_TRUE);
    const Matrix4x4 viewProj = v.projection * v.view;
    switch (v.clearFlags) {
        case CameraClearFlags::SolidColor:
            glClearColor(v.background.r, v.background.g, v.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Colour is left alone here, as the sky is drawn after the opaque batches.
        case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    setLighting(frame, v, viewProj, out);

    // Opaque: equal draws merged into instanced batches, nearest batch first.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    list_.clear();
    for (const MeshDraw& d : v.opaque) batcher_.collect(frame, d, list_, true);
    // Marks where the blended batches start in the shared list: with 5 opaque and 3 blended
    // batches, the first loop draws 0 to 4 and the second 5 to 7.
    const std::size_t opaqueBatches = list_.batches.size();
    // Blended: in their back-to-front order, neighbours that match still share a call.
    for (const MeshDraw& d : v.transparent) batcher_.collect(frame, d, list_, false);
    // Both halves go up together, so all collecting must be finished before the first draw.
    batcher_.upload(list_);
    shared_.times.mark("cam-setup");
    shared_.stats.begin("opaque");
    for (std::size_t i = 0; i < opaqueBatches; ++i) batcher_.draw(list_.batches[i], true);
    shared_.stats.end();
    shared_.times.mark("cam-opaque");

    if (v.clearFlags == CameraClearFlags::Skybox) {
        shared_.stats.begin("sky");
        sky_.draw(frame, v, viewProj);
        shared_.stats.end();
        shared_.times.mark("cam-sky");
        glEnable(GL_CULL_FACE);
        batcher_.forgetProgram();  // the sky had its own program
    }

    if (opaqueBatches < list_.batches.size()) {
        glEnable(GL_BLEND);
        // Blended surfaces are tested against the opaque depth but write none, so they cannot hide
        // one another or the effects that follow.
        glDepthMask(GL_FALSE);
        shared_.stats.begin("blended");
        for (std::size_t i = opaqueBatches; i < list_.batches.size(); ++i) {
            // Additive batches only add light to what is there. The others blend alpha with its
            // own factors: 0.5 over an opaque 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors
            // would give 0.75 and leave the target partly transparent.
            if (list_.batches[i].key.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            batcher_.draw(list_.batches[i], true);
        }
        shared_.stats.end();
    }

    if (!v.effects.empty()) drawEffects(v, viewProj);
    // Undoes what the blended and effect draws changed; the post quad must replace the pixels, not
    // blend with them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    if (post) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(vx, vy, vw, vh);
        // Now the marks apply: pixels under the big opaque panels are skipped when the result is
        // laid over the frame.
        if (out.masked) glEnable(GL_STENCIL_TEST);
        // With the test off the quad cannot be rejected by depth already in the target, and GL
        // writes no depth either.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(postProg_);
        glUniform1f(glGetUniformLocation(postProg_, "uDepth"), 0.0f);
        glBindTexture(GL_TEXTURE_2D, post_.color);
        glUniform1i(glGetUniformLocation(postProg_, "uTex"), 0);
        glUniform1f(glGetUniformLocation(postProg_, "uVignette"), v.post.vignette);
        glUniform1f(glGetUniformLocation(postProg_, "uSaturation"), v.post.saturation);
        glUniform1f(glGetUniformLocation(postProg_, "uContrast"), v.post.contrast);
        glUniform1f(glGetUniformLocation(postProg_, "uBrightness"), v.post.brightness);
        uniformRgb(glGetUniformLocation(postProg_, "uTint"), v.post.tint);
        // A core profile refuses to draw without a vertex array; this one feeds no attributes, so
        // the shader has to make the six corners itself.
        glBindVertexArray(shared_.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
}

// Trails and particles: camera-facing triangles in their own program, blended, in order.
void ScenePass::drawEffects(const CameraView& v, const Matrix4x4& viewProj) {
    // Relies on the depth test drawCamera left on, so solid objects still hide effects. Culling
    // goes off so that triangles show whichever way they wind; drawCamera turns it on again for
    // the next camera.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(effectProg_);
    uniformMatrix(glGetUniformLocation(effectProg_, "uViewProj"), viewProj);
    glUniform1i(glGetUniformLocation(effectProg_, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(effectVao_);
    for (const EffectBatch& b : v.effects) {
        if (b.blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // An untextured batch samples the 1x1 white texture, so one program serves both cases.
        glBindTexture(GL_TEXTURE_2D, b.texture ? cache_.textureId(*b.texture) : shared_.white);
        glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
        // Each batch replaces the whole buffer contents, so its indices count from its own first
        // vertex.
        glBufferData(GL_ARRAY_BUFFER, b.vertices.size() * sizeof(EffectVertex), b.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectEbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, b.indices.size() * sizeof(std::uint32_t), b.indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
}

}  // namespace dd::gl
