// The interface pass: the frame's draw commands as batched quads over the 3D pass. Opaque
// quads go first, nearest first, writing depth, so whatever they cover is never shaded; then
// everything blended in order with the depth test. A rounded, bordered or soft box of opaque
// colours adds its inside to the opaque quads, so only its edge is blended. Each quad kind has
// its own program: plain boxes, shaped boxes (the signed-distance edge), textured (glyphs,
// images). Also marks, in the stencil, the screen areas big opaque panels cover, so the 3D
// pass skips them.
// An interface that stands still is drawn once into a layer of its own (its colours times
// their cover, and the cover) and only laid over each frame after that, on the tiles it
// covers, or by the stretch of a scaled 3D pass; an interface that changes every frame is
// drawn straight into the frame. Private to the window back end; depends on libepoxy, font,
// texture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/backends/gl_gpu_cache.h"
#include "platform/render/draw2d.h"
#include "platform/render/font.h"

namespace dd::gl {

class OverlayPass {
public:
    OverlayPass(Shared& shared, GpuCache& cache) : shared_(shared), cache_(cache) {}
    /// The quad programs, the font atlas and the vertex array; false with the driver's message in err.
    bool init(std::string& err);
    void release();
    /// Draws the commands (in draw order) into the bound framebuffer of w x h pixels; its depth
    /// is cleared first unless depthCleared says the frame did that already.
    void draw(const std::vector<DrawCommand>& commands, int w, int h, bool depthCleared);
    /// Writes 1 into the stencil of the bound w x h target under these screen rectangles
    /// (scaled by toTarget); true when any. The stencil test is left on, passing where 0.
    bool markOccluders(const std::vector<Rect>& rects, int w, int h, float toTarget);

    /// The interface layer for this frame's commands on a w x h frame: true when the layer
    /// holds them (drawn now when they are the same as the last frame's but not yet in the
    /// layer), false when they changed since the last frame and are to be drawn straight.
    bool cache(const std::vector<DrawCommand>& commands, int w, int h);
    /// The layer's texture (w x h, colours multiplied by their cover, cover in alpha).
    GLuint layerTexture() const { return layer_.color; }
    /// Blends the layer over the bound framebuffer on the tiles it covers.
    void composite(int w, int h);
    /// How many times the layer was drawn so far.
    long layerDraws() const { return layerDraws_; }

private:
    // What a frame's interface showed: its commands and the versions of their images.
    struct Shown {
        std::vector<DrawCommand> commands;
        std::vector<std::uint64_t> images;
        int w = 0, h = 0;
    };
    void remember(Shown& s, const std::vector<DrawCommand>& commands, int w, int h) const;
    bool same(const Shown& s, const std::vector<DrawCommand>& commands, int w, int h) const;
    void markTiles(float x0, float y0, float x1, float y1);

    // Overlay vertex: position, uv, colour, (centre-relative position, half size), (radius,
    // border, softness, depth), border colour.
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly, hx, hy;
        float radius, border, soft, depth;
        float br, bg, bb, ba;
    };
    static constexpr int kShaped = 1, kTextured = 2;  // program kinds

    bool isOpaque(const DrawCommand& c);
    bool opaqueInterior(const DrawCommand& c, DrawCommand& inner) const;
    void setState(GLuint tex, const Rect& clip, int kind);
    void flush();
    void quad(const DrawCommand& c, float depth, int mode, float u0 = 0, float v0 = 0, float u1 = 0, float v1 = 0,
              const Rect* glyph = nullptr, const Color* glyphColor = nullptr);
    void addCommand(const DrawCommand& c, float depth);

    Shared& shared_;
    GpuCache& cache_;
    GLuint progs_[4] = {0, 0, 0, 0};
    GLint screenLoc_[4] = {-1, -1, -1, -1};
    GLuint atlas_ = 0, vao_ = 0, vbo_ = 0;
    float whiteU_ = 0, whiteV_ = 0;  // the atlas's solid cell
    int curKind_ = 0, kindUsed_ = -1, w_ = 1, h_ = 1;
    GLuint curTex_ = 0;
    Rect curClip_{0, 0, 0, 0};
    std::vector<Vertex> verts_;
    std::vector<GlyphQuad> glyphs_;

    static constexpr int kTile = 64;  // pixels a side of the layer's tiles
    Target layer_;
    GLuint layerProg_ = 0, layerVao_ = 0, layerVbo_ = 0;
    GLint layerScreenLoc_ = -1;
    Shown last_, held_;                // the last frame's interface, and what the layer holds
    bool holds_ = false;               // the layer holds held_
    bool marking_ = false;             // drawing into the layer: note the tiles each quad covers
    std::vector<std::uint8_t> tiles_;  // tiles the layer covers, row by row
    int tilesX_ = 0, tilesY_ = 0;
    long layerDraws_ = 0;
};

}  // namespace dd::gl
