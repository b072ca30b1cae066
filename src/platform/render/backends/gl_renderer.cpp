// The window back end: SDL2 window and OpenGL 3.3 core context through libepoxy. Every frame
// is drawn into an off-screen target of the window's drawable size (multisampled when the
// driver offers it, then resolved) and copied to the window, so screenshots read the same
// pixels on any display (a hidden window or Xvfb too).
//
// A frame: the sun's shadow map (depth of the casters from the light), then per camera the
// opaque draws grouped into instanced draws (same mesh, submesh, texture and shader: one
// call, whatever the colours), the sky behind them, the blended draws back to front and
// the effects; the interface last, its opaque quads front to back before the blended ones.
// Screen areas under big opaque interface panels are masked out of the 3D pass by stencil.
// Depends on SDL2, libepoxy, stb_image_write; nothing outside this module sees them.
#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/backends/gl_shaders.h"
#include "platform/render/font.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace dd {
namespace {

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

GLuint program(const char* vs, const char* fs, std::string& err) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, err);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, err);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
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

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
    std::vector<std::pair<GLsizei, GLsizei>> submeshes;  // first index, count
    std::uint64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint tex = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    bool opaque = true;  // every pixel's alpha is 255
};

struct Target {
    GLuint fbo = 0, color = 0, colorRb = 0, depth = 0;
    int w = 0, h = 0, samples = 0;
};

void destroyTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.colorRb) glDeleteRenderbuffers(1, &t.colorRb);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// A colour texture (or, multisampled, a colour renderbuffer) with depth and stencil.
bool makeTarget(Target& t, int w, int h, int samples = 0) {
    destroyTarget(t);
    t.w = w;
    t.h = h;
    t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (samples > 1) {
        glGenRenderbuffers(1, &t.colorRb);
        glBindRenderbuffer(GL_RENDERBUFFER, t.colorRb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorRb);
    } else {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// One instance as the mesh shader reads it (attributes 6..12).
struct GpuInstance {
    float model[16];
    float tint[4];
    float paint[4];
    float params[4];  // first bone or -1, glossiness, highlight strength, receives shadows
};

// What must be equal for draws to share one instanced call.
struct BatchKey {
    const GpuMesh* mesh;
    int submesh;
    GLuint texture;
    int lit, cutout, mirrored, offset, additive;
    float st[4];
    float specular, gloss, metallic;
    int skinned;
    bool operator<(const BatchKey& o) const {
        return std::tie(mesh, submesh, texture, lit, cutout, mirrored, offset, additive, st[0], st[1], st[2], st[3], specular,
                        gloss, metallic, skinned) < std::tie(o.mesh, o.submesh, o.texture, o.lit, o.cutout, o.mirrored, o.offset,
                                                             o.additive, o.st[0], o.st[1], o.st[2], o.st[3], o.specular, o.gloss,
                                                             o.metallic, o.skinned);
    }
};

struct Batch {
    BatchKey key;
    std::size_t first = 0;  // in the frame's instance buffer
    std::vector<GpuInstance> items;
};

struct MeshUniforms {
    GLint viewProj, view, st, bones, shadowVP, shadowNormalOffset, tex, shadowMap, specular, power, powerNorm, metallic,
        shadowStrength, lightDir, lightColor, ambientSky, ambientGround, fogParams, fogColor, camPos;
    void find(GLuint p) {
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
};

// What a mesh shader variant is compiled with (see gl_shaders.h); fog takes two bits.
enum MeshVariantBits : int {
    kSkinned = 1,
    kLit = 2,
    kTextured = 4,
    kCutout = 8,
    kSpecular = 16,
    kShadows = 32,
    kFogShift = 6,
    kShadowPass = 256,
};

struct MeshVariant {
    GLuint prog = 0;
    MeshUniforms u{};
    std::uint64_t stamp = 0;  // the pass whose uniforms it holds
};

// The uniforms every mesh variant of one pass (a camera, the shadow map) shares.
struct PassUniforms {
    Matrix4x4 viewProj, view, shadowVP;
    Vector3 camPos, lightDir;
    Color lightColor, ambientSky, ambientGround, fogColor;
    float fogParams[4] = {0, 0, 0, 0};
    float shadowStrength = 0, normalOffset = 0;
    int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 squared
};

// Overlay vertex: position, uv, colour, (centre-relative position, half size), (radius,
// border, softness, depth), border colour.
struct OverlayVertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly, hx, hy;
    float radius, border, soft, depth;
    float br, bg, bb, ba;
};

void uniformMatrix(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }
void uniformRgb(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

// Tileable value noise for the clouds.
std::vector<std::uint8_t> cloudNoise(int n) {
    auto hash = [](int x, int y) {
        unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
    };
    std::vector<float> acc(static_cast<std::size_t>(n) * n, 0);
    float total = 0;
    for (int oct = 0, cells = 4; oct < 5; ++oct, cells *= 2) {
        const float amp = std::pow(0.55f, static_cast<float>(oct));
        total += amp;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float fx = static_cast<float>(x) * cells / n, fy = static_cast<float>(y) * cells / n;
                const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                float tx = fx - x0, ty = fy - y0;
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                auto h = [&](int i, int j) { return hash((i % cells) + oct * 1000, (j % cells) + oct * 7000); };
                const float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
                acc[static_cast<std::size_t>(y) * n + x] += amp * ((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty);
            }
    }
    std::vector<std::uint8_t> out(acc.size());
    for (std::size_t i = 0; i < acc.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::clamp(acc[i] / total, 0.0f, 1.0f) * 255.0f);
    return out;
}

// DD_RENDER_STATS=1: every 120 frames, the fragments each pass shaded (occlusion queries),
// for tuning the fill cost on software GL.
struct PassStats {
    bool on = std::getenv("DD_RENDER_STATS") != nullptr;
    GLuint query = 0;
    std::map<std::string, double> sum;
    int frames = 0;
    const char* current = nullptr;
    void begin(const char* pass) {
        if (!on) return;
        if (!query) glGenQueries(1, &query);
        current = pass;
        glBeginQuery(GL_SAMPLES_PASSED, query);
    }
    void end() {
        if (!on || !current) return;
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint n = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &n);
        sum[current] += n;
        current = nullptr;
    }
    double triangles = 0, calls = 0;
    float scale = 1;
    void drawn(double tris) {
        triangles += tris;
        calls += 1;
    }
    void frameDone(int pixels) {
        if (!on || ++frames < 120) return;
        std::string line = "Render stats at scale " + std::to_string(scale).substr(0, 4) + " (screens of fragments a frame):";
        for (auto& [k, v] : sum) line += " " + k + " " + std::to_string(v / frames / pixels).substr(0, 5);
        line += "; " + std::to_string(static_cast<long>(triangles / frames)) + " triangles in " +
                std::to_string(static_cast<long>(calls / frames)) + " calls a frame";
        triangles = calls = 0;
        std::fprintf(stderr, "%s\n", line.c_str());
        sum.clear();
        frames = 0;
    }
};

// DD_RENDER_TIMES=1: every 120 frames, the wall time of each step of a frame, each ended by a
// glFinish (so the rasteriser's threads are done with it): where a frame's milliseconds go.
// The finishes cost some overlap, so the sum is a little above a normal frame.
struct StepTimes {
    bool on = std::getenv("DD_RENDER_TIMES") != nullptr;
    std::chrono::steady_clock::time_point last{};
    std::vector<std::pair<std::string, double>> sum;
    int frames = 0;
    void mark(const std::string& step) {
        if (!on) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        if (last.time_since_epoch().count() != 0) {
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            auto it = std::find_if(sum.begin(), sum.end(), [&](const auto& e) { return e.first == step; });
            if (it == sum.end()) sum.push_back({step, ms});
            else it->second += ms;
        }
        last = now;
    }
    void frameDone(float scale) {
        if (!on || ++frames < 120) return;
        std::string line = "Render times at scale " + std::to_string(scale).substr(0, 4) + " (ms a frame):";
        double total = 0;
        for (auto& [k, v] : sum) {
            char buf[64];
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
};

class GlRenderer final : public Renderer {
public:
    ~GlRenderer() override {
        if (ctx_) {
            for (auto& [id, m] : meshes_) freeMesh(m);
            for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
            destroyTarget(scene_);
            destroyTarget(world_);
            destroyTarget(msaa_);
            destroyTarget(post_);
            if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
            if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
            if (staticDepth_) glDeleteRenderbuffers(1, &staticDepth_);
            GLuint texs[] = {white_, atlas_, cloud_, shadowTex_, bonesTex_};
            glDeleteTextures(5, texs);
            GLuint bufs[] = {effectVbo_, effectEbo_, overlayVbo_, instanceVbo_, bonesBuf_};
            glDeleteBuffers(5, bufs);
            GLuint vaos[] = {effectVao_, overlayVao_, emptyVao_};
            glDeleteVertexArrays(3, vaos);
            for (auto& [bits, v] : variants_)
                if (v.prog) glDeleteProgram(v.prog);
            for (GLuint p : {effectProg_, skyProg_, postProg_, copyProg_}) glDeleteProgram(p);
            for (GLuint p : overlayProgs_) glDeleteProgram(p);
            SDL_GL_DeleteContext(ctx_);
        }
        if (window_) SDL_DestroyWindow(window_);
        // The video subsystem stays up for the rest of the run: SDL's X11 driver does not come
        // back after a quit in the same process, and a later window (a second test) needs it.
    }

    bool open(const WindowOptions& o, std::string& error) {
        ownsEvents_ = o.ownsEvents;
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: no display available (") + SDL_GetError() +
                    "); run with --headless to play without one";
            return false;
        }
        sdlInit_ = true;
        // Without a display SDL may fall back to a driver that draws nowhere; a player would
        // see nothing at all, so that counts as having no display.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string drv = driver ? driver : "";
        if (!o.allowOffscreen && (drv == "offscreen" || drv == "dummy")) {
            error = "cannot open a window: no display available (SDL fell back to its '" + drv +
                    "' video driver); run with --headless to play without one";
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Depth and stencil in the window too: a software rasteriser composes the frame there
        // (a full-screen copy less); elsewhere the window only receives finished frames.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        int w = std::max(o.width, 64), h = std::max(o.height, 64);
        if (o.portrait && w > h) std::swap(w, h);
        if (!o.portrait && h > w) std::swap(w, h);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            // No visual with depth: a colour-only window, every frame composed off screen.
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
            window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        }
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError() + "; run with --headless to play without one";
            return false;
        }
        ctx_ = SDL_GL_CreateContext(window_);
        if (!ctx_) {
            error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
                    "; run with --headless to play without one";
            return false;
        }
        SDL_GL_MakeCurrent(window_, ctx_);
        SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
        if (epoxy_gl_version() < 33) {
            error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) +
                    ", 3.3 is needed; run with --headless to play without one";
            return false;
        }
        std::string err;
        // The fullest mesh variants now, so a driver that cannot build them says so at once.
        const bool meshOk = variant(kSkinned | kLit | kTextured | kCutout | kSpecular | kShadows | (1 << kFogShift), &err) &&
                            variant(kShadowPass | kCutout, &err);
        effectProg_ = meshOk ? program(glsl::kEffectVs, glsl::kEffectFs, err) : 0;
        bool overlayOk = effectProg_ != 0;
        for (int kind = 0; kind < 4 && overlayOk; ++kind) {
            const std::string fs = std::string("#version 330 core\n") + (kind & kOverlayTextured ? "#define TEXTURED\n" : "") +
                                   (kind & kOverlayShaped ? "#define SHAPED\n" : "") + glsl::kOverlayFs;
            overlayProgs_[kind] = program(glsl::kOverlayVs, fs.c_str(), err);
            overlayOk = overlayProgs_[kind] != 0;
            if (overlayOk) {
                glUseProgram(overlayProgs_[kind]);
                glUniform1i(glGetUniformLocation(overlayProgs_[kind], "uTex"), 0);
                overlayScreenLoc_[kind] = glGetUniformLocation(overlayProgs_[kind], "uScreen");
            }
        }
        skyProg_ = overlayOk ? program(glsl::kSkyVs, glsl::kSkyFs, err) : 0;
        postProg_ = skyProg_ ? program(glsl::kQuadVs, glsl::kPostFs, err) : 0;
        copyProg_ = postProg_ ? program(glsl::kQuadVs, glsl::kCopyFs, err) : 0;
        if (!postProg_) {
            error = "OpenGL shader build failed: " + err;
            return false;
        }
        const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* rend = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        description_ = std::string("OpenGL ") + (ver ? ver : "?") + " (" + (rend ? rend : "?") + ")";
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A software rasteriser pays for every sample on the CPU (4x costs more than the whole
        // frame's budget): anti-aliasing is for real GPUs unless asked for by number.
        const std::string r = rend ? rend : "";
        software_ = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
                              r.find("Software") != std::string::npos || r.find("swrast") != std::string::npos;
        const int wanted = o.msaa < 0 ? (software_ ? 0 : 4) : o.msaa;
        samples_ = std::min(wanted, static_cast<int>(maxSamples));
        if (samples_ < 2) samples_ = 0;
        // Render scale: fixed when asked for, else automatic on software rasterisers only
        // (a GPU's swap waits for the display, which says nothing about the drawing cost).
        autoScale_ = o.renderScale <= 0 && software_;
        // A software rasteriser draws the frame straight into the window, unless screenshots
        // must read exactly the finished frame afterwards (scripts).
        int depthBits = 0, stencilBits = 0;
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits);
        direct_ = software_ && samples_ == 0 && !o.keepFrame && depthBits >= 24 && stencilBits >= 8;
        scale_ = o.renderScale > 0 ? std::clamp(o.renderScale, 0.25f, 1.0f) : 1.0f;

        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        const Font& font = Font::defaultFont();
        glGenTextures(1, &atlas_);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The atlas is top-down and so are its v coordinates: upload as is. Its corner cell is
        // solid, so plain boxes sample it and batch with the text.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.atlas().data());
        const GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
        glGenerateMipmap(GL_TEXTURE_2D);
        // As for other textures, a software rasteriser reads the nearer mip level only.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        whiteU_ = 2.0f / font.atlasWidth();
        whiteV_ = 2.0f / font.atlasHeight();

        const std::vector<std::uint8_t> noise = cloudNoise(128);
        glGenTextures(1, &cloud_);
        glBindTexture(GL_TEXTURE_2D, cloud_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 128, 128, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

        // Skinning matrices: a buffer texture of three rows per matrix.
        glGenBuffers(1, &bonesBuf_);
        glBindBuffer(GL_TEXTURE_BUFFER, bonesBuf_);
        glBufferData(GL_TEXTURE_BUFFER, 16 * sizeof(float), nullptr, GL_STREAM_DRAW);
        glGenTextures(1, &bonesTex_);
        glBindTexture(GL_TEXTURE_BUFFER, bonesTex_);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, bonesBuf_);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);

        glGenBuffers(1, &instanceVbo_);

        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &effectVao_);
        glGenBuffers(1, &effectVbo_);
        glGenBuffers(1, &effectEbo_);
        glBindVertexArray(effectVao_);
        glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectEbo_);
        const GLsizei es = sizeof(EffectVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, es, reinterpret_cast<void*>(offsetof(EffectVertex, color)));

        glGenVertexArrays(1, &overlayVao_);
        glGenBuffers(1, &overlayVbo_);
        glBindVertexArray(overlayVao_);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
        const GLsizei os = sizeof(OverlayVertex);
        const int parts[6][2] = {{2, 0}, {2, 2}, {4, 4}, {4, 8}, {4, 12}, {4, 16}};
        for (int i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, parts[i][0], GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(parts[i][1] * sizeof(float)));
        }
        glBindVertexArray(0);

        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::setDpi(ddpi);
        if (!syncSize()) {
            error = "cannot create the OpenGL frame target";
            return false;
        }
        return true;
    }

    bool headless() const override { return false; }
    std::string description() const override {
        return description_ + (samples_ > 1 ? ", " + std::to_string(samples_) + "x MSAA" : std::string());
    }
    bool quitRequested() const override { return quit_; }
    int preferredShadowResolution() const override { return software_ ? 1024 : 2048; }

    void beginFrame() override {
        frameBegin_ = std::chrono::steady_clock::now();  // after any wait of the frame pacer
        if (ownsEvents_) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) quit_ = true;
        } else {
            SDL_PumpEvents();
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) quit_ = true;
        }
        syncSize();
    }

    void drawScene(const FrameData& frame) override {
        ++frameNo_;
        frameStart_ = std::chrono::steady_clock::now();
        times_.mark("game");
        uploadBones(frame);
        shadowOn_ = frame.shadow.enabled && frame.lighting.hasLight;
        if (shadowOn_) drawShadowMap(frame);
        times_.mark(shadowRedraws_ > shadowRedrawsShown_ ? "shadow-redraw" : "shadow");
        shadowRedrawsShown_ = shadowRedraws_;
        // The 3D pass draws at the render scale (the interface stays sharp at full size).
        const int ww = std::max(1, static_cast<int>(std::lround(scene_.w * scale_)));
        const int wh = std::max(1, static_cast<int>(std::lround(scene_.h * scale_)));
        const bool scaled = ww != scene_.w || wh != scene_.h;
        if (scaled && (world_.w != ww || world_.h != wh || !world_.fbo)) makeTarget(world_, ww, wh);
        if (samples_ > 1 && (msaa_.w != ww || msaa_.h != wh || !msaa_.fbo)) makeTarget(msaa_, ww, wh, samples_);
        const Target& t = samples_ > 1 ? msaa_ : scaled ? world_ : out();
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.w, t.h);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        toTarget_ = static_cast<float>(t.w) / static_cast<float>(scene_.w);
        masked_ = markOccluders(frame.overlayOccluders, t.w, t.h);
        times_.mark("clear");
        // A camera that clears the whole screen hides every camera drawn before it: start there.
        std::size_t first = 0;
        for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
            const CameraView& v = frame.cameras[i];
            const bool clears = v.clearFlags == CameraClearFlags::Skybox || v.clearFlags == CameraClearFlags::SolidColor;
            if (clears && v.pixelRect.x <= 0 && v.pixelRect.y <= 0 && v.pixelRect.xMax() >= scene_.w && v.pixelRect.yMax() >= scene_.h)
                first = i;
        }
        for (std::size_t i = first; i < frame.cameras.size(); ++i) {
            drawCamera(frame, frame.cameras[i], t);
            times_.mark("camera" + std::to_string(i) + "(" + std::to_string(static_cast<int>(frame.cameras[i].pixelRect.height)) + ")");
        }
        glDisable(GL_STENCIL_TEST);
        if (samples_ > 1) {
            // Resolve the samples (same size), then scale up when drawing smaller.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled ? world_.fbo : out().fbo);
            if (scaled && (world_.w != ww || world_.h != wh || !world_.fbo)) makeTarget(world_, ww, wh);
            glBlitFramebuffer(0, 0, t.w, t.h, 0, 0, t.w, t.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        if (scaled) {
            // Stretched over the screen by a full-screen quad. Drawn straight into the window,
            // the quad also writes the far depth: that is the interface's depth clear, with no
            // pass of its own over the whole window.
            glBindFramebuffer(GL_FRAMEBUFFER, out().fbo);
            glViewport(0, 0, scene_.w, scene_.h);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glDisable(GL_STENCIL_TEST);
            glDisable(GL_SCISSOR_TEST);
            if (direct_) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_ALWAYS);
                glDepthMask(GL_TRUE);
                overlayDepthCleared_ = true;
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            glUseProgram(copyProg_);
            curProg_ = copyProg_;
            glUniform1f(glGetUniformLocation(copyProg_, "uDepth"), 0.99999f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, world_.color);
            glUniform1i(glGetUniformLocation(copyProg_, "uTex"), 0);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glBindVertexArray(0);
            glDepthFunc(GL_LESS);
            glDisable(GL_DEPTH_TEST);
        }
        pruneCaches();
        times_.mark("upscale");
    }

    void drawOverlay(const std::vector<DrawCommand>& commands) override {
        glBindFramebuffer(GL_FRAMEBUFFER, out().fbo);
        glViewport(0, 0, scene_.w, scene_.h);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        if (!overlayDepthCleared_) glClear(GL_DEPTH_BUFFER_BIT);
        overlayDepthCleared_ = false;
        times_.mark("ui-clear");
        overlayW_ = scene_.w;
        overlayH_ = scene_.h;
        overlayKindUsed_ = -1;
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(overlayVao_);
        const float n = static_cast<float>(commands.size()) + 2;
        auto depthOf = [n](std::size_t i) { return 1.0f - 2.0f * (static_cast<float>(i) + 1) / n; };
        // Opaque quads first, nearest (latest) first, writing depth: whatever they cover later
        // fails the depth test and is never shaded.
        glDisable(GL_BLEND);
        stats_.begin("ui-opaque");
        for (std::size_t i = commands.size(); i-- > 0;) {
            if (isOpaque(commands[i])) addCommand(commands[i], depthOf(i));
            else if (DrawCommand inner; opaqueInterior(commands[i], inner)) addCommand(inner, depthOf(i));
        }
        flushOverlay();
        stats_.end();
        times_.mark("ui-opaque");
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        stats_.begin("ui-blended");
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (!isOpaque(commands[i])) addCommand(commands[i], depthOf(i));
        flushOverlay();
        stats_.end();
        stats_.scale = scale_;
        stats_.frameDone(scene_.w * scene_.h);
        times_.mark("ui");
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        curClip_ = Rect{0, 0, 0, 0};
        curTex_ = 0;
        curKind_ = 0;
    }

    void present() override {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        if (!direct_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, scene_.w, scene_.h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        times_.mark("copy");
        SDL_GL_SwapWindow(window_);
        times_.mark("swap");
        times_.frameDone(scale_);
        drawn_ = true;
        adaptScale();
    }

    bool screenshot(const std::string& path) override {
        if (!drawn_) return false;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(scene_.w) * scene_.h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, out().fbo);
        // Drawn straight into the window, the frame is still in its back buffer (a software
        // rasteriser keeps it after the swap); later frames are kept off screen so further
        // shots read exactly what was shown.
        if (direct_) glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, scene_.w, scene_.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        direct_ = false;
        // GL rows run bottom-up, PNG rows top-down; drop alpha so the file shows what the screen showed.
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(scene_.w) * scene_.h * 3);
        for (int y = 0; y < scene_.h; ++y)
            for (int x = 0; x < scene_.w; ++x)
                std::memcpy(&rgb[(static_cast<std::size_t>(scene_.h - 1 - y) * scene_.w + x) * 3],
                            &px[(static_cast<std::size_t>(y) * scene_.w + x) * 4], 3);
        if (!stbi_write_png(path.c_str(), scene_.w, scene_.h, 3, rgb.data(), scene_.w * 3)) {
            log::error("Screenshot: cannot write '" + path + "'");
            return false;
        }
        return true;
    }

private:
    // Automatic render scale (software rasterisers): the busy time of a frame — the game's
    // update, the drawing and the swap (it waits for the rasteriser) — steers the 3D pass's
    // size in steps between full and 0.4 so that frames fit in 1/60 s. A window of 20 frames
    // is judged by its slow end (the third slowest frame), not its mean: a player sees the
    // frames that miss, and a mean just under the budget still misses one frame in three.
    // What each step cost when last tried is remembered: a frame whose cost does not come from
    // the pixels (many triangles) is not made blurry for nothing, a step seen to miss is not
    // tried again for a while, and a larger step is tried only with room to spare, since it
    // costs more than the one that fits.
    void adaptScale() {
        if (!autoScale_) return;
        const auto now = std::chrono::steady_clock::now();
        // From the start of the frame (the game's update), not from the last swap: a frame
        // limiter's wait between frames is not drawing time.
        const auto from = frameBegin_.time_since_epoch().count() != 0 && frameBegin_ < frameStart_ ? frameBegin_ : frameStart_;
        const double ms = std::chrono::duration<double, std::milli>(now - from).count();
        if (ms > 250) {
            // A hitch (a scene loading, a stall elsewhere) says nothing about drawing, and what
            // each step cost before it may no longer hold.
            for (ScaleStep& st : steps_) st = ScaleStep{};
            scaleFrames_ = 0;
            return;
        }
        scaleWindow_[static_cast<std::size_t>(scaleFrames_)] = ms;
        if (++scaleFrames_ < kWindow) return;
        scaleFrames_ = 0;
        std::array<double, kWindow> sorted = scaleWindow_;
        std::nth_element(sorted.begin(), sorted.begin() + (kWindow - 3), sorted.end());
        const double slow = sorted[kWindow - 3];
        const int step = scaleStep_;
        ScaleStep& here = steps_[step];
        here.ms = here.tried ? here.ms * 0.5 + slow * 0.5 : slow;
        here.tried = true;
        here.age = 0;
        for (ScaleStep& st : steps_) ++st.age;
        // What a step cost is forgotten after a while (the scene changes), so it is tried again.
        auto known = [&](int i) { return steps_[i].tried && steps_[i].age < kRemember; };
        const double budget = kBudgetMs;
        if (here.ms > budget) {
            // Smaller only while smaller has not been seen to cost as much; when it has, the
            // sharper step above if that costs no more.
            const bool smallerHelps = step + 1 < kSteps && (!known(step + 1) || steps_[step + 1].ms < here.ms - 0.5);
            const bool largerSame = step > 0 && known(step - 1) && steps_[step - 1].ms <= here.ms + 0.25;
            // Far over (a heavy scene just started at a large step), two steps at once.
            if (smallerHelps) scaleStep_ += here.ms > budget * 1.4 && step + 2 < kSteps && !known(step + 1) ? 2 : 1;
            else if (largerSame) --scaleStep_;
        } else if (step > 0) {
            // Larger when it was seen to fit lately, or, not tried lately, when this step leaves
            // room for what the larger one adds; so far under the budget that what the larger
            // one cost then no longer holds, it is tried again.
            if (here.ms < budget * 0.6) steps_[step - 1] = ScaleStep{};
            const bool fits = known(step - 1) ? steps_[step - 1].ms <= budget : here.ms < budget * kRoom;
            if (fits) --scaleStep_;
        }
        scale_ = 1.0f - 0.1f * static_cast<float>(scaleStep_);
    }

    bool syncSize() {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        dw = std::max(dw, 1);
        dh = std::max(dh, 1);
        if (dw == scene_.w && dh == scene_.h && scene_.fbo) return true;
        bool ok = makeTarget(scene_, dw, dh);
        window_t_.w = dw;
        window_t_.h = dh;
        if (samples_ > 1 && !makeTarget(msaa_, std::max(1, static_cast<int>(std::lround(dw * scale_))),
                                        std::max(1, static_cast<int>(std::lround(dh * scale_))), samples_)) {
            // The driver refused the multisampled target: draw without it.
            destroyTarget(msaa_);
            samples_ = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawn_ = false;
        Screen::setSize(dw, dh);
        return ok;
    }

    // ---- meshes, textures ---------------------------------------------------------------

    static void freeMesh(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
        m = GpuMesh{};
    }

    GpuMesh& mesh(const Mesh& m) {
        GpuMesh& g = meshes_[m.instanceId()];
        g.lastUsed = frameNo_;
        if (g.vao && g.version == m.version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            const GLsizei s = 20 * sizeof(float);
            const int parts[6][2] = {{3, 0}, {3, 3}, {2, 6}, {4, 8}, {4, 12}, {4, 16}};
            for (int i = 0; i < 6; ++i) {
                glEnableVertexAttribArray(i);
                glVertexAttribPointer(i, parts[i][0], GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(parts[i][1] * sizeof(float)));
            }
            for (int i = 6; i <= 12; ++i) {
                glEnableVertexAttribArray(i);
                glVertexAttribDivisor(i, 1);
            }
        }
        const int n = m.vertexCount();
        const bool hasN = m.normals().count() == n, hasUV = m.uv().count() == n, hasC = m.colors().count() == n;
        const bool hasW = m.boneWeights().count() == n;
        std::vector<float> data;
        data.reserve(static_cast<std::size_t>(n) * 20);
        for (int i = 0; i < n; ++i) {
            const Vector3 p = m.vertices()[i];
            const Vector3 nr = hasN ? m.normals()[i] : Vector3::zero();
            const Vector2 t = hasUV ? m.uv()[i] : Vector2::zero();
            const Color c = hasC ? m.colors()[i] : Color::white();
            const BoneWeight w = hasW ? m.boneWeights()[i] : BoneWeight{};
            data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, t.x, t.y, c.r, c.g, c.b, c.a,
                                     float(w.index[0]), float(w.index[1]), float(w.index[2]), float(w.index[3]),
                                     w.weight[0], w.weight[1], w.weight[2], w.weight[3]});
        }
        std::vector<std::uint32_t> idx;
        g.submeshes.clear();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& tri = m.getTriangles(s);
            g.submeshes.push_back({static_cast<GLsizei>(idx.size()), static_cast<GLsizei>(tri.size())});
            idx.insert(idx.end(), tri.begin(), tri.end());
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(std::uint32_t), idx.data(), GL_STATIC_DRAW);
        g.version = m.version();
        return g;
    }

    GpuTexture& gpuTexture(const Texture& t) {
        GpuTexture& g = textures_[t.instanceId()];
        g.lastUsed = frameNo_;
        if (g.tex && g.version == t.version()) return g;
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        const bool point = t.filterMode == FilterMode::Point;
        glGenerateMipmap(GL_TEXTURE_2D);
        // Trilinear filtering reads twice the texels; a software rasteriser takes the nearer mip level.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point ? GL_NEAREST : software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = t.wrapMode == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.opaque = true;
        const auto& px = t.pixels();
        for (std::size_t i = 3; i < px.size(); i += 4)
            if (px[i] != 255) {
                g.opaque = false;
                break;
            }
        g.version = t.version();
        return g;
    }
    GLuint texture(const Texture& t) { return gpuTexture(t).tex; }

    void pruneCaches() {
        // Meshes and textures unused for a few seconds are gone or hidden; free their GPU copies.
        if (frameNo_ % 120 != 0) return;
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (frameNo_ - it->second.lastUsed > 240) {
                freeMesh(it->second);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (frameNo_ - it->second.lastUsed > 240) {
                glDeleteTextures(1, &it->second.tex);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ---- batching -------------------------------------------------------------------------

    void uploadBones(const FrameData& frame) {
        bonesData_.clear();
        bonesData_.reserve(frame.bones.size() * 12);
        for (const Matrix4x4& m : frame.bones)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) bonesData_.push_back(m.m[c * 4 + r]);
        if (bonesData_.empty()) bonesData_.assign(12, 0);
        glBindBuffer(GL_TEXTURE_BUFFER, bonesBuf_);
        glBufferData(GL_TEXTURE_BUFFER, bonesData_.size() * sizeof(float), bonesData_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
    }

    // Appends the instances of one draw to a batch list; merge: join an equal batch seen before.
    void collect(const FrameData& frame, const MeshDraw& d, std::vector<Batch>& batches, std::map<BatchKey, std::size_t>* merge) {
        GpuMesh& g = mesh(*d.mesh);
        if (d.submesh < 0 || d.submesh >= static_cast<int>(g.submeshes.size()) || g.submeshes[d.submesh].second == 0) return;
        const Material& m = *d.material;
        Texture* tex = m.mainTexture().get();
        BatchKey key{&g, d.submesh, tex ? texture(*tex) : white_, m.lit() ? 1 : 0, m.cutout() ? 1 : 0, 0,
                     static_cast<int>(std::lround(m.getFloat("_Offset", 0))), m.blendMode() == BlendMode::Additive ? 1 : 0,
                     {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y},
                     m.specularStrength(), m.glossiness(), mathf::clamp01(m.getFloat("_Metallic", 0)), d.bones >= 0 ? 1 : 0};
        const Color tint = m.tint();
        GpuInstance in{};
        std::memcpy(in.tint, &tint, sizeof in.tint);
        in.paint[0] = in.paint[1] = in.paint[2] = 1;
        in.params[0] = static_cast<float>(d.bones);
        in.params[3] = d.receiveShadows ? 1.0f : 0.0f;
        auto add = [&](const Matrix4x4& model, const Color* paint) {
            GpuInstance i = in;
            std::memcpy(i.model, model.m, sizeof i.model);
            if (paint) {
                i.paint[0] = paint->r;
                i.paint[1] = paint->g;
                i.paint[2] = paint->b;
            }
            BatchKey k = key;
            k.mirrored = d.bones < 0 && model.determinant() < 0 ? 1 : 0;
            if (merge) {
                auto [it, fresh] = merge->emplace(k, batches.size());
                if (fresh) batches.push_back(Batch{k, 0, {}});
                batches[it->second].items.push_back(i);
            } else {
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

    // Uploads every batch's instances into one buffer and records where each starts.
    void uploadInstances(std::vector<Batch>& batches) {
        instData_.clear();
        for (Batch& b : batches) {
            b.first = instData_.size();
            instData_.insert(instData_.end(), b.items.begin(), b.items.end());
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, instData_.size() * sizeof(GpuInstance), instData_.data(), GL_STREAM_DRAW);
    }

    void drawBatch(const Batch& b, bool colour) {
        const BatchKey& k = b.key;
        const auto [first, count] = k.mesh->submeshes[k.submesh];
        int bits = (k.skinned ? kSkinned : 0) | (k.cutout ? kCutout : 0);
        if (!colour) {
            bits |= kShadowPass;
        } else {
            if (k.texture != white_) bits |= kTextured;
            if (k.lit) bits |= kLit | (k.specular > 0 ? kSpecular : 0) | (shadowOn_ ? kShadows : 0);
            bits |= pass_.fogMode << kFogShift;
        }
        MeshVariant* var = useVariant(bits);
        if (!var) return;
        const MeshUniforms& u = var->u;
        glBindVertexArray(k.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const GLsizei s = sizeof(GpuInstance);
        const std::size_t base = b.first * sizeof(GpuInstance);
        for (int i = 0; i < 7; ++i)
            glVertexAttribPointer(6 + i, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
        glUniform4f(u.st, k.st[0], k.st[1], k.st[2], k.st[3]);
        if (colour && (bits & kSpecular)) {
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
        stats_.drawn(static_cast<double>(count) / 3 * static_cast<double>(b.items.size()));
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * 4),
                                static_cast<GLsizei>(b.items.size()));
        if (offset) glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // ---- shadows --------------------------------------------------------------------------

    void drawShadowMap(const FrameData& frame) {
        const ShadowPass& s = frame.shadow;
        if (!shadowFbo_ || shadowRes_ != s.resolution) {
            if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
            if (shadowTex_) glDeleteTextures(1, &shadowTex_);
            shadowRes_ = s.resolution;
            glGenTextures(1, &shadowTex_);
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowRes_, shadowRes_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Outside the map everything is lit: a border at the far depth passes every comparison.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
            const float border[4] = {1, 1, 1, 1};
            glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glGenFramebuffers(1, &shadowFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                log::error("Render: the shadow map target is not available; drawing without shadows");
                shadowRes_ = -1;
            }
            // The still casters' depth, kept from frame to frame (see below).
            if (staticFbo_) glDeleteFramebuffers(1, &staticFbo_);
            if (staticDepth_) glDeleteRenderbuffers(1, &staticDepth_);
            glGenRenderbuffers(1, &staticDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, staticDepth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, std::max(shadowRes_, 1), std::max(shadowRes_, 1));
            glGenFramebuffers(1, &staticFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, staticDepth_);
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
            staticOk_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            staticKey_ = 0;
        }
        if (shadowRes_ <= 0) {
            shadowOn_ = false;
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowRes_, shadowRes_);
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
        glPolygonOffset(3.5f, 8.0f);
        pass_ = PassUniforms{};
        pass_.viewProj = s.viewProj;
        ++passStamp_;
        curProg_ = 0;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_BUFFER, bonesTex_);
        glActiveTexture(GL_TEXTURE0);
        // Casters that stood still since the last frame are drawn once into a depth map of their
        // own and copied in while they and the light's box stay the same (a stadium's crowd, a
        // town's houses and trees); only what moves is drawn every frame.
        std::vector<const MeshDraw*> still, moving;
        std::unordered_map<std::uint64_t, std::uint64_t> seen;
        seen.reserve(casterHash_.size() + 16);
        std::uint64_t stillKey = hashBytes(&s.viewProj, sizeof s.viewProj, static_cast<std::uint64_t>(shadowRes_));
        long stillTris = 0;
        for (const MeshDraw& d : s.casters) {
            if (d.bones >= 0) {
                moving.push_back(&d);
                continue;
            }
            const std::uint64_t slot = d.owner * 1000003u + static_cast<std::uint64_t>(d.submesh);
            const std::uint64_t h = casterHash(frame, d);
            auto it = casterHash_.find(slot);
            const bool stood = it != casterHash_.end() && it->second == h;
            seen[slot] = h;
            if (stood) {
                still.push_back(&d);
                stillKey = hashBytes(&h, sizeof h, stillKey);
                stillTris += static_cast<long>(d.mesh->getTriangles(d.submesh).count() / 3) * std::max(1, d.instanceCount);
            } else {
                moving.push_back(&d);
            }
        }
        casterHash_.swap(seen);
        // A few still casters are cheaper to draw again than the copy.
        const bool cache = staticOk_ && stillTris >= 4000;
        if (!cache) {
            moving.clear();
            for (const MeshDraw& d : s.casters) moving.push_back(&d);
            staticKey_ = 0;
        }
        auto drawCasters = [&](const std::vector<const MeshDraw*>& draws) {
            batches_.clear();
            merge_.clear();
            for (const MeshDraw* d : draws) collect(frame, *d, batches_, &merge_);
            uploadInstances(batches_);
            for (const Batch& b : batches_) drawBatch(b, false);
        };
        stats_.begin("shadow");
        if (cache) {
            if (stillKey != staticKey_) {
                glBindFramebuffer(GL_FRAMEBUFFER, staticFbo_);
                glClear(GL_DEPTH_BUFFER_BIT);
                drawCasters(still);
                staticKey_ = stillKey;
                ++shadowRedraws_;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, staticFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
            glBlitFramebuffer(0, 0, shadowRes_, shadowRes_, 0, 0, shadowRes_, shadowRes_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        }
        drawCasters(moving);
        stats_.end();
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }

    static std::uint64_t hashBytes(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
        return h;
    }

    // What a rigid caster's depth depends on: its mesh, where it (and each copy) stands, its holes.
    static std::uint64_t casterHash(const FrameData& frame, const MeshDraw& d) {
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
        for (int j = 0; j < d.instanceCount; ++j)
            h = hashBytes(frame.instances[static_cast<std::size_t>(d.firstInstance + j)].model.m, sizeof(float) * 16, h);
        return h;
    }

    // ---- the 3D pass ----------------------------------------------------------------------

    // Writes 1 into the stencil under big opaque interface panels; true when any.
    bool markOccluders(const std::vector<Rect>& rects, int w, int h) {
        if (rects.empty()) return false;
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        overlayW_ = w;
        overlayH_ = h;
        overlayKindUsed_ = -1;
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(overlayVao_);
        overlayVerts_.clear();
        for (const Rect& r : rects) {
            DrawCommand c;
            c.rect = Rect(r.x * toTarget_, r.y * toTarget_, r.width * toTarget_, r.height * toTarget_);
            quad(c, 0, 0);
        }
        curTex_ = white_;
        curKind_ = 0;
        flushOverlay();
        curTex_ = 0;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glDepthMask(GL_TRUE);
        return true;
    }

    // The uniforms of a camera's pass; each variant takes them when first used in it.
    void setLighting(const FrameData& frame, const CameraView& v, const Matrix4x4& viewProj) {
        const SceneLighting& L = frame.lighting;
        PassUniforms& p = pass_;
        p.viewProj = viewProj;
        p.view = v.view;
        p.camPos = v.position;
        p.lightDir = L.hasLight ? L.lightDirection : Vector3{0, -1, 0};
        p.lightColor = L.hasLight ? L.lightColor * L.lightIntensity : Color::black();
        p.ambientSky = L.hemisphere ? L.ambientSky : L.ambient;
        p.ambientGround = L.hemisphere ? L.ambientGround : L.ambient;
        p.fogMode = !(L.fog && v.fog) ? 0 : L.fogMode < 1.5f ? 1 : L.fogMode < 2.5f ? 2 : 3;
        const float fp[4] = {float(L.fogMode), L.fogDensity, L.fogStart, L.fogEnd};
        std::memcpy(p.fogParams, fp, sizeof fp);
        p.fogColor = L.fogColor;
        p.shadowVP = shadowOn_ ? frame.shadow.viewProj : Matrix4x4::identity();
        p.shadowStrength = shadowOn_ ? frame.shadow.strength : 0;
        p.normalOffset = shadowOn_ ? frame.shadow.texelWorld * 2.5f : 0;
        ++passStamp_;
        curProg_ = 0;
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowOn_ ? shadowTex_ : 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_BUFFER, bonesTex_);
        glActiveTexture(GL_TEXTURE0);
    }

    // The mesh program of these bits, built on first use; null (logged once) when it fails.
    MeshVariant* variant(int bits, std::string* error = nullptr) {
        auto it = variants_.find(bits);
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
            glUseProgram(v.prog);
            glUniform1i(v.u.tex, 0);
            glUniform1i(v.u.bones, 1);
            glUniform1i(v.u.shadowMap, 2);
            curProg_ = v.prog;
        } else {
            log::error("Render: mesh shader variant " + std::to_string(bits) + " does not build: " + err);
            if (error) *error = err;
        }
        MeshVariant& slot = variants_[bits] = v;
        return slot.prog ? &slot : nullptr;
    }

    // Makes the variant current with the pass's uniforms.
    MeshVariant* useVariant(int bits) {
        MeshVariant* v = variant(bits);
        if (!v) return nullptr;
        if (v->prog != curProg_) {
            glUseProgram(v->prog);
            curProg_ = v->prog;
        }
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

    void drawSky(const FrameData& frame, const CameraView& v, const Matrix4x4& viewProj) {
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProg_);
        glUniform1f(glGetUniformLocation(skyProg_, "uDepth"), 1.0f);
        uniformMatrix(glGetUniformLocation(skyProg_, "uInvViewProj"), viewProj.inverse());
        glUniform3f(glGetUniformLocation(skyProg_, "uCamPos"), v.position.x, v.position.y, v.position.z);
        const SceneLighting& L = frame.lighting;
        uniformRgb(glGetUniformLocation(skyProg_, "uSky"), L.sky);
        uniformRgb(glGetUniformLocation(skyProg_, "uHorizon"), L.horizon);
        uniformRgb(glGetUniformLocation(skyProg_, "uGround"), L.hemisphere ? L.ambientGround : L.horizon * 0.55f);
        const Vector3 ld = L.hasLight ? L.lightDirection : Vector3{0, -1, 0};
        glUniform3f(glGetUniformLocation(skyProg_, "uSunDir"), ld.x, ld.y, ld.z);
        uniformRgb(glGetUniformLocation(skyProg_, "uSunColor"), L.hasLight ? L.lightColor * L.lightIntensity : Color::black());
        glUniform1f(glGetUniformLocation(skyProg_, "uClouds"), mathf::clamp01(L.clouds));
        glUniform1f(glGetUniformLocation(skyProg_, "uTime"), L.time);
        glUniform1i(glGetUniformLocation(skyProg_, "uCloudTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cloud_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDepthMask(GL_TRUE);
    }

    void drawCamera(const FrameData& frame, const CameraView& v, const Target& target) {
        const bool post = v.post.enabled;
        const float k = toTarget_;  // screen pixels to the 3D target's pixels
        const int vx = static_cast<int>(std::lround(v.pixelRect.x * k)), vy = static_cast<int>(std::lround(v.pixelRect.y * k));
        const int vw = std::max(1, static_cast<int>(std::lround(v.pixelRect.width * k)));
        const int vh = std::max(1, static_cast<int>(std::lround(v.pixelRect.height * k)));
        if (post) {
            if (post_.w != vw || post_.h != vh || !post_.fbo) makeTarget(post_, vw, vh);
            glBindFramebuffer(GL_FRAMEBUFFER, post_.fbo);
            glViewport(0, 0, vw, vh);
            glDisable(GL_SCISSOR_TEST);
            glDisable(GL_STENCIL_TEST);
            // The camera's own target starts from what is under it when it clears only depth.
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            glViewport(vx, vy, vw, vh);
            glEnable(GL_SCISSOR_TEST);
            glScissor(vx, vy, vw, vh);
            if (masked_) glEnable(GL_STENCIL_TEST);
        }
        glDepthMask(GL_TRUE);
        const Matrix4x4 viewProj = v.projection * v.view;
        switch (v.clearFlags) {
            case CameraClearFlags::SolidColor:
                glClearColor(v.background.r, v.background.g, v.background.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        setLighting(frame, v, viewProj);

        // Opaque: equal draws merged into instanced batches, nearest batch first.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        batches_.clear();
        merge_.clear();
        for (const MeshDraw& d : v.opaque) collect(frame, d, batches_, &merge_);
        const std::size_t opaqueBatches = batches_.size();
        // Blended: in their back-to-front order, neighbours that match still share a call.
        for (const MeshDraw& d : v.transparent) collect(frame, d, batches_, nullptr);
        uploadInstances(batches_);
        times_.mark("cam-setup");
        stats_.begin("opaque");
        for (std::size_t i = 0; i < opaqueBatches; ++i) drawBatch(batches_[i], true);
        stats_.end();
        times_.mark("cam-opaque");

        if (v.clearFlags == CameraClearFlags::Skybox) {
            stats_.begin("sky");
            drawSky(frame, v, viewProj);
            stats_.end();
            times_.mark("cam-sky");
            glEnable(GL_CULL_FACE);
            curProg_ = 0;  // the sky had its own program
        }

        if (opaqueBatches < batches_.size()) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            stats_.begin("blended");
            for (std::size_t i = opaqueBatches; i < batches_.size(); ++i) {
                if (batches_[i].key.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                drawBatch(batches_[i], true);
            }
            stats_.end();
        }

        if (!v.effects.empty()) {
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
                glBindTexture(GL_TEXTURE_2D, b.texture ? texture(*b.texture) : white_);
                glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
                glBufferData(GL_ARRAY_BUFFER, b.vertices.size() * sizeof(EffectVertex), b.vertices.data(), GL_STREAM_DRAW);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectEbo_);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, b.indices.size() * sizeof(std::uint32_t), b.indices.data(), GL_STREAM_DRAW);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);

        if (post) {
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            glViewport(vx, vy, vw, vh);
            if (masked_) glEnable(GL_STENCIL_TEST);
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
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glBindVertexArray(0);
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
    }

    // ---- the interface pass -----------------------------------------------------------------

    bool isOpaque(const DrawCommand& c) {
        if (c.type == DrawCommand::Type::Text) return false;
        if (c.color.a < 1 || c.radius > 0 || c.softness > 0) return false;
        if (c.gradient && c.colorBottom.a < 1) return false;
        if (c.borderWidth > 0 && c.borderColor.a < 1) return false;
        if (c.type == DrawCommand::Type::Image && !c.texture.empty()) {
            Texture* t = Textures::find(c.texture).get();
            if (t && !gpuTexture(*t).opaque) return false;
        }
        return true;
    }

    // The inside of a rounded, bordered or soft box of opaque colours, away from its edge: a
    // plain opaque quad of the same colours (the gradient sampled where it lies), drawn with
    // the opaque quads, so the box itself is blended only along its edge.
    bool opaqueInterior(const DrawCommand& c, DrawCommand& inner) const {
        if (c.type == DrawCommand::Type::Text || (c.type == DrawCommand::Type::Image && !c.texture.empty())) return false;
        if (c.color.a < 1 || (c.gradient && c.colorBottom.a < 1)) return false;
        if (c.borderWidth > 0 && c.borderColor.a < 1) return false;
        const float x0 = c.rect.xMin(), y0 = c.rect.yMin(), x1 = c.rect.xMax(), y1 = c.rect.yMax();
        const float half = std::min(x1 - x0, y1 - y0) * 0.5f;
        const float radius = std::min(c.radius, half);
        const float k = std::ceil(std::max({radius, c.softness + 1, c.borderWidth + 1}));
        if (x1 - x0 - 2 * k < 8 || y1 - y0 - 2 * k < 8) return false;
        inner = c;
        inner.rect = Rect::minMaxRect(x0 + k, y0 + k, x1 - k, y1 - k);
        inner.radius = inner.softness = inner.borderWidth = 0;
        inner.type = DrawCommand::Type::Rect;
        if (c.gradient) {
            // The box's gradient runs over its quad, grown by the softness.
            const float g0 = y0 - c.softness, g1 = y1 + c.softness;
            auto at = [&](float y) { return Color::lerp(c.colorBottom, c.color, (y - g0) / std::max(1e-3f, g1 - g0)); };
            inner.color = at(y1 - k);
            inner.colorBottom = at(y0 + k);
        }
        return true;
    }

    void setOverlayState(GLuint tex, const Rect& clip, int kind) {
        if (tex == curTex_ && clip == curClip_ && kind == curKind_) return;
        flushOverlay();
        curTex_ = tex;
        curKind_ = kind;
        if (clip != curClip_) {
            curClip_ = clip;
            if (clip.width > 0 && clip.height > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(int(clip.xMin()), int(clip.yMin()), int(std::ceil(clip.width)), int(std::ceil(clip.height)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
    }

    void flushOverlay() {
        if (overlayVerts_.empty()) return;
        if (curKind_ != overlayKindUsed_) {
            glUseProgram(overlayProgs_[curKind_]);
            glUniform2f(overlayScreenLoc_[curKind_], float(overlayW_), float(overlayH_));
            overlayKindUsed_ = curKind_;
        }
        if (curKind_ & kOverlayTextured) glBindTexture(GL_TEXTURE_2D, curTex_);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
        glBufferData(GL_ARRAY_BUFFER, overlayVerts_.size() * sizeof(OverlayVertex), overlayVerts_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlayVerts_.size()));
        overlayVerts_.clear();
    }

    // One quad of a command: rounded, bordered or soft boxes grow by their softness so the
    // blur fits; text glyphs and plain quads pass a huge half size so the edge never cuts.
    void quad(const DrawCommand& c, float depth, int mode, float u0 = 0, float v0 = 0, float u1 = 0, float v1 = 0,
              const Rect* glyph = nullptr, const Color* glyphColor = nullptr) {
        Rect r = glyph ? *glyph : c.rect;
        const float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
        const bool shaped = !glyph && (c.radius > 0 || c.softness > 0 || c.borderWidth > 0);
        const float grow = shaped ? c.softness : 0;
        const float qx0 = x0 - grow, qy0 = y0 - grow, qx1 = x1 + grow, qy1 = y1 + grow;
        const float big = 1e6f;
        const Color top = glyphColor ? *glyphColor : c.color;
        const Color bottom = glyphColor ? *glyphColor : (c.gradient ? c.colorBottom : c.color);
        if (mode == 0) u0 = u1 = whiteU_, v0 = v1 = whiteV_;
        auto vert = [&](float x, float y, float u, float v, const Color& col) {
            OverlayVertex o{x, y, u, v, col.r, col.g, col.b, col.a, x - cx, y - cy, shaped ? hx : big, shaped ? hy : big,
                            shaped ? std::min(c.radius, std::min(hx, hy)) : 0, shaped ? c.borderWidth : 0,
                            shaped ? c.softness : 0, depth, c.borderColor.r, c.borderColor.g, c.borderColor.b, c.borderColor.a};
            overlayVerts_.push_back(o);
        };
        // Texture v runs as the commands give it: text atlas rows top-down, images bottom-up.
        const float uA = mode == 0 ? u0 : (grow > 0 ? u0 - (u1 - u0) * grow / std::max(1e-3f, x1 - x0) : u0);
        const float uB = mode == 0 ? u1 : (grow > 0 ? u1 + (u1 - u0) * grow / std::max(1e-3f, x1 - x0) : u1);
        const float vA = mode == 0 ? v0 : (grow > 0 ? v0 - (v1 - v0) * grow / std::max(1e-3f, y1 - y0) : v0);
        const float vB = mode == 0 ? v1 : (grow > 0 ? v1 + (v1 - v0) * grow / std::max(1e-3f, y1 - y0) : v1);
        vert(qx0, qy0, uA, vA, bottom);
        vert(qx1, qy0, uB, vA, bottom);
        vert(qx1, qy1, uB, vB, top);
        vert(qx0, qy0, uA, vA, bottom);
        vert(qx1, qy1, uB, vB, top);
        vert(qx0, qy1, uA, vB, top);
    }

    void addCommand(const DrawCommand& c, float depth) {
        // A fully transparent command (a fader at rest) would shade every pixel for nothing.
        if (c.color.a <= 0 && (!c.gradient || c.colorBottom.a <= 0) && (c.borderWidth <= 0 || c.borderColor.a <= 0)) return;
        const int shaped = c.radius > 0 || c.softness > 0 || c.borderWidth > 0 ? kOverlayShaped : 0;
        switch (c.type) {
            case DrawCommand::Type::Rect:
                setOverlayState(0, c.clip, shaped);
                quad(c, depth, 0);
                break;
            case DrawCommand::Type::Image: {
                Texture* t = c.texture.empty() ? nullptr : Textures::find(c.texture).get();
                if (!t) {
                    setOverlayState(0, c.clip, shaped);
                    quad(c, depth, 0);
                } else {
                    setOverlayState(texture(*t), c.clip, kOverlayTextured | shaped);
                    quad(c, depth, 1, 0, 0, 1, 1);
                }
                break;
            }
            case DrawCommand::Type::Text: {
                glyphs_.clear();
                Font::defaultFont().layout(c, glyphs_);
                setOverlayState(atlas_, c.clip, kOverlayTextured);
                for (const GlyphQuad& g : glyphs_) quad(c, depth, 2, g.u0, g.v0, g.u1, g.v1, &g.rect, &g.color);
                break;
            }
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext ctx_ = nullptr;
    bool sdlInit_ = false;
    bool ownsEvents_ = true;
    bool quit_ = false;
    bool drawn_ = false;
    bool masked_ = false;
    bool shadowOn_ = false;
    bool software_ = false;
    int samples_ = 0;
    std::string description_;
    Target scene_, msaa_, post_, world_;
    Target window_t_;  // the window's own buffers (framebuffer 0)
    bool direct_ = false;  // the frame is composed in the window, not in scene_
    bool overlayDepthCleared_ = false;
    // Where the finished frame is composed.
    const Target& out() const { return direct_ ? window_t_ : scene_; }
    float scale_ = 1, toTarget_ = 1;
    bool autoScale_ = false;
    static constexpr int kWindow = 20;          // frames judged together
    std::array<double, kWindow> scaleWindow_{};
    int scaleFrames_ = 0;
    // Full size down to 0.4, in tenths: below half only when half misses (a slow or busy
    // machine), since the scaled-up copy of the whole screen costs the same at any scale.
    static constexpr int kSteps = 7;
    static constexpr double kBudgetMs = 15.0;  // of the 16.7 ms a frame may take, some room for the rest
    static constexpr double kRoom = 0.8;       // a step not tried lately is tried from this share of the budget
    static constexpr int kRemember = 90;       // windows (half a minute) a step's cost is trusted
    struct ScaleStep {
        double ms = 0;
        bool tried = false;
        int age = 0;
    };
    ScaleStep steps_[kSteps];
    int scaleStep_ = 0;
    std::chrono::steady_clock::time_point frameBegin_{};
    std::chrono::steady_clock::time_point frameStart_;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint staticFbo_ = 0, staticDepth_ = 0;  // the still shadow casters' depth
    bool staticOk_ = false;
    std::uint64_t staticKey_ = 0;             // what it holds: the light's box and the casters
    std::unordered_map<std::uint64_t, std::uint64_t> casterHash_;  // per caster: how it stood last frame
    long shadowRedraws_ = 0, shadowRedrawsShown_ = 0;
    int shadowRes_ = 0;
    GLuint effectProg_ = 0, skyProg_ = 0, postProg_ = 0;
    // The interface's programs by kind: textured (glyphs, images) and shaped (rounded, soft).
    static constexpr int kOverlayShaped = 1, kOverlayTextured = 2;
    GLuint overlayProgs_[4] = {0, 0, 0, 0};
    GLint overlayScreenLoc_[4] = {-1, -1, -1, -1};
    int curKind_ = 0, overlayKindUsed_ = -1, overlayW_ = 1, overlayH_ = 1;
    std::unordered_map<int, MeshVariant> variants_;
    PassUniforms pass_;
    std::uint64_t passStamp_ = 0;
    GLuint curProg_ = 0;
    GLuint copyProg_ = 0;
    GLuint white_ = 0, atlas_ = 0, cloud_ = 0, bonesBuf_ = 0, bonesTex_ = 0, instanceVbo_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
    GLuint effectVao_ = 0, effectVbo_ = 0, effectEbo_ = 0, overlayVao_ = 0, overlayVbo_ = 0, emptyVao_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::uint64_t frameNo_ = 0;
    std::vector<float> bonesData_;
    std::vector<Batch> batches_;
    std::map<BatchKey, std::size_t> merge_;
    std::vector<GpuInstance> instData_;
    std::vector<OverlayVertex> overlayVerts_;
    GLuint curTex_ = 0;
    Rect curClip_{0, 0, 0, 0};
    std::vector<GlyphQuad> glyphs_;
    PassStats stats_;
    StepTimes times_;
};

}  // namespace

std::unique_ptr<Renderer> createGlRenderer(const WindowOptions& options, std::string& error) {
    auto r = std::make_unique<GlRenderer>();
    if (!r->open(options, error)) {
        log::error("Render: " + error);
        return nullptr;
    }
    return r;
}

}  // namespace dd
