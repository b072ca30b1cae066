#include "platform/ui/style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/render/texture.h"

namespace dd {

namespace {
int stepped(float px) { return std::max(UiStyle::kSizeStep, static_cast<int>(std::lround(px / UiStyle::kSizeStep)) * UiStyle::kSizeStep); }
}  // namespace

float roundedCoverage(float px, float py, float hx, float hy, float r, float blur) {
    r = std::clamp(r, 0.0f, std::min(hx, hy));
    // Signed distance to the rounded box: negative inside.
    const float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
    const float w = std::max(blur, 1.0f);
    const float t = std::clamp(0.5f - d / w, 0.0f, 1.0f);
    return blur > 1.0f ? t * t * (3 - 2 * t) : t;
}

std::string UiStyle::shapeTexture(int width, int height, float radius, float shade, float blur) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int r = static_cast<int>(std::lround(std::max(radius, 0.0f)));
    const int sh = static_cast<int>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 20));  // shade in steps of 0.05
    const int b = static_cast<int>(std::lround(std::max(blur, 0.0f)));
    char name[96];
    std::snprintf(name, sizeof name, "ui/shape_%dx%d_r%d_s%d_b%d", width, height, r, sh, b);
    if (Textures::exists(name)) return name;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    // A blurred shape spreads over the whole texture: the rectangle is the texture less the blur.
    const float hx = width * 0.5f - b * 0.5f, hy = height * 0.5f - b * 0.5f;
    for (int y = 0; y < height; ++y) {
        const float fy = (y + 0.5f) / height;  // 0 at the bottom row (rows run bottom-up)
        const float light = 1.0f - (sh / 20.0f) * (1.0f - fy);
        const auto lum = static_cast<std::uint8_t>(std::lround(std::clamp(light, 0.0f, 1.0f) * 255));
        for (int x = 0; x < width; ++x) {
            const float a = roundedCoverage(x + 0.5f - width * 0.5f, y + 0.5f - height * 0.5f, std::max(hx, 0.5f),
                                            std::max(hy, 0.5f), static_cast<float>(r), static_cast<float>(b));
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = lum;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    }
    auto tex = Textures::add(name, width, height, std::move(px));
    tex->wrapMode = WrapMode::Clamp;
    // Drawn within a few pixels of its own size: plain sampling looks the same and costs the
    // software renderer far less than filtered, mip-mapped reads.
    tex->filterMode = FilterMode::Point;
    return name;
}

void UiStyle::rounded(const RoundedShape& s, int layer) {
    const Rect& r = s.rect;
    if (r.width <= 0 || r.height <= 0 || s.color.a <= 0) return;
    if (s.radius < 0.5f && s.shade <= 0) {
        Draw2D::rect(r, s.color, layer);
        return;
    }
    const float radius = std::min(s.radius, std::min(r.width, r.height) * 0.5f);
    Draw2D::image(r, shapeTexture(stepped(r.width), stepped(r.height), radius, s.shade, 0), s.color, layer);
}

void UiStyle::shadow(const Rect& r, float radius, float blur, const Color& c, int layer) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0 || blur <= 0) return;
    // The texture covers the rectangle plus half the blur on every side.
    const Rect outer(r.x - blur * 0.5f, r.y - blur * 0.5f, r.width + blur, r.height + blur);
    const float rad = std::min(radius, std::min(r.width, r.height) * 0.5f);
    Draw2D::image(outer, shapeTexture(stepped(outer.width), stepped(outer.height), rad, 0, blur), c, layer);
}

}  // namespace dd
