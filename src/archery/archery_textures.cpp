/*
 * Draws the archery textures pixel by pixel on the CPU. Each drawing function starts with a
 * transparent Paint canvas, lays shapes on it from back to front and hands the pixels to the
 * texture library by name. A shape is a signed distance function: Paint::shape turns distance into
 * coverage, and Paint::blend composites the colour with what is already there, so the order of
 * calls decides what stays visible. ensureArcheryTextures runs the whole set and takes the last
 * texture registered as the sign that it was done before.
 */
#include "archery/archery_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

namespace dd {

namespace {

/// A small RGBA canvas with soft-edged shapes painted over each other (y up, like textures).
struct Paint {
    int w, h;
    // Rows follow each other from y = 0, with straight alpha: the colour is not multiplied by its
    // opacity.
    std::vector<Color> px;
    Paint(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height, Color{0, 0, 0, 0}) {}

    // Source-over compositing with straight alpha. Half-opaque white over opaque black gives out =
    // 1 and grey 0.5; over an empty pixel it gives out = 0.5 and stays pure white, because the
    // colour sum is divided by the resulting opacity.
    void blend(int x, int y, Color c, float cover) {
        if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
        Color& d = px[static_cast<std::size_t>(y) * w + x];
        const float a = c.a * std::min(cover, 1.0f);
        const float out = a + d.a * (1 - a);
        // Keeps the divisions below from running with zero when both the paint and the pixel are
        // fully transparent.
        if (out <= 0) return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
        d.a = out;
    }
    /// Fills where the signed distance (pixels, negative inside) is below zero, with a one-pixel soft edge.
    template <class F>
    void shape(Color c, F dist) {
        // Distances are sampled at pixel centres: -0.5 or less covers fully, 0 covers half, 0.5 or
        // more leaves the pixel alone. Each shape scans the whole canvas, so a tiny disc costs as
        // much as a full background.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) blend(x, y, c, std::clamp(0.5f - dist(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
    }
    // The distance is exact for a circle and approximate otherwise, since it is scaled by the
    // smaller radius. With radii 46 and 34, one pixel past the long end measures about 0.74, so
    // that edge is slightly softer. Both radii must be non-zero.
    void ellipse(float cx, float cy, float rx, float ry, Color c) {
        shape(c, [=](float x, float y) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
        });
    }
    void disc(float cx, float cy, float r, Color c) { ellipse(cx, cy, r, r, c); }
    // The radius r is the middle of the band: r = 60 with thickness 5 covers 57.5 to 62.5.
    void ring(float cx, float cy, float r, float thick, Color c) {
        shape(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - thick / 2; });
    }
    /// A segment of the given thickness with round ends.
    void line(float x0, float y0, float x1, float y1, float thick, Color c) {
        shape(c, [=](float x, float y) {
            const float vx = x1 - x0, vy = y1 - y0;
            // The nearest point on the segment, as a fraction of its length; the clamp is what
            // makes the ends round. The two end points must differ, or this divides zero by zero.
            const float t = std::clamp(((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
            return std::hypot(x - (x0 + vx * t), y - (y0 + vy * t)) - thick / 2;
        });
    }
    void box(float x0, float y0, float x1, float y1, float radius, Color c) {
        shape(c, [=](float x, float y) {
            const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            // Measures from an inner rectangle shrunk by the corner radius. For a box 10 wide with
            // radius 3, a point on the side has qx = 5 - 2 = 3, and taking the radius off again
            // gives 0, the edge. The radius should not exceed half the shorter side.
            const float qx = std::fabs(x - cx) - ((x1 - x0) / 2 - radius), qy = std::fabs(y - cy) - ((y1 - y0) / 2 - radius);
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
        });
    }
    /// A filled triangle.
    void tri(float ax, float ay, float bx, float by, float cx, float cy, Color c) {
        shape(c, [=](float x, float y) {
            auto edge = [&](float px0, float py0, float px1, float py1) {
                const float ex = px1 - px0, ey = py1 - py0, len = std::hypot(ex, ey);
                return ((x - px0) * ey - (y - py0) * ex) / len;
            };
            const float s = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 ? -1.0f : 1.0f;
            return std::max({edge(ax, ay, bx, by) * s, edge(bx, by, cx, cy) * s, edge(cx, cy, ax, ay) * s});
        });
    }
    // Rounds to the nearest byte instead of cutting off, so 0.5 becomes 128. The canvas is left
    // unchanged; only the converted copy is moved into the library.
    void add(const std::string& name) const {
        std::vector<std::uint8_t> rgba(px.size() * 4);
        for (std::size_t i = 0; i < px.size(); ++i) {
            const Color& c = px[i];
            rgba[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
        }
        Textures::add(name, w, h, std::move(rgba));
    }
};

// Takes the colour as 0xRRGGBB and the opacity separately as 0 to 1; an opacity of 0.45 becomes
// byte 115. The opacity is not clamped here.
Color hex(unsigned v, float a = 1) {
    return Color::fromBytes(static_cast<std::uint8_t>((v >> 16) & 255), static_cast<std::uint8_t>((v >> 8) & 255),
                            static_cast<std::uint8_t>(v & 255), static_cast<std::uint8_t>(std::lround(a * 255)));
}

// Scales the colour and keeps the opacity; a factor of 1 returns the colour unchanged.
Color darker(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

struct Look {
    unsigned body, skin, hair;
    int style;  // 0 short hair, 1 cap, 2 headband, 3 captain's hat
};

// The four selectable characters, as the character screen dresses them.
const Look kLooks[] = {{0x2f6fd6, 0xf2c7a5, 0x5a3a22, 0}, {0xe0533d, 0xc98f6b, 0x2b2b2b, 1},
                       {0x3baa5c, 0xf2c7a5, 0xc98a2e, 2}, {0x8e5cc8, 0x8d5a3b, 0x1c1c1c, 3}};

// The index goes straight into kLooks without a check, so it must be 0 to 3.
void portrait(int i) {
    const Look& l = kLooks[i];
    Paint p(128, 128);
    const Color body = hex(l.body), skin = hex(l.skin), hair = hex(l.hair);
    // The white disc reaches 5 pixels past the sky disc, and the coloured ring painted near the
    // end covers most of that rim.
    p.disc(64, 64, 62, hex(0xffffff));
    p.disc(64, 64, 57, hex(0xbfe6ff));
    // Shoulders in the character's colour, then the face.
    p.ellipse(64, 6, 46, 34, body);
    p.ellipse(64, 30, 12, 10, darker(skin, 0.9f));
    p.ellipse(64, 66, 30, 34, skin);
    p.ellipse(33, 64, 6, 9, darker(skin, 0.92f));
    p.ellipse(95, 64, 6, 9, darker(skin, 0.92f));
    // Headwear goes on before the eyes and brows, so the headband, which spans y 80 to 88, cannot
    // hide brows drawn at about 80.
    switch (l.style) {
        case 0: p.ellipse(64, 94, 32, 16, hair); p.ellipse(44, 86, 10, 12, hair); break;
        case 1:
            p.ellipse(64, 94, 32, 18, body);
            // The peak runs to x = 104 while the cap ends at 96, so it juts out to one side.
            p.box(56, 82, 104, 90, 4, darker(body, 0.75f));
            break;
        case 2:
            p.ellipse(64, 96, 31, 14, hair);
            p.box(33, 80, 95, 88, 3, hex(0xffffff));
            break;
        default:
            p.box(30, 88, 98, 110, 6, hex(0x1e2a44));
            p.box(26, 84, 102, 92, 3, hex(0x10182a));
            p.disc(64, 100, 5, hex(0xffd23f));
            break;
    }
    const Color ink = hex(0x2a1a12);
    p.ellipse(52, 70, 4.5f, 5.5f, ink);
    p.ellipse(76, 70, 4.5f, 5.5f, ink);
    // Both highlights are shifted the same way, right and up, as if lit from one side.
    p.disc(53.5f, 72, 1.5f, hex(0xffffff));
    p.disc(77.5f, 72, 1.5f, hex(0xffffff));
    p.line(46, 80, 57, 81, 3, darker(hair, 1.0f));
    p.line(71, 81, 82, 80, 3, darker(hair, 1.0f));
    // The smile is what remains of a dark ellipse after a skin-coloured one is laid over its upper
    // part: about 4.5 pixels at the middle, from y 44 to 48.5.
    p.ellipse(64, 50, 11, 6, hex(0x8a2e2e));
    p.ellipse(64, 53, 12, 4.5f, skin);
    p.ellipse(47, 58, 6, 3.5f, hex(0xff8a80, 0.45f));
    p.ellipse(81, 58, 6, 3.5f, hex(0xff8a80, 0.45f));
    p.ring(64, 64, 60, 5, darker(body, 0.85f));
    p.add(archeryPortrait(i));
}

void fruitIcon() {
    Paint p(64, 64);
    p.disc(32, 28, 24, hex(0xe53935));
    p.ellipse(24, 36, 7, 9, hex(0xff8a80, 0.7f));
    p.line(32, 48, 35, 60, 4, hex(0x6d4c41));
    p.ellipse(43, 55, 9, 4.5f, hex(0x66bb6a));
    p.ellipse(24, 28, 4, 5, hex(0xffffff));
    p.ellipse(40, 28, 4, 5, hex(0xffffff));
    p.disc(25, 27, 2, hex(0x222222));
    p.disc(39, 27, 2, hex(0x222222));
    p.line(19, 36, 28, 33, 2.5f, hex(0x3b1010));
    p.line(36, 33, 45, 36, 2.5f, hex(0x3b1010));
    p.add("Archery/FruitIcon");
}

void arrowIcon() {
    Paint p(64, 64);
    const Color shaft = hex(0xd7a86e), head = hex(0xe0e0e0), fletch = hex(0xff5252);
    p.line(10, 10, 50, 50, 4.5f, shaft);
    p.tri(58, 58, 44, 52, 52, 44, head);
    p.tri(6, 6, 18, 10, 12, 16, fletch);
    p.tri(13, 5, 24, 10, 16, 16, fletch);
    p.tri(5, 13, 10, 24, 16, 16, fletch);
    p.add("Archery/ArrowIcon");
}

void crosshair() {
    Paint p(96, 96);
    const Color dark = hex(0x000000, 0.45f), bright = hex(0xffffff);
    // Each mark is drawn twice, wide and dark, then narrow and white. Thickness 6 under 3 leaves a
    // 1.5 pixel outline on both sides, which keeps the sight readable on bright backgrounds.
    p.ring(48, 48, 30, 6, dark);
    p.ring(48, 48, 30, 3, bright);
    for (int s = 0; s < 4; ++s) {
        // Steps through right, left, up and down as unit directions.
        const float dx = s == 0 ? 1.0f : s == 1 ? -1.0f : 0.0f, dy = s == 2 ? 1.0f : s == 3 ? -1.0f : 0.0f;
        p.line(48 + dx * 20, 48 + dy * 20, 48 + dx * 42, 48 + dy * 42, 6, dark);
        p.line(48 + dx * 21, 48 + dy * 21, 48 + dx * 41, 48 + dy * 41, 3, bright);
    }
    p.disc(48, 48, 4, dark);
    p.disc(48, 48, 2.5f, hex(0xff5252));
    p.add("Archery/Crosshair");
}

// Registers two textures, the radar panel and the separate dot.
void radar() {
    Paint p(160, 160);
    p.disc(80, 80, 78, hex(0x0b1a2c, 0.7f));
    p.ring(80, 80, 76, 3, hex(0xffffff, 0.8f));
    p.ring(80, 80, 50, 1.5f, hex(0xffffff, 0.25f));
    p.ring(80, 80, 25, 1.5f, hex(0xffffff, 0.25f));
    // The view cone straight up from the centre.
    p.tri(80, 80, 34, 156, 126, 156, hex(0xffffff, 0.12f));
    p.tri(80, 92, 72, 74, 88, 74, hex(0xffd23f));
    p.add("Archery/Radar");
    Paint d(32, 32);
    d.disc(16, 16, 14, hex(0x000000, 0.5f));
    d.disc(16, 16, 11, hex(0xffffff));
    d.add("Archery/Dot");
}

void coin() {
    Paint p(64, 64);
    p.disc(32, 32, 30, hex(0xc99a06));
    // The face sits one pixel higher than the rim disc, so the rim is 5 pixels thick below and 3
    // above.
    p.disc(32, 33, 26, hex(0xffd23f));
    p.ring(32, 33, 20, 2.5f, hex(0xe8b400));
    p.box(29, 18, 35, 48, 2, hex(0xb07d00));
    p.add("Archery/Coin");
}

void pause() {
    Paint p(64, 64);
    p.box(18, 14, 28, 50, 3, hex(0xffffff));
    p.box(36, 14, 46, 50, 3, hex(0xffffff));
    p.add("Archery/Pause");
}

void drop() {
    Paint p(32, 32);
    // Fifteen faint discs pile up towards the middle. The outermost pixel band gets one layer,
    // about 0.12 opaque, and the centre gets nearly all of them, about 1 - 0.88^15 = 0.85.
    for (int r = 15; r > 0; --r) p.disc(16, 16, static_cast<float>(r), hex(0xffffff, 0.12f));
    p.add("Archery/Drop");
}

}  // namespace

std::string archeryPortrait(int character) { return "Archery/Portrait" + std::to_string(character); }

// Must run before the names are looked up in the library.
void ensureArcheryTextures() {
    // Drop stands for the whole set, so drop() has to remain the last call below; a texture added
    // after it would not be covered by this test.
    if (Textures::exists("Archery/Drop")) return;
    // The count must match the entries of kLooks.
    for (int i = 0; i < 4; ++i) portrait(i);
    fruitIcon();
    arrowIcon();
    crosshair();
    radar();
    coin();
    pause();
    drop();
}

}  // namespace dd
