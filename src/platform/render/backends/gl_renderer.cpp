// The window back end: SDL2 window and OpenGL 3.3 core context through libepoxy. Every frame
// is drawn into an off-screen target of the window's drawable size and then copied to the
// window, so screenshots read the same pixels on any display (a hidden window or Xvfb too).
// Depends on SDL2, libepoxy, stb_image_write; nothing outside this module sees them.
#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace dd {
namespace {

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uST;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV * uST.xy + uST.zw;
    vColor = aColor;
    gl_Position = uViewProj * w;
})";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec4 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
out vec4 frag;
void main() {
    vec4 c = texture(uTex, vUV) * uTint * vColor;
    if (uLit == 1) {
        float len = length(vNormal);
        float nd = len > 1e-5 ? max(dot(vNormal / len, -uLightDir), 0.0) : 1.0;
        c.rgb *= uAmbient + uLightColor * nd;
    }
    if (uFog == 1) {
        float d = distance(vWorld, uCamPos);
        float f;
        if (uFogParams.x < 1.5) f = clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 1e-4), 0.0, 1.0);
        else if (uFogParams.x < 2.5) f = exp(-uFogParams.y * d);
        else f = exp(-(uFogParams.y * d) * (uFogParams.y * d));
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    frag = c;
})";

const char* kEffectVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

const char* kEffectFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 frag;
void main() { frag = texture(uTex, vUV) * vColor; })";

const char* kOverlayVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kOverlayFs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 frag;
void main() { frag = texture(uTex, vUV) * vColor; })";

// Full-screen passes: a triangle pair from the vertex id, no buffers.
const char* kQuadVs = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1.0 : 0.0,
                  (gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1.0 : 0.0);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kSkyFs = R"(#version 330 core
in vec2 vUV;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uSky;
uniform vec3 uHorizon;
out vec4 frag;
void main() {
    vec4 far = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    vec3 ground = uHorizon * 0.55;
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, pow(clamp(dir.y, 0.0, 1.0), 0.6))
                          : mix(uHorizon, ground, clamp(-dir.y * 4.0, 0.0, 1.0));
    frag = vec4(c, 1.0);
})";

const char* kPostFs = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
uniform float uVignette;
uniform float uSaturation;
uniform float uContrast;
uniform float uBrightness;
uniform vec3 uTint;
out vec4 frag;
void main() {
    vec3 c = texture(uTex, vUV).rgb * uBrightness;
    c = (c - 0.5) * uContrast + 0.5;
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, uSaturation) * uTint;
    float d = distance(vUV, vec2(0.5)) * 1.41421;
    c *= 1.0 - uVignette * smoothstep(0.45, 1.0, d);
    frag = vec4(clamp(c, 0.0, 1.0), 1.0);
})";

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
};

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
};

void destroyTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

bool makeTarget(Target& t, int w, int h) {
    destroyTarget(t);
    t.w = w;
    t.h = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void uniformMatrix(GLuint prog, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(glGetUniformLocation(prog, name), 1, GL_FALSE, m.m);
}
void uniformColor(GLuint prog, const char* name, const Color& c) {
    glUniform4f(glGetUniformLocation(prog, name), c.r, c.g, c.b, c.a);
}
void uniformRgb(GLuint prog, const char* name, const Color& c) { glUniform3f(glGetUniformLocation(prog, name), c.r, c.g, c.b); }

class GlRenderer final : public Renderer {
public:
    ~GlRenderer() override {
        if (ctx_) {
            for (auto& [id, m] : meshes_) freeMesh(m);
            for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
            destroyTarget(scene_);
            destroyTarget(post_);
            GLuint texs[] = {white_, atlas_};
            glDeleteTextures(2, texs);
            GLuint bufs[] = {effectVbo_, effectEbo_, overlayVbo_};
            glDeleteBuffers(3, bufs);
            GLuint vaos[] = {effectVao_, overlayVao_, emptyVao_};
            glDeleteVertexArrays(3, vaos);
            for (GLuint p : {meshProg_, effectProg_, overlayProg_, skyProg_, postProg_}) glDeleteProgram(p);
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
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        int w = std::max(o.width, 64), h = std::max(o.height, 64);
        if (o.portrait && w > h) std::swap(w, h);
        if (!o.portrait && h > w) std::swap(w, h);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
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
        meshProg_ = program(kMeshVs, kMeshFs, err);
        effectProg_ = meshProg_ ? program(kEffectVs, kEffectFs, err) : 0;
        overlayProg_ = effectProg_ ? program(kOverlayVs, kOverlayFs, err) : 0;
        skyProg_ = overlayProg_ ? program(kQuadVs, kSkyFs, err) : 0;
        postProg_ = skyProg_ ? program(kQuadVs, kPostFs, err) : 0;
        if (!postProg_) {
            error = "OpenGL shader build failed: " + err;
            return false;
        }
        const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* rend = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        description_ = std::string("OpenGL ") + (ver ? ver : "?") + " (" + (rend ? rend : "?") + ")";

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
        // The atlas is top-down and so are its v coordinates: upload as is.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.atlas().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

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
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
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
    std::string description() const override { return description_; }
    bool quitRequested() const override { return quit_; }

    void beginFrame() override {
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
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        glViewport(0, 0, scene_.w, scene_.h);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const CameraView& v : frame.cameras) drawCamera(frame, v);
        pruneCaches();
    }

    void drawOverlay(const std::vector<DrawCommand>& commands) override {
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        glViewport(0, 0, scene_.w, scene_.h);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(overlayProg_);
        glUniform2f(glGetUniformLocation(overlayProg_, "uScreen"), float(scene_.w), float(scene_.h));
        glUniform1i(glGetUniformLocation(overlayProg_, "uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(overlayVao_);
        verts_.clear();
        GLuint curTex = 0;
        Rect curClip{0, 0, 0, 0};
        auto flush = [&] {
            if (verts_.empty()) return;
            glBindTexture(GL_TEXTURE_2D, curTex);
            glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
            glBufferData(GL_ARRAY_BUFFER, verts_.size() * sizeof(float), verts_.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / 8));
            verts_.clear();
        };
        auto state = [&](GLuint tex, const Rect& clip) {
            if (tex == curTex && clip == curClip) return;
            flush();
            curTex = tex;
            if (clip != curClip) {
                curClip = clip;
                if (clip.width > 0 && clip.height > 0) {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(int(clip.xMin()), int(clip.yMin()), int(std::ceil(clip.width)), int(std::ceil(clip.height)));
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
            }
        };
        const Font& font = Font::defaultFont();
        for (const DrawCommand& c : commands) {
            switch (c.type) {
                case DrawCommand::Type::Rect:
                    state(white_, c.clip);
                    quad(c.rect, 0, 0, 1, 1, c.color);
                    break;
                case DrawCommand::Type::Image: {
                    Texture* t = c.texture.empty() ? nullptr : Textures::find(c.texture).get();
                    state(t ? texture(*t) : white_, c.clip);
                    quad(c.rect, 0, 0, 1, 1, c.color);
                    break;
                }
                case DrawCommand::Type::Text: {
                    glyphs_.clear();
                    font.layout(c, glyphs_);
                    state(atlas_, c.clip);
                    for (auto& g : glyphs_) quad(g.rect, g.u0, g.v0, g.u1, g.v1, g.color);
                    break;
                }
            }
        }
        flush();
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    void present() override {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, scene_.w, scene_.h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        SDL_GL_SwapWindow(window_);
        drawn_ = true;
    }

    bool screenshot(const std::string& path) override {
        if (!drawn_) return false;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(scene_.w) * scene_.h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, scene_.w, scene_.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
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
    bool syncSize() {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        dw = std::max(dw, 1);
        dh = std::max(dh, 1);
        if (dw == scene_.w && dh == scene_.h && scene_.fbo) return true;
        const bool ok = makeTarget(scene_, dw, dh);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawn_ = false;
        Screen::setSize(dw, dh);
        return ok;
    }

    void quad(const Rect& r, float u0, float v0, float u1, float v1, const Color& c) {
        const float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
        const float v[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                               {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (auto& p : v) verts_.insert(verts_.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
    }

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
            const GLsizei s = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<void*>(8 * sizeof(float)));
        }
        const int n = m.vertexCount();
        const bool hasN = m.normals().count() == n, hasUV = m.uv().count() == n, hasC = m.colors().count() == n;
        std::vector<float> data;
        data.reserve(static_cast<std::size_t>(n) * 12);
        for (int i = 0; i < n; ++i) {
            const Vector3 p = m.vertices()[i];
            const Vector3 nr = hasN ? m.normals()[i] : Vector3::zero();
            const Vector2 t = hasUV ? m.uv()[i] : Vector2::zero();
            const Color c = hasC ? m.colors()[i] : Color::white();
            data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, t.x, t.y, c.r, c.g, c.b, c.a});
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

    GLuint texture(const Texture& t) {
        GpuTexture& g = textures_[t.instanceId()];
        g.lastUsed = frameNo_;
        if (g.tex && g.version == t.version()) return g.tex;
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        const bool point = t.filterMode == FilterMode::Point;
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = t.wrapMode == WrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = t.version();
        return g.tex;
    }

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

    void drawCamera(const FrameData& frame, const CameraView& v) {
        const bool post = v.post.enabled;
        const int vx = static_cast<int>(v.pixelRect.x), vy = static_cast<int>(v.pixelRect.y);
        const int vw = std::max(1, static_cast<int>(v.pixelRect.width)), vh = std::max(1, static_cast<int>(v.pixelRect.height));
        if (post) {
            if (post_.w != vw || post_.h != vh || !post_.fbo) makeTarget(post_, vw, vh);
            glBindFramebuffer(GL_FRAMEBUFFER, post_.fbo);
            glViewport(0, 0, vw, vh);
            glDisable(GL_SCISSOR_TEST);
            // The camera's own target starts from what is under it when it clears only depth.
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
            glViewport(vx, vy, vw, vh);
            glEnable(GL_SCISSOR_TEST);
            glScissor(vx, vy, vw, vh);
        }
        glDepthMask(GL_TRUE);
        const Matrix4x4 viewProj = v.projection * v.view;
        switch (v.clearFlags) {
            case CameraClearFlags::SolidColor:
                glClearColor(v.background.r, v.background.g, v.background.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Skybox: {
                glClear(GL_DEPTH_BUFFER_BIT);
                glDisable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
                glDisable(GL_BLEND);
                glDisable(GL_CULL_FACE);
                glUseProgram(skyProg_);
                uniformMatrix(skyProg_, "uInvViewProj", viewProj.inverse());
                glUniform3f(glGetUniformLocation(skyProg_, "uCamPos"), v.position.x, v.position.y, v.position.z);
                uniformRgb(skyProg_, "uSky", frame.lighting.sky);
                uniformRgb(skyProg_, "uHorizon", frame.lighting.horizon);
                glBindVertexArray(emptyVao_);
                glDrawArrays(GL_TRIANGLES, 0, 6);
                glDepthMask(GL_TRUE);
                break;
            }
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glUseProgram(meshProg_);
        uniformMatrix(meshProg_, "uViewProj", viewProj);
        const SceneLighting& L = frame.lighting;
        Vector3 ld = L.hasLight ? L.lightDirection : Vector3{0, -1, 0};
        const Color lc = L.hasLight ? L.lightColor * L.lightIntensity : Color::black();
        glUniform3f(glGetUniformLocation(meshProg_, "uLightDir"), ld.x, ld.y, ld.z);
        uniformRgb(meshProg_, "uLightColor", lc);
        uniformRgb(meshProg_, "uAmbient", L.ambient);
        glUniform1i(glGetUniformLocation(meshProg_, "uFog"), L.fog ? 1 : 0);
        glUniform4f(glGetUniformLocation(meshProg_, "uFogParams"), float(L.fogMode), L.fogDensity, L.fogStart, L.fogEnd);
        uniformRgb(meshProg_, "uFogColor", L.fogColor);
        glUniform3f(glGetUniformLocation(meshProg_, "uCamPos"), v.position.x, v.position.y, v.position.z);
        glUniform1i(glGetUniformLocation(meshProg_, "uTex"), 0);
        glActiveTexture(GL_TEXTURE0);

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const MeshDraw& d : v.opaque) drawMesh(d);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const MeshDraw& d : v.transparent) {
            if (d.material->blendMode() == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            drawMesh(d);
        }

        if (!v.effects.empty()) {
            glDisable(GL_CULL_FACE);
            glUseProgram(effectProg_);
            uniformMatrix(effectProg_, "uViewProj", viewProj);
            glUniform1i(glGetUniformLocation(effectProg_, "uTex"), 0);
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
            glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
            glViewport(vx, vy, vw, vh);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glUseProgram(postProg_);
            glBindTexture(GL_TEXTURE_2D, post_.color);
            glUniform1i(glGetUniformLocation(postProg_, "uTex"), 0);
            glUniform1f(glGetUniformLocation(postProg_, "uVignette"), v.post.vignette);
            glUniform1f(glGetUniformLocation(postProg_, "uSaturation"), v.post.saturation);
            glUniform1f(glGetUniformLocation(postProg_, "uContrast"), v.post.contrast);
            glUniform1f(glGetUniformLocation(postProg_, "uBrightness"), v.post.brightness);
            uniformRgb(postProg_, "uTint", v.post.tint);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glBindVertexArray(0);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    void drawMesh(const MeshDraw& d) {
        GpuMesh& g = mesh(*d.mesh);
        if (d.submesh < 0 || d.submesh >= static_cast<int>(g.submeshes.size())) return;
        auto [first, count] = g.submeshes[d.submesh];
        if (count == 0) return;
        const Material& m = *d.material;
        uniformMatrix(meshProg_, "uModel", d.model);
        const Matrix4x4 nm = d.model.inverse().transpose();
        const float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5], nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
        glUniformMatrix3fv(glGetUniformLocation(meshProg_, "uNormalMat"), 1, GL_FALSE, n3);
        glUniform4f(glGetUniformLocation(meshProg_, "uST"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                    m.mainTextureOffset.y);
        uniformColor(meshProg_, "uTint", m.tint());
        glUniform1i(glGetUniformLocation(meshProg_, "uLit"), m.lit() ? 1 : 0);
        Texture* t = m.mainTexture().get();
        glBindTexture(GL_TEXTURE_2D, t ? texture(*t) : white_);
        // A mirrored transform turns the winding round.
        glFrontFace(d.model.determinant() < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * 4));
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext ctx_ = nullptr;
    bool sdlInit_ = false;
    bool ownsEvents_ = true;
    bool quit_ = false;
    bool drawn_ = false;
    std::string description_;
    Target scene_, post_;
    GLuint meshProg_ = 0, effectProg_ = 0, overlayProg_ = 0, skyProg_ = 0, postProg_ = 0;
    GLuint white_ = 0, atlas_ = 0;
    GLuint effectVao_ = 0, effectVbo_ = 0, effectEbo_ = 0, overlayVao_ = 0, overlayVbo_ = 0, emptyVao_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::uint64_t frameNo_ = 0;
    std::vector<float> verts_;
    std::vector<GlyphQuad> glyphs_;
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
