/*
 * Turns strings into coloured glyph rectangles for the screen and into coverage bitmaps.
 * defaultFont calls load, which bakes the Latin glyphs into one atlas, and then loadIcons, which
 * adds icons in the rows below. That order matters, because load wipes both the atlas and the icon
 * table. Glyph offsets are kept in pixels at kBakeSize with y down, and measuring and layout scale
 * them to the wanted size. layout resolves tags through parseRichText, breaks lines and flips y
 * for the screen, while rasterize draws from the font's outlines when a face is loaded.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/render/font_files.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace dd {

namespace {
// Both ends are inclusive, so latin_ holds 0xFF - 0x20 + 1 = 224 glyphs, indexed by code point
// minus kFirst: 'A' (0x41) is entry 33.
constexpr std::uint32_t kFirst = 0x20;
constexpr std::uint32_t kLast = 0xFF;
constexpr int kWhiteCell = 4;  // a solid square in the atlas corner for box glyphs

// The interface's rounded face first; the plain face (or what the desktop offers for it)
// stands in when it is not installed. Found through fontconfig.
const char* const kFaces[][2] = {{"Quicksand:bold", "Quicksand"}, {"DejaVu Sans", ""}, {"sans-serif", ""}};

// The icons the interface draws, by their code points in the icon font (private-use area);
// tools/scenegen/icons.py names the same set for the scene generators.
const std::uint32_t kIconCodepoints[] = {
    0xe01f, 0xe034, 0xe037, 0xe042, 0xe044, 0xe050, 0xe0b7, 0xe13e, 0xe147, 0xe153, 0xe1b3, 0xe227,
    0xe263, 0xe312, 0xe40a, 0xe425, 0xe429, 0xe531, 0xe536, 0xe53a, 0xe54c, 0xe55f, 0xe566, 0xe56c,
    0xe5c4, 0xe5c8, 0xe5ca, 0xe5cd, 0xe5ce, 0xe5cf, 0xe5d0, 0xe5d5, 0xe5d8, 0xe5db, 0xe5e0, 0xe5e1,
    0xe61d, 0xe762, 0xe7fd, 0xe80c, 0xe811, 0xe815, 0xe838, 0xe83a, 0xe855, 0xe879, 0xe87c, 0xe87d,
    0xe88a, 0xe88e, 0xe897, 0xe898, 0xe8ac, 0xe8b8, 0xe8cc, 0xe8d4, 0xe8dc, 0xe8e0, 0xe8f9, 0xe913,
    0xe9e0, 0xea12, 0xea1d, 0xea23, 0xea28, 0xea2f, 0xea33, 0xea3f, 0xea54, 0xea65, 0xea69, 0xeae9,
    0xeb2e, 0xeb3f, 0xeb41, 0xeb4f, 0xeb90, 0xef44, 0xf033, 0xf041, 0xf053, 0xf06e, 0xf0dc, 0xf1a2,
    0xf1cc, 0xf21a, 0xf233};

bool isSpace(std::uint32_t cp) { return cp == ' ' || cp == '\t'; }

// The match is exact and case-sensitive; on nullopt parseRichText keeps the tag as visible text.
std::optional<Color> namedColor(const std::string& n) {
    static const std::pair<const char*, Color> names[] = {
        {"red", Color::red()},       {"green", Color::green()}, {"blue", Color::blue()},       {"white", Color::white()},
        {"black", Color::black()},   {"yellow", {1, 1, 0, 1}},  {"cyan", Color::cyan()},       {"magenta", Color::magenta()},
        {"grey", Color::grey()},     {"gray", Color::gray()},   {"orange", {1, 0.647f, 0, 1}}, {"lime", {0, 1, 0, 1}},
    };
    for (auto& [k, c] : names)
        if (n == k) return c;
    return std::nullopt;
}
}  // namespace

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: C3 A9
// starts with cp = 3 and ends as (3 << 6) | 0x29 = 0xE9.
std::vector<std::uint32_t> decodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        std::uint32_t cp;
        if (c < 0x80) { extra = 0; cp = c; }
        else if ((c >> 5) == 6) { extra = 1; cp = c & 0x1F; }
        else if ((c >> 4) == 14) { extra = 2; cp = c & 0x0F; }
        else if ((c >> 3) == 30) { extra = 3; cp = c & 0x07; }
        else { out.push_back(0xFFFD); ++i; continue; }
        // A sequence cut off by the end of the string fails here, before the loop could read past
        // it.
        bool ok = i + extra < n;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        // Just the lead byte is skipped, so a valid character right after a broken sequence is
        // still decoded.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Text gathers in cur and is emitted in the colour on top of the stack before that colour changes.
// With A inside a red colour tag and B after it, the runs are A in red and B in base. Empty text
// gives no runs.
std::vector<TextRun> parseRichText(const std::string& text, const Color& base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) runs.push_back({cur, stack.back()});
        cur.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                    auto c = v.rfind('#', 0) == 0 ? Color::fromHex(v) : namedColor(v);
                    if (c) {
                        flush();
                        stack.push_back(*c);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    // The base colour at the bottom is kept even when closers outnumber openers,
                    // so stack.back() stays valid.
                    if (stack.size() > 1) stack.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                           tag.rfind("size=", 0) == 0) {
                    // Weight, slant and size changes are not drawn; the characters stay.
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Unknown tags and a '<' without a '>' end up here too: the '<' is taken as text and
        // scanning goes on behind it, so "a < b > c" stays whole.
        cur += text[i++];
    }
    flush();
    return runs;
}

std::string stripRichText(const std::string& text) {
    std::string out;
    for (auto& r : parseRichText(text, Color::white())) out += r.text;
    return out;
}

Font& Font::defaultFont() {
    static Font* f = [] {
        auto* font = new Font();  // lives for the whole run
        bool ok = false;
        // Faces are tried in order; a file that is found but fails to load also moves on to the
        // next one.
        for (const auto& face : kFaces)
            if (!ok)
                if (const std::string file = findFontFile(face[0], face[1]); !file.empty()) ok = font->load(file);
        if (!ok) {
            log::warning("Font: neither Quicksand nor DejaVu Sans found; text draws as boxes");
            // If no file was found, load has not run yet. The empty path makes it set up the box
            // glyphs and the atlas that loadIcons packs into.
            font->load("");
        }
        bool icons = false;
        if (const std::string file = findFontFile("Material Icons", "Material Icons"); !file.empty())
            icons = font->loadIcons(file, std::vector<std::uint32_t>(std::begin(kIconCodepoints), std::end(kIconCodepoints)));
        if (!icons) log::warning("Font: Material Icons not found; icons draw as '?'");
        return font;
    }();
    return *f;
}

// Needs an earlier load, which allocates the atlas and sets the ascent and descent used for
// centring. A failed call leaves icons_ as it was.
bool Font::loadIcons(const std::string& path, const std::vector<std::uint32_t>& codepoints) {
    std::vector<unsigned char> bytes;
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    stbtt_fontinfo info;
    if (bytes.empty() || stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) == 0) return false;
    std::vector<int> cps;
    // Code points without a glyph in this font and icons already packed are left out; if none
    // remain, the result is false.
    for (std::uint32_t cp : codepoints)
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0 && !icons_.count(cp)) cps.push_back(static_cast<int>(cp));
    if (cps.empty()) return false;
    // Icons go below the text glyphs: find the lowest used atlas row and pack from there.
    int used = 0;
    for (auto& g : latin_) used = std::max(used, static_cast<int>(std::ceil(g.y1)));
    for (auto& [cp, g] : icons_) used = std::max(used, static_cast<int>(std::ceil(g.y1)));
    // stbtt_PackBegin clears the area it is given, so starting below the last used row keeps the
    // earlier glyphs. With used = 300 the packer gets rows 300 to 1023.
    used += 2;
    std::vector<stbtt_packedchar> packed(cps.size());
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(kBakeSize);  // one em is kBakeSize pixels: icons are square
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = static_cast<int>(cps.size());
    range.chardata_for_range = packed.data();
    stbtt_pack_context pc;
    if (used >= atlasH_ - 8 ||
        !stbtt_PackBegin(&pc, atlas_.data() + static_cast<std::size_t>(used) * atlasW_, atlasW_, atlasH_ - used, atlasW_, 1, nullptr))
        return false;
    const bool ok = stbtt_PackFontRanges(&pc, bytes.data(), 0, &range, 1) != 0;
    stbtt_PackEnd(&pc);
    if (!ok) return false;
    // Centre each icon on the text line's middle, where a capital letter's middle sits.
    const float lineMiddle = -(ascent_ + descent_) * 0.5f;
    // The icon's middle is taken to be half an em above the baseline, at -24. With ascent 38.4 and
    // descent -9.6 the line's middle is -14.4, so the icon moves 9.6 pixels down.
    const float shift = lineMiddle + kBakeSize * 0.5f;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const auto& p = packed[i];
        icons_[static_cast<std::uint32_t>(cps[i])] =
            Glyph{float(p.x0), float(p.y0) + used, float(p.x1), float(p.y1) + used, p.xoff, p.yoff + shift, p.xoff2,
                  p.yoff2 + shift, p.xadvance};
    }
    return true;
}

// Starts from scratch: earlier glyphs, icons and atlas pixels are dropped even when the new file
// fails, and the font then draws boxes.
bool Font::load(const std::string& path) {
    loaded_ = false;
    latin_.assign(kLast - kFirst + 1, Glyph{});
    std::vector<unsigned char> bytes;
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    stbtt_fontinfo info;
    bool ok = !bytes.empty() && stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)) != 0;

    atlasW_ = 1024;
    atlasH_ = 1024;  // the text face above, the icons below
    icons_.clear();
    atlas_.assign(static_cast<std::size_t>(atlasW_) * atlasH_, 0);
    for (int y = 0; y < kWhiteCell; ++y)
        for (int x = 0; x < kWhiteCell; ++x) atlas_[y * atlasW_ + x] = 255;
    // Samples the inner 2 x 2 texels of the solid cell. At bake size the box spans 3.84 to 24.96
    // across and rises 33.6 above the baseline, with an advance of 28.8.
    box_ = Glyph{1, 1, 3, 3, 0.08f * kBakeSize, -0.7f * kBakeSize, 0.52f * kBakeSize, 0, 0.6f * kBakeSize};

    if (ok) {
        std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
        stbtt_pack_context pc;
        // The first rows hold the white cell; pack the glyphs below it.
        ok = stbtt_PackBegin(&pc, atlas_.data() + kWhiteCell * 2 * atlasW_, atlasW_, atlasH_ - kWhiteCell * 2, atlasW_, 1,
                             nullptr) != 0;
        if (ok) {
            ok = stbtt_PackFontRange(&pc, bytes.data(), 0, kBakeSize, kFirst, static_cast<int>(packed.size()), packed.data()) != 0;
            stbtt_PackEnd(&pc);
        }
        if (ok) {
            // The packer's row 0 is atlas row 8, so a glyph packed at row 10 lies at atlas row 18.
            const float yShift = kWhiteCell * 2;
            for (std::size_t i = 0; i < packed.size(); ++i) {
                const auto& p = packed[i];
                latin_[i] = Glyph{float(p.x0), float(p.y0) + yShift, float(p.x1), float(p.y1) + yShift,
                                  p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
            }
            int a, d, g;
            stbtt_GetFontVMetrics(&info, &a, &d, &g);
            // This scale makes ascent minus descent equal kBakeSize, the height the glyphs were
            // baked at. descent_ stays negative.
            float s = stbtt_ScaleForPixelHeight(&info, kBakeSize);
            ascent_ = a * s;
            descent_ = d * s;
            // Faces drawn without a line gap of their own get a small one, so wrapped lines never touch.
            lineGap_ = g > 0 ? g * s : 0.12f * kBakeSize;
            // rasterize reads the outlines from these bytes later, so they must outlive this call.
            file_ = std::move(bytes);
            loaded_ = true;
        }
    }
    if (!loaded_) {
        for (auto& g : latin_) g = box_;
        // layout and the box branch of rasterize skip glyphs whose x1 is not greater than x0; the
        // advance stays, so the gap between words remains.
        latin_[0].x0 = latin_[0].x1 = 0;  // a space draws nothing
        latin_[0].xoff2 = latin_[0].xoff;
        ascent_ = 0.8f * kBakeSize;
        descent_ = -0.2f * kBakeSize;
        lineGap_ = 0;
    }
    return loaded_;
}

// Needs the table that load fills. A tab is as wide as a space, and a code point found in neither
// table becomes '?'.
const Font::Glyph& Font::glyph(std::uint32_t cp) const {
    if (cp >= kFirst && cp <= kLast) return latin_[cp - kFirst];
    if (cp == '\t') return latin_[0];
    if (auto it = icons_.find(cp); it != icons_.end()) return it->second;
    return latin_['?' - kFirst];
}

float Font::lineHeight(float fontSize) const { return (ascent_ - descent_ + lineGap_) * scaleFor(fontSize); }
float Font::ascent(float fontSize) const { return ascent_ * scaleFor(fontSize); }

// Sums the advances without kerning. A '\n' would count as '?', so the text should be a single
// line, as measure passes it.
float Font::lineWidth(const std::string& plain, float fontSize) const {
    float w = 0;
    for (std::uint32_t cp : decodeUtf8(plain)) w += glyph(cp).advance;
    return w * scaleFor(fontSize);
}

// Splits at '\n' alone and does not wrap as layout does. Empty text is one line high, and a
// trailing '\n' adds an empty line.
Vector2 Font::measure(const std::string& plain, float fontSize) const {
    float w = 0;
    int lines = 1;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = plain.find('\n', start);
        w = std::max(w, lineWidth(plain.substr(start, nl == std::string::npos ? std::string::npos : nl - start), fontSize));
        if (nl == std::string::npos) break;
        ++lines;
        start = nl + 1;
    }
    const float s = scaleFor(fontSize);
    // The line gap counts between lines but not after the last: with a line height of 27 and
    // glyphs 24 tall, two lines measure 27 + 24 = 51.
    return {w, (lines - 1) * lineHeight(fontSize) + (ascent_ - descent_) * s};
}

// Appends to out without clearing it. Lines are broken first, then the anchor places the block,
// then each visible glyph becomes a quad.
void Font::layout(const DrawCommand& cmd, std::vector<GlyphQuad>& out) const {
    struct Ch {
        std::uint32_t cp;
        Color color;
        float adv;
    };
    const float s = scaleFor(cmd.fontSize);
    std::vector<TextRun> runs = cmd.richText ? parseRichText(cmd.text, cmd.color) : std::vector<TextRun>{{cmd.text, cmd.color}};
    const float maxW = cmd.rect.width;
    std::vector<std::vector<Ch>> lines(1);
    float lineW = 0;
    for (auto& run : runs) {
        for (std::uint32_t cp : decodeUtf8(run.text)) {
            if (cp == '\n') {
                lines.emplace_back();
                lineW = 0;
                continue;
            }
            float adv = glyph(cp).advance * s;
            auto& line = lines.back();
            line.push_back({cp, run.color, adv});
            lineW += adv;
            // A width of zero or less turns wrapping off. Spaces may hang over the edge, so the
            // break waits for the next visible character. The size test keeps a lone wide glyph
            // from leaving an empty line behind.
            if (maxW > 0 && lineW > maxW + 0.5f && line.size() > 1 && !isSpace(cp)) {
                // Break after the last space; a single word wider than the box breaks where it overflows.
                std::size_t k = line.size() - 1;
                while (k > 0 && !isSpace(line[k].cp)) --k;
                std::vector<Ch> rest;
                if (k > 0) {
                    // The space at k is dropped. With advances of 10 and a width of 45, "ab cd"
                    // overflows at d (50): k is 2, "ab" stays and "cd" opens the next line with
                    // lineW = 20.
                    rest.assign(line.begin() + k + 1, line.end());
                    line.resize(k);
                } else {
                    rest.push_back(line.back());
                    line.pop_back();
                }
                // This push may move the vector's storage and leave line dangling, so the code
                // after it uses lines.back().
                lines.push_back(std::move(rest));
                lineW = 0;
                for (auto& c : lines.back()) lineW += c.adv;
            }
        }
    }
    const float lh = lineHeight(cmd.fontSize);
    const float asc = ascent_ * s;
    const float blockH = (lines.size() - 1) * lh + (ascent_ - descent_) * s;
    float top;
    switch (cmd.anchor) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: top = cmd.rect.yMax(); break;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: top = cmd.rect.yMin() + blockH; break;
        default: top = cmd.rect.center().y + blockH * 0.5f; break;
    }
    const float invW = 1.0f / atlasW_, invH = 1.0f / atlasH_;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float w = 0;
        for (auto& c : line) w += c.adv;
        float x;
        switch (cmd.anchor) {
            case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: x = cmd.rect.xMin(); break;
            case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: x = cmd.rect.xMax() - w; break;
            default: x = cmd.rect.center().x - w * 0.5f; break;
        }
        // Line starts and baselines snap to whole pixels, while advances within a line stay
        // fractional.
        x = std::round(x);
        const float baseline = std::round(top - asc - li * lh);
        for (auto& c : line) {
            const Glyph& g = glyph(c.cp);
            if (g.x1 > g.x0) {
                GlyphQuad q;
                // Offsets run y down and the screen runs y up, so yoff2, the glyph's lower edge,
                // gives the bottom of the rectangle.
                q.rect = Rect::minMaxRect(x + g.xoff * s, baseline - g.yoff2 * s, x + g.xoff2 * s, baseline - g.yoff * s);
                q.u0 = g.x0 * invW;
                q.u1 = g.x1 * invW;
                q.v0 = g.y1 * invH;  // bottom of the quad samples the lower atlas row
                q.v1 = g.y0 * invH;
                q.color = c.color;
                out.push_back(q);
            }
            x += c.adv;
        }
    }
}

// Draws one centred line and replaces what out held. Text wider than w starts at a negative x and
// is cut at both sides.
void Font::rasterize(const std::string& plain, float pixelHeight, int w, int h, std::vector<std::uint8_t>& out) const {
    out.assign(static_cast<std::size_t>(w) * h, 0);
    const auto cps = decodeUtf8(plain);
    const float total = lineWidth(plain, pixelHeight);
    const float s = scaleFor(pixelHeight);
    float x = (w - total) * 0.5f;
    // With h = 100, scale 1, ascent 38.4 and descent -9.6 the baseline is 64.4, so the text band
    // runs from 26 to 74, centred on 50.
    const float baseline = h * 0.5f + (ascent_ + descent_) * s * 0.5f;  // y down: centre the ink box
    stbtt_fontinfo info;
    const bool real = loaded_ && stbtt_InitFont(&info, file_.data(), 0) != 0;
    // Outlines are drawn at the wanted height instead of being resized from the atlas. The baked
    // advances times s still fit, as both scales are based on pixel height.
    const float ts = real ? stbtt_ScaleForPixelHeight(&info, pixelHeight) : 0;
    for (std::uint32_t cp : cps) {
        const Glyph& g = glyph(cp);
        if (real) {
            int x0, y0, x1, y1;
            stbtt_GetCodepointBitmapBox(&info, static_cast<int>(cp), ts, ts, &x0, &y0, &x1, &y1);
            int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                std::vector<unsigned char> bmp(static_cast<std::size_t>(gw) * gh);
                stbtt_MakeCodepointBitmap(&info, bmp.data(), gw, gh, gw, ts, ts, static_cast<int>(cp));
                for (int yy = 0; yy < gh; ++yy)
                    for (int xx = 0; xx < gw; ++xx) {
                        int px = static_cast<int>(std::round(x)) + x0 + xx, py = static_cast<int>(std::round(baseline)) + y0 + yy;
                        if (px < 0 || py < 0 || px >= w || py >= h) continue;
                        auto& d = out[py * w + px];
                        // The larger coverage wins where glyph bitmaps overlap, so one glyph's
                        // empty margin cannot erase its neighbour's edge.
                        d = std::max<std::uint8_t>(d, bmp[yy * gw + xx]);
                    }
            }
        } else if (g.x1 > g.x0) {
            for (int py = int(baseline + g.yoff * s); py < int(baseline + g.yoff2 * s); ++py)
                for (int px = int(x + g.xoff * s); px < int(x + g.xoff2 * s); ++px)
                    if (px >= 0 && py >= 0 && px < w && py < h) out[py * w + px] = 255;
        }
        x += g.advance * s;
    }
}

}  // namespace dd
