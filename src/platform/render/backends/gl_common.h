// What the OpenGL passes share: shader building, off-screen targets, uniform helpers, the
// frame's counters (DD_RENDER_STATS, DD_RENDER_TIMES) and the device facts every pass reads.
// Private to the window back end (backends/*.cpp); depends on libepoxy.
#pragma once
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace dd::gl {

/// A linked program of the two stages; 0 with the driver's message in err.
GLuint program(const char* vs, const char* fs, std::string& err);

/// An off-screen frame: colour (a texture, or multisampled a renderbuffer) with depth and stencil.
struct Target {
    GLuint fbo = 0, color = 0, colorRb = 0, depth = 0;
    int w = 0, h = 0, samples = 0;
};

void destroyTarget(Target& t);
/// (Re)makes t at this size; false when the driver calls the framebuffer incomplete.
bool makeTarget(Target& t, int w, int h, int samples = 0);

inline void uniformMatrix(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }
inline void uniformRgb(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

/// DD_RENDER_STATS=1: every 120 frames, the fragments each pass shaded (occlusion queries),
/// for tuning the fill cost on software GL.
struct PassStats {
    bool on = std::getenv("DD_RENDER_STATS") != nullptr;
    GLuint query = 0;
    std::map<std::string, double> sum;
    int frames = 0;
    const char* current = nullptr;
    double triangles = 0, calls = 0;
    float scale = 1;
    void begin(const char* pass);
    void end();
    void drawn(double tris) {
        triangles += tris;
        calls += 1;
    }
    void frameDone(int pixels);
};

/// DD_RENDER_TIMES=1: every 120 frames, the wall time of each step of a frame, each ended by a
/// glFinish (so the rasteriser's threads are done with it): where a frame's milliseconds go.
/// The finishes cost some overlap, so the sum is a little above a normal frame.
struct StepTimes {
    bool on = std::getenv("DD_RENDER_TIMES") != nullptr;
    std::chrono::steady_clock::time_point last{};
    std::vector<std::pair<std::string, double>> sum;
    int frames = 0;
    void mark(const std::string& step);
    void frameDone(float scale);
};

/// What every pass reads: the kind of device, the plain white texture, an empty vertex array
/// for full-screen quads, the frame number and the counters.
struct Shared {
    bool software = false;  // a software rasteriser: every sample and texel is paid on the CPU
    GLuint white = 0;
    GLuint emptyVao = 0;
    std::uint64_t frameNo = 0;
    PassStats stats;
    StepTimes times;
};

}  // namespace dd::gl
