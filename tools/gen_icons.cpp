// gen_icons: draws the game's application icon at the sizes a Linux desktop looks for and
// writes them as hicolor theme PNGs.
//
//   gen_icons OUT_DIR NAME SIZE [SIZE ...]   writes OUT_DIR/SIZExSIZE/apps/NAME.png
//
// The icon is a rounded tile of striped pitch under an evening sky with a football in front,
// drawn analytically (signed distances, 4x4 supersampling) so every size is crisp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints c over dst with coverage k (0..1).
void over(Rgba& dst, Rgba c, float k) {
    const float a = c.a * k;
    dst.r = dst.r * (1 - a) + c.r * a;
    dst.g = dst.g * (1 - a) + c.g * a;
    dst.b = dst.b * (1 - a) + c.b * a;
    dst.a = dst.a + a * (1 - dst.a);
}

// Signed distance to a rounded square of half-size h and corner radius r, centred at 0.5.
float roundedSquare(float x, float y, float h, float r) {
    const float qx = std::fabs(x - 0.5f) - h + r, qy = std::fabs(y - 0.5f) - h + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The colour of the icon at (x, y) in 0..1, y down.
Rgba sample(float x, float y) {
    Rgba out;
    if (roundedSquare(x, y, 0.46f, 0.11f) > 0) return out;
    // Sky above the horizon, striped pitch below it.
    const float horizon = 0.42f;
    if (y < horizon) {
        out = mix({0.16f, 0.36f, 0.72f, 1}, {0.98f, 0.70f, 0.42f, 1}, y / horizon);
    } else {
        const float depth = (y - horizon) / (1 - horizon);
        const float stripe = std::fmod(std::floor((y - horizon) * 14.0f / (0.3f + depth)), 2.0f);
        out = stripe < 1 ? Rgba{0.18f, 0.58f, 0.24f, 1} : Rgba{0.22f, 0.66f, 0.28f, 1};
    }
    // The goal on the horizon: two posts and a bar.
    const bool post = (std::fabs(x - 0.24f) < 0.012f || std::fabs(x - 0.76f) < 0.012f) && y > 0.26f && y < horizon + 0.02f;
    const bool bar = x > 0.228f && x < 0.772f && std::fabs(y - 0.26f) < 0.012f;
    if (post || bar) out = {0.97f, 0.97f, 0.97f, 1};
    // The ball, with a soft shadow on the grass.
    const float bx = 0.5f, by = 0.64f, br = 0.2f;
    const float sx = (x - bx) / (br * 1.05f), sy = (y - (by + br * 0.92f)) / (br * 0.28f);
    if (sx * sx + sy * sy < 1) over(out, {0, 0, 0, 0.35f}, 1 - (sx * sx + sy * sy));
    const float dx = x - bx, dy = y - by, d = std::sqrt(dx * dx + dy * dy);
    if (d < br) {
        // Light from the upper left; black patches at the centre and around it.
        const float nz = std::sqrt(std::max(0.0f, 1 - (d / br) * (d / br)));
        const float shade = 0.55f + 0.45f * std::max(0.0f, (-dx * 0.5f - dy * 0.6f) / br + nz * 0.6f);
        Rgba ball{shade, shade, shade, 1};
        bool patch = d < br * 0.3f;
        for (int i = 0; i < 5 && !patch; ++i) {
            const float ang = -1.5708f + i * 1.2566f;
            const float px = bx + std::cos(ang) * br * 0.78f, py = by + std::sin(ang) * br * 0.78f;
            patch = std::hypot(x - px, y - py) < br * 0.2f;
        }
        if (patch) ball = {0.08f, 0.08f, 0.1f, 1};
        out = ball;
    }
    return out;
}

bool writeIcon(const std::filesystem::path& file, int size) {
    std::vector<unsigned char> px(static_cast<std::size_t>(size) * size * 4);
    constexpr int kSub = 4;
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            Rgba acc;
            for (int sj = 0; sj < kSub; ++sj) {
                for (int si = 0; si < kSub; ++si) {
                    const Rgba c = sample((i + (si + 0.5f) / kSub) / size, (j + (sj + 0.5f) / kSub) / size);
                    acc.r += c.r * c.a;
                    acc.g += c.g * c.a;
                    acc.b += c.b * c.a;
                    acc.a += c.a;
                }
            }
            unsigned char* p = &px[(static_cast<std::size_t>(j) * size + i) * 4];
            const float a = acc.a / (kSub * kSub);
            auto channel = [&](float sum) {
                const float v = acc.a > 0 ? sum / acc.a : 0;
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            p[0] = channel(acc.r);
            p[1] = channel(acc.g);
            p[2] = channel(acc.b);
            p[3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: gen_icons OUT_DIR NAME SIZE [SIZE ...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int k = 3; k < argc; ++k) {
        const int size = std::atoi(argv[k]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "gen_icons: size %s is not 8 to 1024\n", argv[k]);
            return 2;
        }
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const auto file = out / dim / "apps" / (name + ".png");
        if (!writeIcon(file, size)) {
            std::fprintf(stderr, "gen_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
