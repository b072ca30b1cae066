// RenderSystem: the world's drawing back-end slot. Each frame, after LateUpdate, it gathers
// cameras, renderers, trails and particles into a FrameData (culled, sorted), hands it to
// its Renderer for the 3D pass, runs the behaviours' OnGUI overlay pass, draws the Draw2D
// list on top and presents. Renderer is the back-end interface: NullRenderer for headless
// runs (everything but pixels works: cameras, projections, the drawing list) and the SDL2 +
// OpenGL 3.3 window from createGlRenderer (backends/). Depends on core and every part of this module.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/draw2d.h"
#include "platform/render/render_frame.h"
#include "platform/render/window.h"

namespace dd {

/// Where the sun's shadow box stood last frame, so it keeps its place while that still fits.
struct ShadowFitMemory {
    bool valid = false;
    Vector3 lightDir;
    float radius = 0;
    Vector3 offset;  // the box's centre in the light's axes, in whole steps
    int resolution = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    /// True for back ends that make no pixels.
    virtual bool headless() const = 0;
    /// Start of a frame: the window gathers its events and follows size changes.
    virtual void beginFrame() {}
    /// The 3D pass of every camera.
    virtual void drawScene(const FrameData& frame) = 0;
    /// The screen-space pass on top, commands already in draw order.
    virtual void drawOverlay(const std::vector<DrawCommand>& commands) = 0;
    /// Shows the frame.
    virtual void present() = 0;
    /// Writes the last drawn frame as a PNG; false when there is none or the file cannot be written.
    virtual bool screenshot(const std::string& path) = 0;
    /// True once the user closed the window.
    virtual bool quitRequested() const { return false; }
    /// Short description of the device ("headless", "OpenGL 4.5 (llvmpipe)").
    virtual std::string description() const = 0;
    /// Shadow-map size this device affords when the settings leave it open.
    virtual int preferredShadowResolution() const { return 2048; }
    /// How many times the interface was drawn into its cached layer so far (a still interface
    /// is drawn once and laid over later frames); 0 for back ends that keep none.
    virtual long interfaceLayerDraws() const { return 0; }
    /// The window drawn into, with the game's event pump; null headless.
    virtual Window* window() { return nullptr; }
};

class NullRenderer final : public Renderer {
public:
    bool headless() const override { return true; }
    void drawScene(const FrameData& frame) override { ++frames_; }
    void drawOverlay(const std::vector<DrawCommand>& commands) override { overlayCommands_ = commands.size(); }
    void present() override {}
    bool screenshot(const std::string& path) override { return false; }
    std::string description() const override { return "headless"; }
    int frames() const { return frames_; }
    std::size_t overlayCommands() const { return overlayCommands_; }

private:
    int frames_ = 0;
    std::size_t overlayCommands_ = 0;
};

/// Opens the SDL2 window with an OpenGL 3.3 core context. On failure (no display, no GL 3.3)
/// returns null and sets error to one line naming the problem.
std::unique_ptr<Renderer> createGlRenderer(const WindowOptions& options, std::string& error);

class RenderSystem final : public WorldSystem {
public:
    /// Draws through renderer; headless when none is given.
    explicit RenderSystem(std::unique_ptr<Renderer> renderer = nullptr);
    ~RenderSystem() override;

    Renderer& renderer() { return *renderer_; }
    /// What the last frame drew (or would have drawn, headless).
    const FrameData& lastFrame() const { return frame_; }
    /// The overlay commands of the last frame in draw order.
    const std::vector<DrawCommand>& lastOverlay() const { return overlay_; }
    /// Writes the last frame as a PNG (false headless).
    bool screenshot(const std::string& path) { return renderer_->screenshot(path); }

    /// Builds the frame of the current scene without drawing it.
    FrameData buildFrame() const;
    /// The screen rectangles that these overlay commands cover with big, fully opaque,
    /// unclipped plain rectangles (the 3D pass need not shade under them).
    static std::vector<Rect> overlayOccluders(const std::vector<DrawCommand>& commands, int width, int height);

    void beginFrame() override;
    void render() override;
    /// Frees the materials and meshes made for the object.
    void onDestroyed(GameObject& go) override;
    int order() const override { return 1000; }  // after other systems' drawing-list work

private:
    std::unique_ptr<Renderer> renderer_;
    FrameData frame_;
    std::vector<DrawCommand> overlay_;
    mutable ShadowFitMemory shadowFit_;
};

}  // namespace dd
