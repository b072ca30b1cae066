#include "football/football_textures.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "football/football_types.h"
#include "platform/render/font.h"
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

// A painted line's cross-section, across u or across v: solid in the middle seventh, soft at
// its edges, clear beyond. On a strip seven times the line's width it stays one unbroken line
// far away: the strip is still a pixel or two wide where the line itself is a fraction of one,
// and the mip levels average the line into a fainter band instead of the pixels catching it in
// dashes.
constexpr float kLineStrip = 7;  // the strip's width in line widths (the scene generator's too)

std::vector<std::uint8_t> lineProfile(int n, bool acrossU) {
    const int w = acrossU ? n : 4, h = acrossU ? 4 : n;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float t = ((acrossU ? x : y) + 0.5f) / n;
            const float across = std::fabs(t - 0.5f) * kLineStrip;  // in line widths from the middle
            const float a = std::fmin(1.0f, std::fmax(0.0f, 1 - (across - 0.5f) / 0.15f));
            put(px, w, x, y, 1, 1, 1, a);
        }
    return px;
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
// ---- national kits ----------------------------------------------------------------------

enum class Pattern { Plain, VerticalStripes, Hoops, Checker, Halves, Sash };

struct Kit {
    Country country;
    Color main;
    Color second;
    Pattern pattern;
};

Color rgb(int r, int g, int b) { return Color::fromBytes(r, g, b); }

const std::vector<Kit>& kits() {
    static const std::vector<Kit> k = {
        {Country::Brazil, rgb(255, 220, 0), rgb(0, 150, 60), Pattern::Plain},
        {Country::Croatia, rgb(230, 30, 40), rgb(255, 255, 255), Pattern::Checker},
        {Country::Mexico, rgb(0, 120, 70), rgb(255, 255, 255), Pattern::Plain},
        {Country::Cameroon, rgb(0, 140, 70), rgb(220, 30, 40), Pattern::Halves},
        {Country::Spain, rgb(200, 20, 30), rgb(255, 200, 0), Pattern::Plain},
        {Country::Netherlands, rgb(255, 120, 0), rgb(255, 255, 255), Pattern::Plain},
        {Country::Chile, rgb(210, 20, 30), rgb(0, 50, 150), Pattern::Plain},
        {Country::Australia, rgb(255, 200, 30), rgb(0, 110, 60), Pattern::Sash},
        {Country::Colombia, rgb(255, 215, 0), rgb(0, 50, 140), Pattern::Plain},
        {Country::Greece, rgb(255, 255, 255), rgb(0, 90, 180), Pattern::VerticalStripes},
        {Country::CoteDivoire, rgb(255, 130, 0), rgb(0, 150, 70), Pattern::Sash},
        {Country::Japan, rgb(0, 40, 140), rgb(255, 255, 255), Pattern::Plain},
        {Country::Uruguay, rgb(110, 170, 230), rgb(20, 20, 20), Pattern::Plain},
        {Country::CostaRica, rgb(210, 20, 40), rgb(0, 40, 120), Pattern::Halves},
        {Country::England, rgb(250, 250, 250), rgb(200, 20, 40), Pattern::Plain},
        {Country::Italy, rgb(0, 90, 190), rgb(255, 255, 255), Pattern::Plain},
        {Country::Switzerland, rgb(220, 0, 30), rgb(255, 255, 255), Pattern::Sash},
        {Country::Ecuador, rgb(255, 220, 0), rgb(0, 60, 160), Pattern::Hoops},
        {Country::France, rgb(20, 40, 110), rgb(230, 30, 50), Pattern::Plain},
        {Country::Honduras, rgb(255, 255, 255), rgb(0, 100, 200), Pattern::Hoops},
        {Country::Argentina, rgb(120, 190, 240), rgb(255, 255, 255), Pattern::VerticalStripes},
        {Country::BosniaAndHerzegovina, rgb(0, 50, 160), rgb(255, 210, 0), Pattern::Sash},
        {Country::Iran, rgb(255, 255, 255), rgb(0, 150, 60), Pattern::Halves},
        {Country::Nigeria, rgb(0, 150, 80), rgb(255, 255, 255), Pattern::VerticalStripes},
        {Country::Germany, rgb(255, 255, 255), rgb(20, 20, 20), Pattern::Hoops},
        {Country::Portugal, rgb(150, 0, 30), rgb(0, 110, 50), Pattern::Halves},
        {Country::Ghana, rgb(255, 255, 255), rgb(230, 180, 0), Pattern::Sash},
        {Country::USA, rgb(20, 40, 100), rgb(255, 255, 255), Pattern::Hoops},
        {Country::Belgium, rgb(200, 20, 30), rgb(20, 20, 20), Pattern::Checker},
        {Country::Algeria, rgb(255, 255, 255), rgb(0, 130, 60), Pattern::VerticalStripes},
        {Country::Russia, rgb(230, 30, 40), rgb(255, 255, 255), Pattern::Hoops},
        {Country::Korea, rgb(220, 20, 50), rgb(10, 20, 60), Pattern::Checker},
    };
    return k;
}

// The shirt is wrapped round the body: u runs round the torso from the middle of the back
// (0.5 is the chest), v from the waist (0) to the collar (1); sleeves take v 0.6 to 0.92.
std::vector<std::uint8_t> kitPixels(const Kit& k, int n) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            bool second = false;
            switch (k.pattern) {
                case Pattern::Plain: break;
                case Pattern::VerticalStripes: second = static_cast<int>(u * 12) % 2 == 1; break;
                case Pattern::Hoops: second = static_cast<int>(v * 7) % 2 == 1; break;
                case Pattern::Checker: second = (static_cast<int>(u * 12) + static_cast<int>(v * 7)) % 2 == 1; break;
                case Pattern::Halves: second = u >= 0.5f; break;
                case Pattern::Sash: second = std::fabs((u - 0.5f) * 2.2f - (v - 0.45f)) < 0.14f; break;
            }
            Color c = second ? k.second : k.main;
            // Collar, hem and side panels in the second colour make every kit two-coloured.
            const float side = std::min(std::fabs(u - 0.25f), std::fabs(u - 0.75f));
            if (v > 0.93f || v < 0.045f) c = k.pattern == Pattern::Plain || !second ? k.second : k.main;
            else if (side < 0.018f) c = Color::lerp(c, k.second, 0.85f);
            // Shade the cloth slightly so it does not read as flat paint.
            const float fold = 0.96f + 0.04f * std::sin(u * 40.0f + v * 9.0f);
            c = c * fold;
            c.a = 1;
            put(px, n, x, y, c.r, c.g, c.b, 1);
        }
    return px;
}

// ---- shirt numbers ----------------------------------------------------------------------

// White digits with a dark outline on a clear ground (the patches are cut out by alpha).
std::vector<std::uint8_t> numberPixels(int number, int n) {
    std::vector<std::uint8_t> cover;
    Font::defaultFont().rasterize(std::to_string(number), n * 0.72f, n, n, cover);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    const int r = std::max(1, n / 24);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The coverage bitmap is top-down; textures are stored bottom-up.
            const int ty = n - 1 - y;
            const float fill = cover[static_cast<std::size_t>(ty) * n + x] / 255.0f;
            float edge = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = ty + dy;
                    if (sx < 0 || sy < 0 || sx >= n || sy >= n || dx * dx + dy * dy > r * r + 1) continue;
                    edge = std::max(edge, cover[static_cast<std::size_t>(sy) * n + sx] / 255.0f);
                }
            const float ink = 0.08f;
            const float c = ink + (1 - ink) * fill;
            put(px, n, x, y, c, c, c * 1.02f > 1 ? 1 : c * 1.02f, std::max(fill, edge));
        }
    return px;
}

bool makeKit(const std::string& name, int& w, int& h, std::vector<std::uint8_t>& px) {
    const std::string prefix = "Uniform/UniformFootball_";
    for (const Kit& k : kits())
        if (name == prefix + countryName(k.country)) {
            w = h = 128;
            px = kitPixels(k, 128);
            return true;
        }
    return false;
}

bool makeNumber(const std::string& name, int& w, int& h, std::vector<std::uint8_t>& px) {
    const std::string digits = name.substr(std::string("Numbers/number").size());
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::stoi(digits);
    if (n < 1 || n > 99 || std::to_string(n) != digits) return false;
    w = h = 64;
    px = numberPixels(n, 64);
    return true;
}

[[maybe_unused]] const bool registered = [] {
    Textures::addGenerator("Uniform/UniformFootball_", makeKit);
    Textures::addGenerator("Numbers/number", makeNumber);
    return true;
}();

}  // namespace

const std::vector<Country>& kitCountries() {
    static const std::vector<Country> c = [] {
        std::vector<Country> out;
        for (const Kit& k : kits()) out.push_back(k.country);
        return out;
    }();
    return c;
}

void ensureFootballTextures() {
    if (Textures::exists("Football/Net")) return;
    Textures::add("Football/Net", 64, 64, net(64));
    Textures::add("Football/Ball", 128, 64, ball(128, 64));
    Textures::add("Football/GoalNormal", 64, 64, icon(64, 1.0f, 0.95f, 0.3f));
    Textures::add("Football/GoalCritical", 64, 64, icon(64, 1.0f, 0.35f, 0.15f));
    Textures::add("Football/LineAcrossU", 112, 4, lineProfile(112, true))->wrapMode = WrapMode::Clamp;
    Textures::add("Football/LineAcrossV", 4, 112, lineProfile(112, false))->wrapMode = WrapMode::Clamp;
}

}  // namespace dd
