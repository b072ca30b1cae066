#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/font.h"

namespace dd {

DD_REGISTER(Texture) {
    t.property("name", [](Texture& x) { return x.name(); }, nullptr);
    t.property("width", [](Texture& x) { return x.width(); }, nullptr);
    t.property("height", [](Texture& x) { return x.height(); }, nullptr);
}

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 255) {}

Color Texture::getPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color::fromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float ch[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(ch[i]) * 255.0f));
    ++version_;
}

bool Texture::setPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) return false;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

namespace {

enum class Pattern { Plain, VerticalStripes, Hoops, Checker, Halves, Sash };

struct Kit {
    const char* country;
    Color main;
    Color second;
    Pattern pattern;
};

Color rgb(int r, int g, int b) { return Color::fromBytes(r, g, b); }

const std::vector<Kit>& kits() {
    static const std::vector<Kit> k = {
        {"Brazil", rgb(255, 220, 0), rgb(0, 150, 60), Pattern::Plain},
        {"Croatia", rgb(230, 30, 40), rgb(255, 255, 255), Pattern::Checker},
        {"Mexico", rgb(0, 120, 70), rgb(255, 255, 255), Pattern::Plain},
        {"Cameroon", rgb(0, 140, 70), rgb(220, 30, 40), Pattern::Halves},
        {"Spain", rgb(200, 20, 30), rgb(255, 200, 0), Pattern::Plain},
        {"Netherlands", rgb(255, 120, 0), rgb(255, 255, 255), Pattern::Plain},
        {"Chile", rgb(210, 20, 30), rgb(0, 50, 150), Pattern::Plain},
        {"Australia", rgb(255, 200, 30), rgb(0, 110, 60), Pattern::Sash},
        {"Colombia", rgb(255, 215, 0), rgb(0, 50, 140), Pattern::Plain},
        {"Greece", rgb(255, 255, 255), rgb(0, 90, 180), Pattern::VerticalStripes},
        {"CoteDivoire", rgb(255, 130, 0), rgb(0, 150, 70), Pattern::Sash},
        {"Japan", rgb(0, 40, 140), rgb(255, 255, 255), Pattern::Plain},
        {"Uruguay", rgb(110, 170, 230), rgb(20, 20, 20), Pattern::Plain},
        {"CostaRica", rgb(210, 20, 40), rgb(0, 40, 120), Pattern::Halves},
        {"England", rgb(250, 250, 250), rgb(200, 20, 40), Pattern::Plain},
        {"Italy", rgb(0, 90, 190), rgb(255, 255, 255), Pattern::Plain},
        {"Switzerland", rgb(220, 0, 30), rgb(255, 255, 255), Pattern::Sash},
        {"Ecuador", rgb(255, 220, 0), rgb(0, 60, 160), Pattern::Hoops},
        {"France", rgb(20, 40, 110), rgb(230, 30, 50), Pattern::Plain},
        {"Honduras", rgb(255, 255, 255), rgb(0, 100, 200), Pattern::Hoops},
        {"Argentina", rgb(120, 190, 240), rgb(255, 255, 255), Pattern::VerticalStripes},
        {"BosniaAndHerzegovina", rgb(0, 50, 160), rgb(255, 210, 0), Pattern::Sash},
        {"Iran", rgb(255, 255, 255), rgb(0, 150, 60), Pattern::Halves},
        {"Nigeria", rgb(0, 150, 80), rgb(255, 255, 255), Pattern::VerticalStripes},
        {"Germany", rgb(255, 255, 255), rgb(20, 20, 20), Pattern::Hoops},
        {"Portugal", rgb(150, 0, 30), rgb(0, 110, 50), Pattern::Halves},
        {"Ghana", rgb(255, 255, 255), rgb(230, 180, 0), Pattern::Sash},
        {"USA", rgb(20, 40, 100), rgb(255, 255, 255), Pattern::Hoops},
        {"Belgium", rgb(200, 20, 30), rgb(20, 20, 20), Pattern::Checker},
        {"Algeria", rgb(255, 255, 255), rgb(0, 130, 60), Pattern::VerticalStripes},
        {"Russia", rgb(230, 30, 40), rgb(255, 255, 255), Pattern::Hoops},
        {"Korea", rgb(220, 20, 50), rgb(10, 20, 60), Pattern::Checker},
    };
    return k;
}

struct Library {
    std::map<std::string, std::unique_ptr<Texture>> byName;
    std::vector<std::string> order;
    std::set<std::string> warned;
    std::unique_ptr<Texture> fallback;
};

void put(std::vector<std::uint8_t>& px, int w, int x, int y, const Color& c) {
    std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    const float ch[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(ch[i]) * 255.0f));
}

std::vector<std::uint8_t> kitPixels(const Kit& k, int n) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            bool second = false;
            const int cell = n / 8;
            switch (k.pattern) {
                case Pattern::Plain: break;
                case Pattern::VerticalStripes: second = (x / cell) % 2 == 1; break;
                case Pattern::Hoops: second = (y / cell) % 2 == 1; break;
                case Pattern::Checker: second = ((x / cell) + (y / cell)) % 2 == 1; break;
                case Pattern::Halves: second = x >= n / 2; break;
                case Pattern::Sash: second = std::abs((x + y) - n) < n / 8; break;
            }
            // Collar and cuffs in the second colour make every kit two-coloured, plain ones too.
            if (y >= n - n / 10 || y < n / 16) second = !second || k.pattern == Pattern::Plain;
            put(px, n, x, y, second ? k.second : k.main);
        }
    }
    return px;
}

std::vector<std::uint8_t> solid(int n, const Color& c) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) put(px, n, x, y, c);
    return px;
}

std::vector<std::uint8_t> numberPixels(int number, int n) {
    std::vector<std::uint8_t> cover;
    Font::defaultFont().rasterize(std::to_string(number), n * 0.7f, n, n, cover);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    const Color paper = Color::white();
    const Color ink = rgb(15, 20, 45);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The coverage bitmap is top-down; textures are stored bottom-up.
            const float a = cover[(n - 1 - y) * n + x] / 255.0f;
            put(px, n, x, y, Color::lerp(paper, ink, a));
        }
    return px;
}

std::vector<std::uint8_t> skinPixels(const Color& c, int n) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    const Color belt = Color::lerp(c, Color::white(), 0.45f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool band = y >= n * 0.45f && y < n * 0.55f;
            const float shade = 0.92f + 0.08f * ((x / 4 + y / 4) % 2);
            Color col = band ? belt : c * shade;
            col.a = 1;
            put(px, n, x, y, col);
        }
    return px;
}

void addTo(Library& lib, const std::string& name, int w, int h, std::vector<std::uint8_t> px) {
    auto& slot = lib.byName[name];
    if (slot) {
        slot->setPixels(std::move(px));
        return;
    }
    slot = std::make_unique<Texture>(name, w, h);
    slot->setPixels(std::move(px));
    lib.order.push_back(name);
}

Library& library() {
    static Library* lib = [] {
        auto* l = new Library();  // lives for the whole run, like the object registry it uses
        addTo(*l, "white", 4, 4, solid(4, Color::white()));
        addTo(*l, "black", 4, 4, solid(4, Color::black()));
        for (auto& k : kits()) addTo(*l, std::string("Uniform/UniformFootball_") + k.country, 64, 64, kitPixels(k, 64));
        for (int i = 2; i <= 21; ++i) addTo(*l, "Numbers/number" + std::to_string(i), 64, 64, numberPixels(i, 64));
        const Color skins[] = {rgb(30, 30, 36), rgb(200, 30, 30), rgb(30, 80, 200), rgb(30, 150, 60), rgb(140, 60, 180)};
        for (int i = 0; i < 5; ++i) addTo(*l, "Skins/skin" + std::to_string(i), 32, 32, skinPixels(skins[i], 32));
        std::vector<std::uint8_t> dot(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float d = std::sqrt((x - 15.5f) * (x - 15.5f) + (y - 15.5f) * (y - 15.5f)) / 15.5f;
                put(dot, 32, x, y, Color(1, 1, 1, mathf::clamp01(1.5f * (1 - d))));
            }
        addTo(*l, "Default-Particle", 32, 32, std::move(dot));
        l->fallback = std::make_unique<Texture>("fallback", 8, 8);
        std::vector<std::uint8_t> px(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) put(px, 8, x, y, (x + y) % 2 ? Color::black() : Color::magenta());
        l->fallback->setPixels(std::move(px));
        l->fallback->filterMode = FilterMode::Point;
        return l;
    }();
    return *lib;
}

}  // namespace

Ref<Texture> Textures::get(const std::string& name) {
    Library& lib = library();
    auto it = lib.byName.find(name);
    if (it != lib.byName.end()) return Ref<Texture>(it->second.get());
    if (lib.warned.insert(name).second) log::warning("Texture '" + name + "' not found; drawing the placeholder");
    return Ref<Texture>(lib.fallback.get());
}

Ref<Texture> Textures::find(const std::string& name) {
    Library& lib = library();
    auto it = lib.byName.find(name);
    return it != lib.byName.end() ? Ref<Texture>(it->second.get()) : Ref<Texture>();
}

bool Textures::exists(const std::string& name) { return library().byName.count(name) != 0; }

Ref<Texture> Textures::add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
    Library& lib = library();
    if (rgba.size() != static_cast<std::size_t>(std::max(width, 1)) * std::max(height, 1) * 4) {
        log::error("Textures::add('" + name + "'): pixel data does not match " + std::to_string(width) + "x" +
                   std::to_string(height));
        return {};
    }
    auto& slot = lib.byName[name];
    if (slot && (slot->width() != width || slot->height() != height)) slot.reset();
    if (!slot) {
        slot = std::make_unique<Texture>(name, width, height);
        if (std::find(lib.order.begin(), lib.order.end(), name) == lib.order.end()) lib.order.push_back(name);
    }
    slot->setPixels(std::move(rgba));
    return Ref<Texture>(slot.get());
}

Ref<Texture> Textures::fallback() { return Ref<Texture>(library().fallback.get()); }

std::vector<std::string> Textures::names() { return library().order; }

const std::vector<std::string>& Textures::countryNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& k : kits()) n.push_back(k.country);
        return n;
    }();
    return names;
}

}  // namespace dd
