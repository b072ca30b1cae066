/*
 * Keeps one process-wide table of named RGBA8 textures and fills it on demand. A lookup searches
 * the table first, then runs the generator with the longest matching prefix and stores the result,
 * so later lookups get the same object. A name that no generator makes is remembered as refused,
 * and Textures::get then hands out the magenta checker instead. Each successful pixel write raises
 * the texture's version, which is how a back end learns that its uploaded copy is stale.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/surface_textures.h"

namespace dd {

DD_REGISTER(Texture) {
    t.property("name", [](Texture& x) { return x.name(); }, nullptr);
    t.property("width", [](Texture& x) { return x.width(); }, nullptr);
    t.property("height", [](Texture& x) { return x.height(); }, nullptr);
}

// Sizes below 1 become 1, so the clamps in getPixel have a valid range. The buffer starts as
// opaque white (all bytes 255) and is sized from width_ and height_, which must therefore stay
// declared before pixels_.
Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 255) {}

Color Texture::getPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Rows are packed without gaps: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) *
    // 4 = 36. The cast widens the product before it can overflow an int.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color::fromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::setPixel(int x, int y, const Color& c) {
    // Unlike reads, which clamp, writes outside the texture are dropped and leave the version
    // alone.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float ch[4] = {c.r, c.g, c.b, c.a};
    // Rounds to the nearest byte instead of truncating: 0.5 becomes 127.5 and is stored as 128.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(ch[i]) * 255.0f));
    ++version_;
}

bool Texture::setPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size()) return false;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

bool Texture::setPixels(int x, int y, int w, int h, const std::vector<std::uint8_t>& rgba) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) return false;
    if (rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return false;
    // Copies row by row because source rows lie w pixels apart and target rows width_ pixels
    // apart.
    for (int r = 0; r < h; ++r)
        std::copy_n(&rgba[static_cast<std::size_t>(r) * w * 4], static_cast<std::size_t>(w) * 4,
                    &pixels_[(static_cast<std::size_t>(y + r) * width_ + x) * 4]);
    ++version_;
    return true;
}

namespace {

// byName owns the textures. Since a map iterates alphabetically, order separately records the
// sequence in which names were first added.
struct Library {
    std::map<std::string, std::unique_ptr<Texture>> byName;
    std::vector<std::string> order;
    std::set<std::string> warned;
    std::set<std::string> refused;  // names no generator makes, asked for before
    std::unique_ptr<Texture> fallback;
};

std::vector<std::pair<std::string, TextureGenerator>>& generators() {
    // A function-local static is built on first use, so static initialisers in other source files
    // can register generators before this file's own statics have run.
    static auto* g = new std::vector<std::pair<std::string, TextureGenerator>>();  // lives for the whole run
    return *g;
}

void put(std::vector<std::uint8_t>& px, int w, int x, int y, const Color& c) {
    std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    const float ch[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(mathf::clamp01(ch[i]) * 255.0f));
}

std::vector<std::uint8_t> solid(int n, const Color& c) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) put(px, n, x, y, c);
    return px;
}

void addTo(Library& lib, const std::string& name, int w, int h, std::vector<std::uint8_t> px) {
    auto& slot = lib.byName[name];
    // A known name keeps its Texture object and gets new pixels, so references already handed out
    // stay good and the name enters order once.
    if (slot) {
        slot->setPixels(std::move(px));
        return;
    }
    slot = std::make_unique<Texture>(name, w, h);
    slot->setPixels(std::move(px));
    lib.order.push_back(name);
}

Library& library() {
    // Built on the first call. The setup uses addTo rather than Textures::add, because add calls
    // library() and would re-enter this unfinished initialisation.
    static Library* lib = [] {
        auto* l = new Library();  // lives for the whole run, like the object registry it uses
        addTo(*l, "white", 4, 4, solid(4, Color::white()));
        addTo(*l, "black", 4, 4, solid(4, Color::black()));
        std::vector<std::uint8_t> dot(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float d = std::sqrt((x - 15.5f) * (x - 15.5f) + (y - 15.5f) * (y - 15.5f)) / 15.5f;
                // Alpha is full out to a third of the radius and falls linearly to 0 at the rim: d
                // = 2/3 gives 1.5 * 1/3 = 0.5. The corners have d above 1, and the clamp turns
                // their negative result into 0.
                put(dot, 32, x, y, Color(1, 1, 1, mathf::clamp01(1.5f * (1 - d))));
            }
        addTo(*l, "Default-Particle", 32, 32, std::move(dot));
        // Kept out of byName and order, so the placeholder never shows up in names() or makes a
        // lookup succeed.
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

// The comma expression registers the generator as a side effect of initialising this otherwise
// unused constant at start-up.
[[maybe_unused]] const bool surfacesRegistered = (Textures::addGenerator("Materials/", makeSurfaceTexture), true);

// Runs the generator whose prefix matches name (the longest one), once per name.
Texture* generate(Library& lib, const std::string& name) {
    // A refusal is final for generators, so a generator must be registered before its names are
    // first asked for. Textures::add can still supply such a name, as lookup searches byName
    // first.
    if (lib.refused.count(name)) return nullptr;
    const TextureGenerator* best = nullptr;
    std::size_t bestLen = 0;
    for (auto& [prefix, g] : generators())
        if (name.compare(0, prefix.size(), prefix) == 0 && (!best || prefix.size() > bestLen)) {
            best = &g;
            bestLen = prefix.size();
        }
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // Nothing the generator returns is stored until its size is positive and its buffer matches
    // that size exactly.
    if (!best || !(*best)(name, w, h, px) || w < 1 || h < 1 || px.size() != static_cast<std::size_t>(w) * h * 4) {
        lib.refused.insert(name);
        return nullptr;
    }
    addTo(lib, name, w, h, std::move(px));
    return lib.byName[name].get();
}

Texture* lookup(Library& lib, const std::string& name) {
    auto it = lib.byName.find(name);
    if (it != lib.byName.end()) return it->second.get();
    return generate(lib, name);
}

}  // namespace

void Textures::addGenerator(const std::string& prefix, TextureGenerator generator) {
    auto& g = generators();
    for (auto& [p, fn] : g)
        if (p == prefix) {
            // Replacing a generator affects names not made yet; textures already in the library
            // keep their pixels.
            fn = std::move(generator);
            return;
        }
    g.emplace_back(prefix, std::move(generator));
}

Ref<Texture> Textures::get(const std::string& name) {
    Library& lib = library();
    if (Texture* t = lookup(lib, name)) return Ref<Texture>(t);
    // insert reports true just the first time a name goes in, which limits the warning to one per
    // name.
    if (lib.warned.insert(name).second) log::warning("Texture '" + name + "' not found; drawing the placeholder");
    return Ref<Texture>(lib.fallback.get());
}

Ref<Texture> Textures::find(const std::string& name) { return Ref<Texture>(lookup(library(), name)); }

// Asking may run a generator and add the texture, so this can be as costly as a first get.
bool Textures::exists(const std::string& name) { return lookup(library(), name) != nullptr; }

Ref<Texture> Textures::add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
    Library& lib = library();
    // Raises the size to at least 1 just as the Texture constructor does, so the comparison uses
    // the buffer length the texture will really have.
    if (rgba.size() != static_cast<std::size_t>(std::max(width, 1)) * std::max(height, 1) * 4) {
        log::error("Textures::add('" + name + "'): pixel data does not match " + std::to_string(width) + "x" +
                   std::to_string(height));
        return {};
    }
    auto& slot = lib.byName[name];
    // Pixels of the same size go into the existing object; a new size needs a new Texture. The
    // name may then already be in order, hence the search before it is appended.
    if (slot && (slot->width() != width || slot->height() != height)) slot.reset();
    if (!slot) {
        slot = std::make_unique<Texture>(name, width, height);
        if (std::find(lib.order.begin(), lib.order.end(), name) == lib.order.end()) lib.order.push_back(name);
    }
    slot->setPixels(std::move(rgba));
    return Ref<Texture>(slot.get());
}

Ref<Texture> Textures::fallback() { return Ref<Texture>(library().fallback.get()); }

// Lists names in the order they were first stored; a generated texture appears after its first
// lookup.
std::vector<std::string> Textures::names() { return library().order; }

}  // namespace dd
