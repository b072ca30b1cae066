/*
 * Paints the built-in materials by arithmetic: for a known name it works out the colour of each
 * pixel of a 256 by 256 image from noise, hashes and repeating cells. makeSurfaceTexture picks a
 * colour function by name, and fill runs it over the image and turns the result into bytes. The
 * randomness comes from hash with fixed seeds, so a name gives the same picture on every run. The
 * colour functions depend only on u and v and keep no state between pixels.
 */
#include "platform/render/surface_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dd {

namespace {

// ---- tileable noise ----------------------------------------------------------------------

float hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, so large products and negative
    // coordinates are well defined here. The result lies in 0..1, both ends included.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + static_cast<unsigned>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Smooth value noise repeating every `period` cells; x, y in cells.
float valueNoise(float x, float y, int period, int seed) {
    // floor rather than a plain cast, so that negative coordinates also round down and tx, ty stay
    // in 0..1.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float tx = x - x0, ty = y - y0;
    // Smoothstep makes the slope zero at cell borders, which hides the grid that straight
    // interpolation would show.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // Wraps corner indices into 0..period-1, negative ones too: with period 8, corner 8 reads
    // corner 0 and corner -1 reads corner 7. This is what makes opposite edges of the texture
    // meet.
    auto h = [&](int i, int j) { return hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    const float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

// Fractal noise over a texture of n pixels that tiles: u, v in 0..1.
float fbm(float u, float v, int cells, int octaves, int seed) {
    float sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        // The cell count is passed as the period too, so each octave completes a whole number of
        // repeats across the texture and the sum still tiles. The seed step keeps octaves from
        // sharing a pattern.
        sum += amp * valueNoise(u * cells, v * cells, cells, seed + o * 17);
        total += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1 whatever the octave count; three
    // octaves weigh 1 + 0.5 + 0.25 = 1.75.
    return sum / total;
}

struct Rgb {
    float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Results may pass 1, since several callers brighten by more than 1; fill clamps at the end.
Rgb mul(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }
// Eased step from 0 at e0 to 1 at e1, flat outside them. The edges must differ, or the division
// has no meaning. For example, smooth(0.46, 0.54, 0.5) is 0.5.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Calls f once per pixel at the pixel's centre, with v growing with the row index, so row 0 is v
// near 0. Alpha goes in as 1 by reference and f may lower it; the materials below leave it alone
// and come out opaque. Colours are clamped before the cast because converting an out-of-range
// float to a byte is undefined.
template <class Pixel>
void fill(int n, std::vector<std::uint8_t>& px, Pixel f) {
    px.assign(static_cast<std::size_t>(n) * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float a = 1;
            const Rgb c = f((x + 0.5f) / n, (y + 0.5f) / n, a);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            p[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
        }
}

Rgb grass(float u, float v) {
    const float n = fbm(u, v, 8, 5, 3);
    // 256 matches the texture size, so each pixel gets its own random value. A different size in
    // makeSurfaceTexture would need the same change here and in the other per-pixel hashes.
    const float blades = hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 9);
    Rgb c = mix(hex(0x367a29), hex(0x4f9a35), n);
    // Only values above 0.82, roughly 18 pixels in a hundred, become light blades; the strongest
    // reaches 0.18 * 2.5 = 0.45 of the light colour.
    c = mix(c, hex(0x6cb047), std::max(0.0f, blades - 0.82f) * 2.5f);
    return mul(c, 0.92f + 0.16f * fbm(u, v, 4, 2, 11));
}

}  // namespace

// The names must be kept in step by hand with the branches of makeSurfaceTexture, as neither is
// derived from the other.
const std::vector<std::string>& surfaceTextureNames() {
    static const std::vector<std::string> n = {"Materials/Grass", "Materials/GrassStripes", "Materials/Asphalt",
                                               "Materials/Brick", "Materials/RoofTiles",    "Materials/Wood",
                                               "Materials/Fabric", "Materials/Pavement",    "Materials/Plaster",
                                               "Materials/Concrete", "Materials/Leaves",    "Materials/Bark",
                                               "Materials/Metal"};
    return n;
}

bool makeSurfaceTexture(const std::string& name, int& w, int& h, std::vector<std::uint8_t>& px) {
    const int n = 256;
    // Set before the name is checked, so a false return still leaves 256 in both while px is
    // untouched; callers must go by the return value.
    w = h = n;
    if (name == "Materials/Grass") {
        fill(n, px, [](float u, float v, float&) { return grass(u, v); });
    } else if (name == "Materials/GrassStripes") {
        // Two mowing stripes across u: light and dark bands with soft edges (repeat the texture
        // so a band is as wide as the stripes should be).
        fill(n, px, [](float u, float v, float&) {
            // The quarter shift puts the soft edges at u = 0 and u = 0.5. At u = 0.25 the value is
            // 0 (dark, 0.86), at u = 0.75 it is 1 (light, 1.06), and at u = 0 it is 0.5 from both
            // sides, so the repeat does not show.
            const float band = smooth(0.46f, 0.54f, std::fabs(std::fmod(u + 0.25f, 1.0f) * 2 - 1));
            return mul(grass(u, v), 0.86f + 0.2f * band);
        });
    } else if (name == "Materials/Asphalt") {
        fill(n, px, [](float u, float v, float&) {
            const float n1 = fbm(u, v, 16, 4, 21);
            const float grit = hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 5);
            Rgb c = mix(hex(0x2e3034), hex(0x45474c), n1);
            // About one pixel in eight is a light grain, mixed in by at most 0.12 * 5 = 0.6.
            c = mix(c, hex(0x6a6c70), std::max(0.0f, grit - 0.88f) * 5);
            return mul(c, 0.9f + 0.15f * fbm(u, v, 2, 2, 7));
        });
    } else if (name == "Materials/Brick") {
        // Running bond: 8 courses, 4 bricks a course, half a brick shifted every other course.
        fill(n, px, [](float u, float v, float&) {
            const float rows = 8, cols = 4;
            const float ry = v * rows;
            const int row = static_cast<int>(ry);
            // Eight rows is even, so the alternating half shift carries on across the repeat in v.
            const float rx = u * cols + (row % 2 ? 0.5f : 0.0f);
            const int col = static_cast<int>(std::floor(rx));
            const float fy = ry - row, fx = rx - std::floor(rx);
            // A course is 32 pixels high and a brick 64 wide, so 0.07 and 0.035 both give about
            // 2.2 pixels at each side and the joints look equally thick. max lets either joint
            // show through.
            const float mortar = std::max(1 - smooth(0.0f, 0.07f, fy) * smooth(0.0f, 0.07f, 1 - fy),
                                          1 - smooth(0.0f, 0.035f, fx) * smooth(0.0f, 0.035f, 1 - fx));
            // In shifted rows the last half brick has col 4, and 4 & 3 = 0 gives it the tone of
            // the half at the left edge: together they form one brick across the repeat.
            const float tone = hash(col & 3, row & 7, 31);
            Rgb brick = mix(hex(0x9c3b25), hex(0xc4623e), tone);
            brick = mix(brick, hex(0x7a2e1e), hash(col & 3, row & 7, 77) * 0.35f);
            brick = mul(brick, 0.85f + 0.25f * fbm(u, v, 16, 3, 41));
            const Rgb m = mul(hex(0xc9c2b5), 0.9f + 0.1f * fbm(u, v, 32, 2, 43));
            return mix(brick, m, std::clamp(mortar, 0.0f, 1.0f));
        });
    } else if (name == "Materials/RoofTiles") {
        // Overlapping clay tiles: each row darker at its lower edge where the next row overlaps.
        fill(n, px, [](float u, float v, float&) {
            const float rows = 8, cols = 8;
            const float ry = v * rows;
            const int row = static_cast<int>(ry);
            const float fy = ry - row;
            const float rx = u * cols + (row % 2 ? 0.5f : 0.0f);
            const float fx = rx - std::floor(rx);
            // Half a sine wave across the tile, 0 at the sides and 1 in the middle, for a rounded
            // look.
            const float curve = std::sin(fx * 3.14159f);
            const float tone = hash(static_cast<int>(std::floor(rx)) & 7, row & 7, 51);
            Rgb c = mix(hex(0xa8432a), hex(0xcf6a3d), tone * 0.7f + 0.3f * fbm(u, v, 16, 3, 53));
            // Brightness starts at 0.62 at fy = 0 and from fy = 0.35 up reaches 1 in the middle of
            // a tile, but only about 0.9 at its sides.
            c = mul(c, 0.62f + 0.38f * smooth(0.0f, 0.35f, fy) * (0.75f + 0.25f * curve));
            const float gap = 1 - smooth(0.0f, 0.04f, fx) * smooth(0.0f, 0.04f, 1 - fx);
            return mix(c, hex(0x4a1e14), gap * 0.8f);
        });
    } else if (name == "Materials/Wood") {
        // Four planks along v with grain, joints between them.
        fill(n, px, [](float u, float v, float&) {
            const float planks = 4;
            const float pu = u * planks;
            const int plank = static_cast<int>(pu);
            const float fu = pu - plank;
            // The seed depends on the plank, so the grain breaks off at each joint instead of
            // running through. The warp bends the lines by up to 6 cycles.
            const float warp = fbm(u, v, 4, 3, 61 + plank) * 6;
            const float grain = 0.5f + 0.5f * std::sin((fu * 9 + warp + v * 1.5f) * 3.14159f * 2);
            Rgb c = mix(hex(0x8a5a32), hex(0xb98354), grain * 0.6f + 0.4f * hash(plank, 0, 67));
            c = mul(c, 0.88f + 0.16f * fbm(u, v, 32, 2, 71));
            const float joint = 1 - smooth(0.0f, 0.03f, fu) * smooth(0.0f, 0.03f, 1 - fu);
            return mix(c, hex(0x3a2414), joint * 0.85f);
        });
    } else if (name == "Materials/Fabric") {
        // A woven cloth, light so the material colour tints it.
        fill(n, px, [](float u, float v, float&) {
            const float t = 64;
            // One sine cycle per thread, 64 threads over 256 pixels, leaves 4 pixels to a thread.
            const float wu = 0.5f + 0.5f * std::sin(u * t * 3.14159f * 2), wv = 0.5f + 0.5f * std::sin(v * t * 3.14159f * 2);
            // A checkerboard of threads: even cells show the wave along u, odd cells the one along
            // v, which gives the over-and-under look.
            const bool over = (static_cast<int>(u * t) + static_cast<int>(v * t)) % 2 == 0;
            const float weave = over ? wu : wv;
            const float k = 0.78f + 0.16f * weave + 0.06f * fbm(u, v, 8, 3, 81);
            return Rgb{k, k, k};
        });
    } else if (name == "Materials/Pavement") {
        // Square slabs with joints, each a slightly different grey.
        fill(n, px, [](float u, float v, float&) {
            const float s = 4;
            const float fx = u * s - std::floor(u * s), fy = v * s - std::floor(v * s);
            const float tone = hash(static_cast<int>(u * s), static_cast<int>(v * s), 91);
            Rgb c = mix(hex(0x9ea2a5), hex(0xbdc0c2), tone);
            c = mul(c, 0.88f + 0.14f * fbm(u, v, 16, 4, 93));
            // The product is 1 only away from all four sides, so a pixel near one side is enough
            // to darken into the joint.
            const float joint = 1 - smooth(0.0f, 0.025f, fx) * smooth(0.0f, 0.025f, 1 - fx) * smooth(0.0f, 0.025f, fy) *
                                        smooth(0.0f, 0.025f, 1 - fy);
            return mix(c, hex(0x5d6164), joint * 0.8f);
        });
    } else if (name == "Materials/Plaster") {
        fill(n, px, [](float u, float v, float&) {
            // The weights add up to 1, so the brightest pixel just reaches white. Green and blue
            // are lowered slightly for a warm tone.
            const float k = 0.86f + 0.1f * fbm(u, v, 8, 5, 101) + 0.04f * hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 3);
            return Rgb{k, k * 0.985f, k * 0.96f};
        });
    } else if (name == "Materials/Concrete") {
        fill(n, px, [](float u, float v, float&) {
            const float k = 0.62f + 0.2f * fbm(u, v, 8, 5, 111);
            // About three pixels in a hundred become pits, 20 percent darker.
            const float pit = hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 113) > 0.97f ? 0.8f : 1.0f;
            return Rgb{k * pit, k * pit, k * pit * 1.02f};
        });
    } else if (name == "Materials/Leaves") {
        // Clumps of foliage, light enough for the material colour to shift its hue.
        fill(n, px, [](float u, float v, float&) {
            const float clumps = fbm(u, v, 8, 4, 121);
            const float leaf = fbm(u, v, 32, 2, 123);
            // The narrowed range 0.35..0.75 raises the contrast, since averaged noise seldom comes
            // near 0 or 1.
            Rgb c = mix(hex(0x2f6a24), hex(0x6db545), smooth(0.35f, 0.75f, clumps));
            return mul(c, 0.75f + 0.35f * leaf);
        });
    } else if (name == "Materials/Bark") {
        fill(n, px, [](float u, float v, float&) {
            // Ten whole cycles across u keep the ridges tiling; the noise, which tiles too, shifts
            // them by up to 3 cycles so that they wander.
            const float ridges = 0.5f + 0.5f * std::sin((u * 10 + fbm(u, v, 4, 3, 131) * 3) * 3.14159f * 2);
            Rgb c = mix(hex(0x3e2a1c), hex(0x6e4d33), ridges * 0.7f + 0.3f * fbm(u, v, 16, 3, 133));
            return c;
        });
    } else if (name == "Materials/Metal") {
        // Brushed metal: fine streaks along u.
        fill(n, px, [](float u, float v, float&) {
            // u is held constant, so the value is the same along a whole row.
            const float streak = fbm(0.37f, v, 32, 3, 141);  // varies across the streaks only
            const float k = 0.72f + 0.18f * streak + 0.06f * fbm(u, v, 4, 2, 143);
            return Rgb{k, k, k * 1.02f};
        });
    } else {
        return false;
    }
    return true;
}

}  // namespace dd
