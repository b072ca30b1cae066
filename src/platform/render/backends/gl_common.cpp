/*
 * Builds shader programs and off-screen framebuffers, and gathers the optional per-pass fragment
 * counts and per-step times. Building functions clean up after a failed compile or link, and
 * report it through err and a 0 name. The two counters add up values over 120 frames, print
 * averages to stderr and start again; both do nothing unless switched on. All of it needs a
 * current OpenGL context, and makeTarget leaves its new framebuffer bound.
 */
#include "platform/render/backends/gl_common.h"

#include <algorithm>
#include <cstdio>

namespace dd::gl {
namespace {

// Returns a shader the caller owns, or 0 after copying the driver's log into err and deleting the
// failed object.
GLuint compile(GLenum type, const char* src, std::string& err) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        err = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint program(const char* vs, const char* fs, std::string& err) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, err);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, err);
    if (!f) {
        // The vertex stage already exists here, so it must be released before giving up.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion; GL frees them along with the program, so the
    // caller has a single name to manage.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        err = buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void destroyTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.colorRb) glDeleteRenderbuffers(1, &t.colorRb);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Resetting every name to 0 makes a second call harmless and lets makeTarget start from an
    // empty target.
    t = Target{};
}

bool makeTarget(Target& t, int w, int h, int samples) {
    destroyTarget(t);
    t.w = w;
    t.h = h;
    t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    // Samples of 0 or 1 give a texture that later passes can read; above 1 the colour lives in a
    // renderbuffer, which cannot be sampled and has to be resolved by a blit.
    if (samples > 1) {
        glGenRenderbuffers(1, &t.colorRb);
        glBindRenderbuffer(GL_RENDERBUFFER, t.colorRb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorRb);
    } else {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has a single level, while GL's default minifying filter expects mipmaps and
        // would leave it incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Depth must use the colour's sample count, or the framebuffer is incomplete.
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // On false, t still holds its GL names; destroyTarget or the next makeTarget frees them.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void PassStats::begin(const char* pass) {
    if (!on) return;
    if (!query) glGenQueries(1, &query);
    // The pointer is kept, not the text, so the name must live until end(). Passes cannot nest, as
    // they share one query.
    current = pass;
    glBeginQuery(GL_SAMPLES_PASSED, query);
}

void PassStats::end() {
    if (!on || !current) return;
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint n = 0;
    // Reading the result waits for the GPU to finish the pass, so counting slows the frame.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &n);
    sum[current] += n;
    current = nullptr;
}

void PassStats::frameDone(int pixels) {
    if (!on || ++frames < 120) return;
    std::string line = "Render stats at scale " + std::to_string(scale).substr(0, 4) + " (screens of fragments a frame):";
    // Average screens covered: 497,664,000 fragments over 120 frames at 1920 × 1080 (2,073,600
    // pixels) prints 2.000.
    for (auto& [k, v] : sum) line += " " + k + " " + std::to_string(v / frames / pixels).substr(0, 5);
    line += "; " + std::to_string(static_cast<long>(triangles / frames)) + " triangles in " +
            std::to_string(static_cast<long>(calls / frames)) + " calls a frame";
    triangles = calls = 0;
    std::fprintf(stderr, "%s\n", line.c_str());
    sum.clear();
    frames = 0;
}

void StepTimes::mark(const std::string& step) {
    if (!on) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    // Call at the end of a step: the time since the previous mark goes to the step named now. The
    // very first mark has no predecessor and only starts the clock.
    if (last.time_since_epoch().count() != 0) {
        const double ms = std::chrono::duration<double, std::milli>(now - last).count();
        // A linear search in a vector keeps the steps in the order they first ran, which the
        // report then follows.
        auto it = std::find_if(sum.begin(), sum.end(), [&](const auto& e) { return e.first == step; });
        if (it == sum.end()) sum.push_back({step, ms});
        else it->second += ms;
    }
    last = now;
}

void StepTimes::frameDone(float scale) {
    if (!on || ++frames < 120) return;
    std::string line = "Render times at scale " + std::to_string(scale).substr(0, 4) + " (ms a frame):";
    double total = 0;
    for (auto& [k, v] : sum) {
        char buf[64];
        // Divides by the frames, not the marks, so a step marked several times a frame shows its
        // total per frame.
        std::snprintf(buf, sizeof buf, " %s %.2f", k.c_str(), v / frames);
        line += buf;
        total += v / frames;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "; total %.2f", total);
    std::fprintf(stderr, "%s%s\n", line.c_str(), buf);
    sum.clear();
    frames = 0;
}

}  // namespace dd::gl
