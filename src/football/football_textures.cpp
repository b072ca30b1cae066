#include "football/football_textures.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

namespace dd {

namespace {
void put(std::vector<std::uint8_t>& px, int w, int x, int y, float r, float g, float b, float a) {
    auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    p[0] = static_cast<std::uint8_t>(r * 255);
    p[1] = static_cast<std::uint8_t>(g * 255);
    p[2] = static_cast<std::uint8_t>(b * 255);
    p[3] = static_cast<std::uint8_t>(a * 255);
}

std::vector<std::uint8_t> net(int n) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Diamond mesh: two families of diagonal cords.
            const bool cord = (x + y) % 16 < 2 || (x - y + 64) % 16 < 2;
            put(px, n, x, y, 1, 1, 1, cord ? 0.95f : 0.0f);
        }
    return px;
}

std::vector<std::uint8_t> ball(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dark patches on a white ball, spaced like the classic panels.
            const float u = x / static_cast<float>(w) * 6.0f, v = y / static_cast<float>(h) * 3.0f;
            const float du = u - std::floor(u) - 0.5f, dv = v - std::floor(v) - 0.5f;
            const bool odd = (static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) % 2 == 0;
            const bool patch = odd && du * du + dv * dv < 0.07f;
            const float c = patch ? 0.08f : 0.97f;
            put(px, w, x, y, c, c, c, 1);
        }
    return px;
}

std::vector<std::uint8_t> icon(int n, float r, float g, float b) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    const float c = (n - 1) / 2.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
            // A bright ring around a solid disc; transparent outside.
            float a = 0;
            if (d < 0.55f) a = 1;
            else if (d > 0.72f && d < 0.95f) a = 1;
            const float shade = d < 0.55f ? 1.0f : 0.85f;
            put(px, n, x, y, r * shade, g * shade, b * shade, a);
        }
    return px;
}
}  // namespace

void ensureFootballTextures() {
    if (Textures::exists("Football/Net")) return;
    Textures::add("Football/Net", 64, 64, net(64));
    Textures::add("Football/Ball", 128, 64, ball(128, 64));
    Textures::add("Football/GoalNormal", 64, 64, icon(64, 1.0f, 0.95f, 0.3f));
    Textures::add("Football/GoalCritical", 64, 64, icon(64, 1.0f, 0.35f, 0.15f));
}

}  // namespace dd
