// The scaled-image stretch: a 3D pass drawn below full size is stretched over the window by a
// full-screen bilinear quad. Drawn straight into the window, the quad also writes the far
// depth as it goes: that is the interface's depth clear, with no pass of its own over the
// whole window. With the interface's cached layer the same pass lays it over the stretched
// image. Private to the window back end; depends on libepoxy.
#pragma once
#include <string>

#include "platform/render/backends/gl_common.h"

namespace dd::gl {

class StretchPass {
public:
    explicit StretchPass(Shared& shared) : shared_(shared) {}
    /// The copy program; false with the driver's message in err.
    bool init(std::string& err);
    void release();
    /// Stretches source over the framebuffer fbo of w x h pixels; writeFarDepth: also sets
    /// its depth to the far plane everywhere; layer (0: none): the interface layer of w x h
    /// pixels to lay over it.
    void draw(GLuint source, GLuint fbo, int w, int h, bool writeFarDepth, GLuint layer = 0);

private:
    Shared& shared_;
    GLuint prog_ = 0, layerProg_ = 0;
};

}  // namespace dd::gl
