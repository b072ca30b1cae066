// Font: the game's typeface (Quicksand Bold, a rounded face; DejaVu Sans when it is missing)
// for the screen text and the generated shirt numbers, with the interface's icons (Material
// Icons, at their private-use code points) packed into the same atlas. Metrics and layout are pure CPU work, so headless runs measure and lay out text
// exactly as the window does; the GL back end only uploads the glyph atlas. When the font
// file is missing every glyph is a box of fixed advance. Depends on core math, draw2d.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw2d.h"

namespace dd {

/// One run of text in one colour, after rich-text tags are resolved.
struct TextRun {
    std::string text;
    Color color;
};

/// One glyph placed on the screen: pixel rectangle (bottom-left origin), atlas coordinates, colour.
struct GlyphQuad {
    Rect rect;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Color color;
};

/// Splits text into coloured runs; `<color=#rrggbb[aa]>`/`<color=name>` push a colour,
/// `</color>` pops it, `<b> <i> <size=n>` and their closers are dropped. Other text stays.
std::vector<TextRun> parseRichText(const std::string& text, const Color& base);

class Font {
public:
    /// The shared game font, loaded on first use.
    static Font& defaultFont();
    /// Loads a TrueType file; false (and box glyphs) when it cannot be read.
    bool load(const std::string& path);
    /// Packs the glyphs of these code points from an icon font into the atlas, each one em
    /// (fontSize) square and centred on the text line; false when the file or space is missing.
    bool loadIcons(const std::string& path, const std::vector<std::uint32_t>& codepoints);
    /// True when the icon of this code point is in the atlas.
    bool hasIcon(std::uint32_t cp) const { return icons_.count(cp) != 0; }
    /// True when a real typeface is loaded.
    bool loaded() const { return loaded_; }

    /// Distance between baselines at fontSize pixels.
    float lineHeight(float fontSize) const;
    /// Height above the baseline at fontSize pixels.
    float ascent(float fontSize) const;
    /// Width of one line of plain text (no tags) at fontSize.
    float lineWidth(const std::string& plain, float fontSize) const;
    /// Size of plain text (lines split at '\n') at fontSize.
    Vector2 measure(const std::string& plain, float fontSize) const;
    /// Places the glyphs of a text command inside its rectangle, wrapping words wider than it.
    void layout(const DrawCommand& cmd, std::vector<GlyphQuad>& out) const;

    /// The glyph atlas: one byte of coverage per pixel, row 0 at the top.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }

    /// Renders text centred into a w x h coverage bitmap (row 0 at the top), glyphs pixelHeight tall.
    void rasterize(const std::string& plain, float pixelHeight, int w, int h, std::vector<std::uint8_t>& out) const;

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;         // atlas pixels
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  // baked pixels relative to the pen, y down
        float advance = 0;
    };
    const Glyph& glyph(std::uint32_t cp) const;
    float scaleFor(float fontSize) const { return fontSize / kBakeSize; }

    static constexpr float kBakeSize = 48.0f;
    bool loaded_ = false;
    std::vector<unsigned char> file_;
    std::vector<Glyph> latin_;  // U+0020..U+00FF
    std::unordered_map<std::uint32_t, Glyph> icons_;
    Glyph box_;
    float ascent_ = 0.8f * kBakeSize, descent_ = -0.2f * kBakeSize, lineGap_ = 0;
    std::vector<std::uint8_t> atlas_;
    int atlasW_ = 0, atlasH_ = 0;
};

/// Decodes UTF-8 into code points; bad bytes become U+FFFD.
std::vector<std::uint32_t> decodeUtf8(const std::string& s);

}  // namespace dd
