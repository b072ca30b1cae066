// The window back end: the SDL2 window with an OpenGL 3.3 core context through libepoxy
// (sdl_window.cpp, which also owns the game's one event pump), and the frame put together from
// its passes. A frame: the sun's shadow map (gl_shadow_pass), then per camera the opaque draws
// grouped into instanced draws, the sky behind them, the blended draws back to front and the
// effects (gl_scene_pass, gl_mesh_batches, gl_sky_pass); a 3D pass drawn below full size is
// stretched over the window (gl_stretch_pass); the interface last (gl_overlay_pass), from its
// cached layer while it stands still (laid over by the stretch, or on its tiles). Meshes and
// textures are copied to the GPU on first use (gl_gpu_cache). Every frame is drawn into an
// off-screen target of the window's drawable size (multisampled when the driver offers it,
// then resolved) and copied to the window, so screenshots read the same pixels on any display
// (a hidden window or Xvfb too); a software rasteriser composes straight in the window.
// Depends on SDL2, libepoxy, stb_image_write; nothing outside this module sees them.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/backends/gl_common.h"
#include "platform/render/backends/gl_gpu_cache.h"
#include "platform/render/backends/gl_mesh_batches.h"
#include "platform/render/backends/gl_overlay_pass.h"
#include "platform/render/backends/gl_scene_pass.h"
#include "platform/render/backends/gl_shadow_pass.h"
#include "platform/render/backends/gl_sky_pass.h"
#include "platform/render/backends/gl_stretch_pass.h"
#include "platform/render/backends/render_scale.h"
#include "platform/render/backends/sdl_window.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace dd {
namespace {

using gl::Target;

class GlRenderer final : public Renderer {
public:
    ~GlRenderer() override {
        if (!window_.hasContext()) return;
        cache_.release();
        batcher_.release();
        shadow_.release();
        sky_.release();
        scene_pass_.release();
        overlay_.release();
        stretch_.release();
        gl::destroyTarget(scene_);
        gl::destroyTarget(world_);
        gl::destroyTarget(msaa_);
        if (shared_.white) glDeleteTextures(1, &shared_.white);
        if (shared_.emptyVao) glDeleteVertexArrays(1, &shared_.emptyVao);
    }

    bool open(const WindowOptions& o, std::string& error) {
        if (!window_.open(o, error)) return false;
        const char* rend = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // A software rasteriser pays for every sample on the CPU (4x costs more than the whole
        // frame's budget): anti-aliasing is for real GPUs unless asked for by number.
        const std::string r = rend ? rend : "";
        shared_.software = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
                           r.find("Software") != std::string::npos || r.find("swrast") != std::string::npos;
        std::string err;
        // The fullest mesh variants first, so a driver that cannot build them says so at once.
        if (!batcher_.init(err) || !scene_pass_.init(err) || !overlay_.init(err) || !sky_.init(err) || !stretch_.init(err)) {
            error = "OpenGL shader build failed: " + err;
            return false;
        }
        const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        description_ = std::string("OpenGL ") + (ver ? ver : "?") + " (" + (rend ? rend : "?") + ")";
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int wanted = o.msaa < 0 ? (shared_.software ? 0 : 4) : o.msaa;
        samples_ = std::min(wanted, static_cast<int>(maxSamples));
        if (samples_ < 2) samples_ = 0;
        // Render scale: fixed when asked for, else automatic on software rasterisers only
        // (a GPU's swap waits for the display, which says nothing about the drawing cost).
        autoScale_ = o.renderScale <= 0 && shared_.software;
        // A software rasteriser draws the frame straight into the window, unless screenshots
        // must read exactly the finished frame afterwards (scripts).
        direct_ = shared_.software && samples_ == 0 && !o.keepFrame && window_.depthBits() >= 24 && window_.stencilBits() >= 8;
        fixedScale_ = o.renderScale > 0 ? std::clamp(o.renderScale, 0.25f, 1.0f) : 1.0f;

        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &shared_.white);
        glBindTexture(GL_TEXTURE_2D, shared_.white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenVertexArrays(1, &shared_.emptyVao);

        if (const float dpi = window_.dpi(); dpi > 0) Screen::setDpi(dpi);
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
    bool quitRequested() const override { return window_.quitRequested(); }
    int preferredShadowResolution() const override { return shared_.software ? 1024 : 2048; }
    long interfaceLayerDraws() const override { return overlay_.layerDraws(); }
    Window* window() override { return &window_; }

    void beginFrame() override {
        frameBegin_ = std::chrono::steady_clock::now();  // after any wait of the frame pacer
        window_.pump();
        syncSize();
    }

    void drawScene(const FrameData& frame) override {
        ++shared_.frameNo;
        frameStart_ = std::chrono::steady_clock::now();
        shared_.times.mark("game");
        batcher_.uploadBones(frame);
        const bool shadowOn = frame.shadow.enabled && frame.lighting.hasLight && shadow_.draw(frame);
        shared_.times.mark(shadow_.redraws() > shadowRedrawsShown_ ? "shadow-redraw" : "shadow");
        shadowRedrawsShown_ = shadow_.redraws();
        // The 3D pass draws at the render scale (the interface stays sharp at full size).
        const float scale = this->scale();
        const int ww = std::max(1, static_cast<int>(std::lround(scene_.w * scale)));
        const int wh = std::max(1, static_cast<int>(std::lround(scene_.h * scale)));
        const bool scaled = ww != scene_.w || wh != scene_.h;
        if (scaled && (world_.w != ww || world_.h != wh || !world_.fbo)) gl::makeTarget(world_, ww, wh);
        if (samples_ > 1 && (msaa_.w != ww || msaa_.h != wh || !msaa_.fbo)) gl::makeTarget(msaa_, ww, wh, samples_);
        const Target& t = samples_ > 1 ? msaa_ : scaled ? world_ : out();
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.w, t.h);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gl::SceneTarget target;
        target.target = &t;
        target.toTarget = static_cast<float>(t.w) / static_cast<float>(scene_.w);
        target.masked = overlay_.markOccluders(frame.overlayOccluders, t.w, t.h, target.toTarget);
        target.shadows = shadowOn;
        target.shadowMap = shadow_.texture();
        shared_.times.mark("clear");
        // A camera that clears the whole screen hides every camera drawn before it: start there.
        std::size_t first = 0;
        for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
            const CameraView& v = frame.cameras[i];
            const bool clears = v.clearFlags == CameraClearFlags::Skybox || v.clearFlags == CameraClearFlags::SolidColor;
            if (clears && v.pixelRect.x <= 0 && v.pixelRect.y <= 0 && v.pixelRect.xMax() >= scene_.w && v.pixelRect.yMax() >= scene_.h)
                first = i;
        }
        for (std::size_t i = first; i < frame.cameras.size(); ++i) {
            scene_pass_.drawCamera(frame, frame.cameras[i], target);
            shared_.times.mark("camera" + std::to_string(i) + "(" + std::to_string(static_cast<int>(frame.cameras[i].pixelRect.height)) +
                               ")");
        }
        glDisable(GL_STENCIL_TEST);
        if (samples_ > 1) {
            // Resolve the samples (same size), then scale up when drawing smaller.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled ? world_.fbo : out().fbo);
            if (scaled && (world_.w != ww || world_.h != wh || !world_.fbo)) gl::makeTarget(world_, ww, wh);
            glBlitFramebuffer(0, 0, t.w, t.h, 0, 0, t.w, t.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // The stretch waits for the interface: a cached interface layer goes over in the same pass.
        stretchPending_ = scaled;
        cache_.prune();
    }

    void drawOverlay(const std::vector<DrawCommand>& commands) override {
        const bool layered = overlay_.cache(commands, scene_.w, scene_.h);
        if (layered && overlay_.layerDraws() != layerDrawsShown_) {
            layerDrawsShown_ = overlay_.layerDraws();
            shared_.times.mark("ui-layer");
        }
        const bool stretched = stretchPending_;
        finishStretch(layered);
        glBindFramebuffer(GL_FRAMEBUFFER, out().fbo);
        if (layered) {
            if (!stretched) overlay_.composite(scene_.w, scene_.h);
        } else {
            overlay_.draw(commands, scene_.w, scene_.h, overlayDepthCleared_);
        }
        overlayDepthCleared_ = false;
        shared_.stats.scale = scale();
        shared_.stats.frameDone(scene_.w * scene_.h);
        shared_.times.mark("ui");
    }

    void present() override {
        finishStretch(false);
        int dw = 0, dh = 0;
        window_.drawableSize(dw, dh);
        if (!direct_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, scene_.w, scene_.h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        shared_.times.mark("copy");
        window_.swap();
        shared_.times.mark("swap");
        shared_.times.frameDone(scale());
        drawn_ = true;
        if (autoScale_) {
            // From the start of the frame (the game's update), not from the last swap: a frame
            // limiter's wait between frames is not drawing time.
            const auto from = frameBegin_.time_since_epoch().count() != 0 && frameBegin_ < frameStart_ ? frameBegin_ : frameStart_;
            renderScale_.frameDone(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count());
        }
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
    float scale() const { return autoScale_ ? renderScale_.scale() : fixedScale_; }

    // The scaled 3D pass over the window, with the interface layer over it when it is cached
    // (straight into the window, the far depth too, for an interface drawn after it).
    void finishStretch(bool withLayer) {
        if (!stretchPending_) return;
        stretchPending_ = false;
        stretch_.draw(world_.color, out().fbo, scene_.w, scene_.h, direct_ && !withLayer, withLayer ? overlay_.layerTexture() : 0);
        overlayDepthCleared_ = direct_ && !withLayer;
        shared_.times.mark("upscale");
    }

    bool syncSize() {
        int dw = 0, dh = 0;
        window_.drawableSize(dw, dh);
        dw = std::max(dw, 1);
        dh = std::max(dh, 1);
        if (dw == scene_.w && dh == scene_.h && scene_.fbo) return true;
        bool ok = gl::makeTarget(scene_, dw, dh);
        window_t_.w = dw;
        window_t_.h = dh;
        const float s = scale();
        if (samples_ > 1 && !gl::makeTarget(msaa_, std::max(1, static_cast<int>(std::lround(dw * s))),
                                            std::max(1, static_cast<int>(std::lround(dh * s))), samples_)) {
            // The driver refused the multisampled target: draw without it.
            gl::destroyTarget(msaa_);
            samples_ = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawn_ = false;
        Screen::setSize(dw, dh);
        return ok;
    }

    // Where the finished frame is composed.
    const Target& out() const { return direct_ ? window_t_ : scene_; }

    SdlWindow window_;  // first: its context outlives every GL object below
    gl::Shared shared_;
    gl::GpuCache cache_{shared_};
    gl::MeshBatcher batcher_{shared_, cache_};
    gl::ShadowMapPass shadow_{shared_, batcher_};
    gl::SkyPass sky_{shared_};
    gl::ScenePass scene_pass_{shared_, cache_, batcher_, sky_};
    gl::OverlayPass overlay_{shared_, cache_};
    gl::StretchPass stretch_{shared_};
    bool drawn_ = false;
    int samples_ = 0;
    std::string description_;
    Target scene_, msaa_, world_;
    Target window_t_;  // the window's own buffers (framebuffer 0)
    bool direct_ = false;  // the frame is composed in the window, not in scene_
    bool overlayDepthCleared_ = false;
    bool stretchPending_ = false;  // the scaled 3D pass still waits to be stretched over the window
    long layerDrawsShown_ = 0;
    bool autoScale_ = false;
    float fixedScale_ = 1;
    RenderScale renderScale_;
    std::chrono::steady_clock::time_point frameBegin_{};
    std::chrono::steady_clock::time_point frameStart_;
    long shadowRedrawsShown_ = 0;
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
