/*
 * Links two variants of one full-screen copy, plain and with a layer on top, and each draw picks
 * between them by whether a layer texture was given. Drawing needs a successful init first;
 * release zeroes the names, so calling it twice does no harm.
 */
#include "platform/render/backends/gl_stretch_pass.h"

#include "platform/render/backends/gl_shaders.h"

namespace dd::gl {

bool StretchPass::init(std::string& err) {
    prog_ = program(glsl::kQuadVs, glsl::kCopyFs, err);
    // Not tried once the first program has failed, so err keeps the message of that failure.
    layerProg_ = prog_ ? program(glsl::kQuadVs, glsl::kCopyUnderLayerFs, err) : 0;
    if (layerProg_) {
        glUseProgram(layerProg_);
        glUniform1i(glGetUniformLocation(layerProg_, "uTex"), 0);
        glUniform1i(glGetUniformLocation(layerProg_, "uLayer"), 1);
    }
    return prog_ != 0 && layerProg_ != 0;
}

void StretchPass::release() {
    if (prog_) glDeleteProgram(prog_);
    if (layerProg_) glDeleteProgram(layerProg_);
    prog_ = layerProg_ = 0;
}

void StretchPass::draw(GLuint source, GLuint fbo, int w, int h, bool writeFarDepth, GLuint layer) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (writeFarDepth) {
        glEnable(GL_DEPTH_TEST);
        // GL writes depth only while the depth test is enabled, hence a test that passes
        // everywhere instead of none.
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    const GLuint prog = layer ? layerProg_ : prog_;
    glUseProgram(prog);
    glUniform1f(glGetUniformLocation(prog, "uDepth"), 0.99999f);
    if (layer) {
        // Unit 1 is bound first so that unit 0 is left active.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, layer);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    if (!layer) glUniform1i(glGetUniformLocation(prog, "uTex"), 0);
    glBindVertexArray(shared_.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace dd::gl
