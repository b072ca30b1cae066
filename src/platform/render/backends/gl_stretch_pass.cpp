#include "platform/render/backends/gl_stretch_pass.h"

#include "platform/render/backends/gl_shaders.h"

namespace dd::gl {

bool StretchPass::init(std::string& err) {
    prog_ = program(glsl::kQuadVs, glsl::kCopyFs, err);
    return prog_ != 0;
}

void StretchPass::release() {
    if (prog_) glDeleteProgram(prog_);
    prog_ = 0;
}

void StretchPass::draw(GLuint source, GLuint fbo, int w, int h, bool writeFarDepth) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (writeFarDepth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glUseProgram(prog_);
    glUniform1f(glGetUniformLocation(prog_, "uDepth"), 0.99999f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(glGetUniformLocation(prog_, "uTex"), 0);
    glBindVertexArray(shared_.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace dd::gl
