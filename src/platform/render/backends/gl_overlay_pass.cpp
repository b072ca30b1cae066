/*
 * Draws the interface's commands as quads, using the depth buffer so that covered pixels are not
 * shaded. addCommand turns a command into quads, quad appends their vertices, and setState flushes
 * the pending ones whenever texture, clip or program changes. cache keeps an interface that
 * stopped changing as a picture in an off-screen target, and composite lays the picture's used
 * tiles over the frame. When cache returns false there is no picture to lay, and the commands need
 * draw instead. markOccluders uses the same quads to mark covered areas in the stencil buffer.
 */
#include "platform/render/backends/gl_overlay_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/render/backends/gl_shaders.h"
#include "platform/render/texture.h"

namespace dd::gl {

// Builds one program for each combination of the kTextured and kShaped bits; the same bits later
// serve as the index into progs_. On failure it returns with what was made so far still in the
// fields, where release finds it.
bool OverlayPass::init(std::string& err) {
    for (int kind = 0; kind < 4; ++kind) {
        const std::string fs = std::string("#version 330 core\n") + (kind & kTextured ? "#define TEXTURED\n" : "") +
                               (kind & kShaped ? "#define SHAPED\n" : "") + glsl::kOverlayFs;
        progs_[kind] = program(glsl::kOverlayVs, fs.c_str(), err);
        if (!progs_[kind]) return false;
        glUseProgram(progs_[kind]);
        glUniform1i(glGetUniformLocation(progs_[kind], "uTex"), 0);
        screenLoc_[kind] = glGetUniformLocation(progs_[kind], "uScreen");
    }

    const Font& font = Font::defaultFont();
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte a pixel, and with the default alignment of 4 GL would expect padding
    // after rows whose width is not a multiple of four. The default is put back below for other
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The atlas is top-down and so are its v coordinates: upload as is. Its corner cell is
    // solid, so plain boxes sample it and batch with the text.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE, font.atlas().data());
    // Sampling gives white with the atlas value as alpha, so glyphs can go through the same
    // textured program as images.
    const GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
    glGenerateMipmap(GL_TEXTURE_2D);
    // As for other textures, a software rasteriser reads the nearer mip level only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, shared_.software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A point two texels in from the corner, inside the solid cell; quad gives it to every vertex
    // of an untextured box.
    whiteU_ = 2.0f / font.atlasWidth();
    whiteV_ = 2.0f / font.atlasHeight();

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei os = sizeof(Vertex);
    // Component count and offset in floats of each attribute: position, texture coordinates,
    // colour, place from the centre with half size, then radius, border, softness and depth, and
    // last the border colour. That is 20 floats a vertex, and it must match the order in which
    // quad fills Vertex.
    const int parts[6][2] = {{2, 0}, {2, 2}, {4, 4}, {4, 8}, {4, 12}, {4, 16}};
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, parts[i][0], GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(parts[i][1] * sizeof(float)));
    }
    glBindVertexArray(0);

    layerProg_ = program(glsl::kLayerVs, glsl::kLayerFs, err);
    if (!layerProg_) return false;
    glUseProgram(layerProg_);
    glUniform1i(glGetUniformLocation(layerProg_, "uLayer"), 0);
    layerScreenLoc_ = glGetUniformLocation(layerProg_, "uScreen");
    glGenVertexArrays(1, &layerVao_);
    glGenBuffers(1, &layerVbo_);
    glBindVertexArray(layerVao_);
    glBindBuffer(GL_ARRAY_BUFFER, layerVbo_);
    glEnableVertexAttribArray(0);
    // The layer's quads carry only a position in pixels, so they get a vertex array of their own.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void OverlayPass::release() {
    destroyTarget(layer_);
    if (layerProg_) glDeleteProgram(layerProg_);
    if (layerVbo_) glDeleteBuffers(1, &layerVbo_);
    if (layerVao_) glDeleteVertexArrays(1, &layerVao_);
    layerProg_ = layerVbo_ = layerVao_ = 0;
    // The picture goes with its target, so cache must not report it as held any more.
    holds_ = false;
    for (GLuint& p : progs_)
        if (p) glDeleteProgram(p), p = 0;
    if (atlas_) glDeleteTextures(1, &atlas_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    atlas_ = vbo_ = vao_ = 0;
}

void OverlayPass::draw(const std::vector<DrawCommand>& commands, int w, int h, bool depthCleared) {
    glViewport(0, 0, w, h);
    // glClear obeys both the scissor box and the depth mask, so the scissor test goes off and
    // depth writing goes on before the clear below.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Depth left by the scene would hide the interface. A caller that has just cleared it, as
    // cache does, passes true to save the second clear.
    if (!depthCleared) glClear(GL_DEPTH_BUFFER_BIT);
    shared_.times.mark("ui-clear");
    w_ = w;
    h_ = h;
    // No overlay program counts as current, so the first flush binds one and sends the new screen
    // size.
    kindUsed_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // Later commands lie nearer. Three commands give n = 5 and depths 0.6, 0.2 and -0.2; the extra
    // 2 keeps every depth strictly between -1 and 1.
    const float n = static_cast<float>(commands.size()) + 2;
    auto depthOf = [n](std::size_t i) { return 1.0f - 2.0f * (static_cast<float>(i) + 1) / n; };
    // Opaque quads first, nearest (latest) first, writing depth: whatever they cover later
    // fails the depth test and is never shaded.
    glDisable(GL_BLEND);
    shared_.stats.begin("ui-opaque");
    for (std::size_t i = commands.size(); i-- > 0;) {
        // The interior gets the same depth as its box. With GL_LESS the box's own blended quad
        // then fails wherever the interior was written, which leaves just its edge to blend.
        if (isOpaque(commands[i])) addCommand(commands[i], depthOf(i));
        else if (DrawCommand inner; opaqueInterior(commands[i], inner)) addCommand(inner, depthOf(i));
    }
    flush();
    shared_.stats.end();
    shared_.times.mark("ui-opaque");
    // Blended quads are still tested against the opaque ones but write no depth, so they cannot
    // hide one another. They go in command order, as blending needs.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage. On a cleared layer, white at alpha
    // 0.5 leaves colour 0.5 and alpha 0.5, the premultiplied form that composite expects.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shared_.stats.begin("ui-blended");
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!isOpaque(commands[i])) addCommand(commands[i], depthOf(i));
    flush();
    shared_.stats.end();
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // The scissor test was just switched off, and the remembered clip has to agree: with a stale
    // one, setState would take an equal clip as already set and skip glScissor.
    curClip_ = Rect{0, 0, 0, 0};
    curTex_ = 0;
    curKind_ = 0;
}

// Writes 1 into the stencil under each rectangle and leaves the test passing only where it is 0,
// so later drawing skips those areas. The stencil has to hold 0 beforehand. True means the test is
// still on, until draw or composite disables it; depth test, culling and blending are left off.
// With no rectangles it returns false and changes no state.
bool OverlayPass::markOccluders(const std::vector<Rect>& rects, int w, int h, float toTarget) {
    if (rects.empty()) return false;
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    w_ = w;
    h_ = h;
    kindUsed_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    verts_.clear();
    for (const Rect& r : rects) {
        DrawCommand c;
        // Scales the rectangle into the target's pixels: with toTarget 0.5, one 100 wide covers
        // 50.
        c.rect = Rect(r.x * toTarget, r.y * toTarget, r.width * toTarget, r.height * toTarget);
        quad(c, 0, 0);
    }
    curTex_ = shared_.white;
    curKind_ = 0;
    flush();
    curTex_ = 0;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glDepthMask(GL_TRUE);
    return true;
}

// Tells whether a command fills its whole quad with alpha 1, so it may write depth and skip
// blending. Text never does, and a rounded or soft box has a partly covered edge. An image whose
// texture is not found counts by its colours alone, since addCommand then draws it as a plain box.
bool OverlayPass::isOpaque(const DrawCommand& c) {
    if (c.type == DrawCommand::Type::Text) return false;
    if (c.color.a < 1 || c.radius > 0 || c.softness > 0) return false;
    if (c.gradient && c.colorBottom.a < 1) return false;
    if (c.borderWidth > 0 && c.borderColor.a < 1) return false;
    if (c.type == DrawCommand::Type::Image && !c.texture.empty()) {
        Texture* t = Textures::find(c.texture).get();
        if (t && !cache_.texture(*t).opaque) return false;
    }
    return true;
}

// The inside of a rounded, bordered or soft box of opaque colours, away from its edge: a
// plain opaque quad of the same colours (the gradient sampled where it lies), drawn with
// the opaque quads, so the box itself is blended only along its edge.
bool OverlayPass::opaqueInterior(const DrawCommand& c, DrawCommand& inner) const {
    if (c.type == DrawCommand::Type::Text || (c.type == DrawCommand::Type::Image && !c.texture.empty())) return false;
    if (c.color.a < 1 || (c.gradient && c.colorBottom.a < 1)) return false;
    if (c.borderWidth > 0 && c.borderColor.a < 1) return false;
    const float x0 = c.rect.xMin(), y0 = c.rect.yMin(), x1 = c.rect.xMax(), y1 = c.rect.yMax();
    const float half = std::min(x1 - x0, y1 - y0) * 0.5f;
    const float radius = std::min(c.radius, half);
    // The inset clears the corner, the blur and the border, whichever reaches furthest. Radius 12,
    // softness 1 and border 2 give 12, so a 100 by 40 box has a 76 by 16 interior. At a height of
    // 30 only 6 would remain, under the minimum of 8, and the box is blended whole.
    const float k = std::ceil(std::max({radius, c.softness + 1, c.borderWidth + 1}));
    if (x1 - x0 - 2 * k < 8 || y1 - y0 - 2 * k < 8) return false;
    inner = c;
    inner.rect = Rect::minMaxRect(x0 + k, y0 + k, x1 - k, y1 - k);
    inner.radius = inner.softness = inner.borderWidth = 0;
    inner.type = DrawCommand::Type::Rect;
    if (c.gradient) {
        // The box's gradient runs over its quad, grown by the softness.
        const float g0 = y0 - c.softness, g1 = y1 + c.softness;
        // colorBottom belongs to the low y edge and color to the high one. For a box from y 0 to
        // 40 without softness and an inset of 10, the interior's bottom colour is taken at 0.25
        // and its top at 0.75, so no seam shows against the box.
        auto at = [&](float y) { return Color::lerp(c.colorBottom, c.color, (y - g0) / std::max(1e-3f, g1 - g0)); };
        inner.color = at(y1 - k);
        inner.colorBottom = at(y0 + k);
    }
    return true;
}

void OverlayPass::setState(GLuint tex, const Rect& clip, int kind) {
    if (tex == curTex_ && clip == curClip_ && kind == curKind_) return;
    // Pending vertices belong to the old texture, clip and program, so they must be drawn before
    // any of these change.
    flush();
    curTex_ = tex;
    curKind_ = kind;
    if (clip != curClip_) {
        curClip_ = clip;
        // A clip without width or height means no clipping, not that everything is cut away.
        if (clip.width > 0 && clip.height > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(int(clip.xMin()), int(clip.yMin()), int(std::ceil(clip.width)), int(std::ceil(clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }
}

void OverlayPass::flush() {
    if (verts_.empty()) return;
    // The screen size is sent only when the program changes. Code that alters w_ or h_ must
    // therefore also set kindUsed_ to -1, as draw and markOccluders do.
    if (curKind_ != kindUsed_) {
        glUseProgram(progs_[curKind_]);
        glUniform2f(screenLoc_[curKind_], float(w_), float(h_));
        kindUsed_ = curKind_;
    }
    if (curKind_ & kTextured) glBindTexture(GL_TEXTURE_2D, curTex_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, verts_.size() * sizeof(Vertex), verts_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
    verts_.clear();
}

void OverlayPass::remember(Shown& s, const std::vector<DrawCommand>& commands, int w, int h) const {
    s.commands = commands;
    s.images.clear();
    // Versions are stored only for images whose texture is found, in command order. same walks the
    // commands by the same rule, so the two loops have to stay alike.
    for (const DrawCommand& c : commands)
        if (c.type == DrawCommand::Type::Image && !c.texture.empty())
            if (Texture* t = Textures::find(c.texture).get()) s.images.push_back(t->version());
    s.w = w;
    s.h = h;
}

// Compares the fields exactly, without tolerance. A field added to DrawCommand that affects the
// picture must be added here too, or a change in it would leave the old picture on screen.
bool OverlayPass::same(const Shown& s, const std::vector<DrawCommand>& commands, int w, int h) const {
    if (s.w != w || s.h != h || s.commands.size() != commands.size()) return false;
    auto eq = [](const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    auto eqRect = [](const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; };
    std::size_t image = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand &a = s.commands[i], &b = commands[i];
        if (a.type != b.type || !eqRect(a.rect, b.rect) || !eq(a.color, b.color) || a.radius != b.radius ||
            a.borderWidth != b.borderWidth || !eq(a.borderColor, b.borderColor) || a.softness != b.softness ||
            a.gradient != b.gradient || !eq(a.colorBottom, b.colorBottom) || a.texture != b.texture || a.text != b.text ||
            a.fontSize != b.fontSize || a.anchor != b.anchor || a.richText != b.richText || a.layer != b.layer || !eqRect(a.clip, b.clip))
            return false;
        // An image whose pixels changed is another picture.
        if (b.type == DrawCommand::Type::Image && !b.texture.empty())
            if (Texture* t = Textures::find(b.texture).get())
                if (image >= s.images.size() || s.images[image++] != t->version()) return false;
    }
    return true;
}

bool OverlayPass::cache(const std::vector<DrawCommand>& commands, int w, int h) {
    // DD_UI_LAYER=0 draws the interface straight every frame (to measure what the layer saves).
    static const bool off = [] {
        const char* e = std::getenv("DD_UI_LAYER");
        return e && std::string(e) == "0";
    }();
    if (off) return false;
    // The comparison with the previous call has to come before remember overwrites it. A new list
    // returns false the first time, is drawn into the layer when it comes again unchanged, and
    // from the third call on is found in held_ at once. An interface that changes on every call
    // thus never pays for the layer.
    const bool steady = same(last_, commands, w, h);
    remember(last_, commands, w, h);
    if (holds_ && same(held_, commands, w, h)) return true;
    holds_ = false;
    if (!steady || commands.empty()) return false;
    if ((layer_.w != w || layer_.h != h || !layer_.fbo) && !makeTarget(layer_, w, h)) return false;
    // This framebuffer is still bound when the function returns after a redraw, so the caller must
    // bind its own target before composite.
    glBindFramebuffer(GL_FRAMEBUFFER, layer_.fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Rounded up, so a strip narrower than a tile at the right or top still gets its own tile.
    tilesX_ = (w + kTile - 1) / kTile;
    tilesY_ = (h + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(tilesX_) * tilesY_, 0);
    // Tiles are recorded only while the layer is being drawn. A draw straight to the screen leaves
    // them alone, so they keep matching the held picture.
    marking_ = true;
    draw(commands, w, h, true);
    marking_ = false;
    remember(held_, commands, w, h);
    holds_ = true;
    ++layerDraws_;
    return true;
}

void OverlayPass::markTiles(float x0, float y0, float x1, float y1) {
    // Uses the clip that setState stored last, so setState has to run before quad for the same
    // command. What lies outside the clip marks nothing.
    if (curClip_.width > 0 && curClip_.height > 0) {
        x0 = std::max(x0, curClip_.xMin());
        y0 = std::max(y0, curClip_.yMin());
        x1 = std::min(x1, curClip_.xMax());
        y1 = std::min(y1, curClip_.yMax());
    }
    if (x1 <= x0 || y1 <= y0) return;
    const int tx0 = std::max(0, static_cast<int>(std::floor(x0)) / kTile), ty0 = std::max(0, static_cast<int>(std::floor(y0)) / kTile);
    // The last tile is included, so a quad that ends exactly on a tile boundary marks the next
    // tile as well. That costs a little drawing but loses no pixel.
    const int tx1 = std::min(tilesX_ - 1, static_cast<int>(std::ceil(x1)) / kTile);
    const int ty1 = std::min(tilesY_ - 1, static_cast<int>(std::ceil(y1)) / kTile);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) tiles_[static_cast<std::size_t>(ty) * tilesX_ + tx] = 1;
}

// Takes the size last given to cache, on which the tile grid and the picture depend. Without a
// marked tile it returns before touching any GL state.
void OverlayPass::composite(int w, int h) {
    std::vector<float> v;
    for (int ty = 0; ty < tilesY_; ++ty)
        for (int tx = 0; tx < tilesX_; ++tx) {
            if (!tiles_[static_cast<std::size_t>(ty) * tilesX_ + tx]) continue;
            const float x0 = static_cast<float>(tx * kTile), y0 = static_cast<float>(ty * kTile);
            // The outermost tiles are cut at the target's edge.
            const float x1 = std::min(x0 + kTile, static_cast<float>(w)), y1 = std::min(y0 + kTile, static_cast<float>(h));
            v.insert(v.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
        }
    if (v.empty()) return;
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The layer's colours are already multiplied by their alpha, so the source factor is one;
    // GL_SRC_ALPHA would apply alpha twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(layerProg_);
    glUniform2f(layerScreenLoc_, static_cast<float>(w), static_cast<float>(h));
    // The layer's program replaced the overlay's, so the next flush must bind its own again.
    kindUsed_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layer_.color);
    glBindVertexArray(layerVao_);
    glBindBuffer(GL_ARRAY_BUFFER, layerVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    // Two floats make a vertex: one tile gives 12 floats and 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 2));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// One quad of a command: rounded, bordered or soft boxes grow by their softness so the
// blur fits; text glyphs and plain quads pass a huge half size so the edge never cuts.
void OverlayPass::quad(const DrawCommand& c, float depth, int mode, float u0, float v0, float u1, float v1, const Rect* glyph,
                       const Color* glyphColor) {
    Rect r = glyph ? *glyph : c.rect;
    const float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    const bool shaped = !glyph && (c.radius > 0 || c.softness > 0 || c.borderWidth > 0);
    const float grow = shaped ? c.softness : 0;
    const float qx0 = x0 - grow, qy0 = y0 - grow, qx1 = x1 + grow, qy1 = y1 + grow;
    // The grown quad is marked, not the command's rectangle, or the outer part of a blur could
    // fall in a tile that composite leaves out.
    if (marking_) markTiles(qx0, qy0, qx1, qy1);
    const float big = 1e6f;
    const Color top = glyphColor ? *glyphColor : c.color;
    const Color bottom = glyphColor ? *glyphColor : (c.gradient ? c.colorBottom : c.color);
    // Mode 0 puts all corners on the solid texel of the atlas; the other modes use the coordinates
    // passed in.
    if (mode == 0) u0 = u1 = whiteU_, v0 = v1 = whiteV_;
    auto vert = [&](float x, float y, float u, float v, const Color& col) {
        // Each vertex carries its place from the centre and the box's half size, from which an
        // edge distance can be worked out per pixel. The radius is held to half the shorter side:
        // 30 on a 100 by 40 box becomes 20.
        Vertex o{x, y, u, v, col.r, col.g, col.b, col.a, x - cx, y - cy, shaped ? hx : big, shaped ? hy : big,
                 shaped ? std::min(c.radius, std::min(hx, hy)) : 0, shaped ? c.borderWidth : 0,
                 shaped ? c.softness : 0, depth, c.borderColor.r, c.borderColor.g, c.borderColor.b, c.borderColor.a};
        verts_.push_back(o);
    };
    // Texture v runs as the commands give it: text atlas rows top-down, images bottom-up.
    const float uA = mode == 0 ? u0 : (grow > 0 ? u0 - (u1 - u0) * grow / std::max(1e-3f, x1 - x0) : u0);
    // The coordinates are stretched along with the quad so the picture keeps its size: a box 100
    // wide grown by 10 on each side runs from u = -0.1 to 1.1 instead of 0 to 1. The 1e-3 guards
    // against dividing by a zero width.
    const float uB = mode == 0 ? u1 : (grow > 0 ? u1 + (u1 - u0) * grow / std::max(1e-3f, x1 - x0) : u1);
    const float vA = mode == 0 ? v0 : (grow > 0 ? v0 - (v1 - v0) * grow / std::max(1e-3f, y1 - y0) : v0);
    const float vB = mode == 0 ? v1 : (grow > 0 ? v1 + (v1 - v0) * grow / std::max(1e-3f, y1 - y0) : v1);
    // Two triangles. Low y is the bottom, so colorBottom goes to the qy0 corners and GL blends the
    // gradient between them and the top.
    vert(qx0, qy0, uA, vA, bottom);
    vert(qx1, qy0, uB, vA, bottom);
    vert(qx1, qy1, uB, vB, top);
    vert(qx0, qy0, uA, vA, bottom);
    vert(qx1, qy1, uB, vB, top);
    vert(qx0, qy1, uA, vB, top);
}

void OverlayPass::addCommand(const DrawCommand& c, float depth) {
    // A fully transparent command (a fader at rest) would shade every pixel for nothing.
    if (c.color.a <= 0 && (!c.gradient || c.colorBottom.a <= 0) && (c.borderWidth <= 0 || c.borderColor.a <= 0)) return;
    const int shaped = c.radius > 0 || c.softness > 0 || c.borderWidth > 0 ? kShaped : 0;
    switch (c.type) {
        case DrawCommand::Type::Rect:
            // setState comes before quad in every case: it flushes what was queued under the old
            // state, and vertices added earlier would be drawn with the wrong one.
            setState(0, c.clip, shaped);
            quad(c, depth, 0);
            break;
        case DrawCommand::Type::Image: {
            Texture* t = c.texture.empty() ? nullptr : Textures::find(c.texture).get();
            // An image without a name, or whose texture is not found, becomes a plain box in the
            // command's colour.
            if (!t) {
                setState(0, c.clip, shaped);
                quad(c, depth, 0);
            } else {
                setState(cache_.textureId(*t), c.clip, kTextured | shaped);
                quad(c, depth, 1, 0, 0, 1, 1);
            }
            break;
        }
        case DrawCommand::Type::Text: {
            // All glyphs of a command share the atlas and the clip, so one setState serves the
            // whole text, and neighbouring texts with the same clip join in one draw call. Each
            // glyph brings its own colour from the layout, which replaces the command's colour and
            // gradient.
            glyphs_.clear();
            Font::defaultFont().layout(c, glyphs_);
            setState(atlas_, c.clip, kTextured);
            for (const GlyphQuad& g : glyphs_) quad(c, depth, 2, g.u0, g.v0, g.u1, g.v1, &g.rect, &g.color);
            break;
        }
    }
}

}  // namespace dd::gl
