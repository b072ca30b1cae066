/*
 * Maps each surface kind to a material, an average texture colour and a far look, all read from
 * one table. townMaterial() and townFarMaterial() build their materials on demand and share them
 * through static arrays; townCardMaterial() does the same by page name. The cut-out textures are
 * painted in code and must be registered before a material or an average asks for them by name, so
 * both paths call ensureTownTextures() first. surfaceTint() divides by surfaceMean(), which lets a
 * textured surface come out in the requested colour.
 */
#include "town/town_surfaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "platform/render/texture.h"

namespace dd {

namespace {

// One row per surface kind, found by the enum's value.
struct Look {
    const char* name;
    const char* shader;
    /// Tileable texture, "" for a plain colour.
    const char* texture;
    /// Repeats of the texture per metre.
    float repeat;
    float glossiness;
    float metallic;
    /// Depth bias towards the camera (paint lying on a surface).
    float offset;
};

// Roof tiles come in rows of 25 cm, bricks in courses of 12 cm, slabs 60 cm square.
const Look kLooks[] = {
    {"Town/Plaster", "Diffuse", "Materials/Plaster", 0.5f, 0, 0, 0},
    {"Town/Brick", "Diffuse", "Materials/Brick", 1.0f, 0, 0, 0},
    {"Town/RoofTiles", "Diffuse", "Materials/RoofTiles", 0.5f, 0, 0, 0},
    {"Town/Trim", "Diffuse", "Materials/Plaster", 1.0f, 0, 0, 0},
    {"Town/Glass", "Specular", "", 1.0f, 0.85f, 0, 0},
    {"Town/Wood", "Diffuse", "Materials/Wood", 1.5f, 0, 0, 0},
    {"Town/Metal", "Specular", "Materials/Metal", 1.0f, 0.6f, 0.5f, 0},
    {"Town/Bark", "Diffuse", "Materials/Bark", 1.0f, 0, 0, 0},
    {"Town/Leaves", "Diffuse", "Materials/Leaves", 0.4f, 0, 0, 0},
    {"Town/Asphalt", "Diffuse", "Materials/Asphalt", 0.25f, 0, 0, 0},
    {"Town/Paving", "Diffuse", "Materials/Pavement", 0.42f, 0, 0, 0},
    {"Town/Kerb", "Diffuse", "Materials/Concrete", 1.0f, 0, 0, 0},
    {"Town/Grass", "Diffuse", "Materials/Grass", 0.25f, 0, 0, 0},
    {"Town/Water", "Specular", "", 1.0f, 0.9f, 0, 0},
    {"Town/Marking", "Diffuse", "", 1.0f, 0, 0, 3},
    {"Town/Fabric", "Diffuse", "Materials/Fabric", 4.0f, 0, 0, 0},
    {"Town/Glow", "Unlit/Color", "", 1.0f, 0, 0, 0},
    {"Town/Stone", "Diffuse", "Materials/Concrete", 0.6f, 0, 0, 0},
    {"Town/Soil", "Diffuse", "Materials/Concrete", 1.5f, 0, 0, 0},
    {"Town/MapFlat", "Unlit/Color", "", 1.0f, 0, 0, 0},
    {"Town/Paint", "Specular", "", 1.0f, 0.85f, 0.1f, 0},
    {"Town/Pickets", "Transparent/Cutout/Diffuse", "Town/Pickets", 1.0f, 0, 0, 0},
    {"Town/Railings", "Transparent/Cutout/Diffuse", "Town/Railings", 1.0f, 0, 0, 0},
    {"Town/Net", "Transparent/Cutout/Diffuse", "Town/Net", 6.0f, 0, 0, 0},
};
// Catches a missing or extra row, not a swapped one: the rows have to follow the order of Surface
// by hand.
static_assert(sizeof(kLooks) / sizeof(kLooks[0]) == static_cast<std::size_t>(Surface::Count));

// Pixels of a cut-out texture, row 0 at the bottom: fn(u, v) gives (shade, opaque).
template <class Fn>
void cutout(const char* name, int w, int h, Fn fn) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampled at pixel centres, so u and v stay strictly between 0 and 1.
            const auto [k, solid] = fn((x + 0.5f) / w, (y + 0.5f) / h);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            const auto c = static_cast<std::uint8_t>(std::clamp(k, 0.0f, 1.0f) * 255 + 0.5f);
            p[0] = p[1] = p[2] = c;
            // Opacity is all or nothing. Clear pixels still receive the shade that fn returned, so
            // their colour stays close to that of the solid parts.
            p[3] = solid ? 255 : 0;
        }
    Textures::add(name, w, h, std::move(px));
}

// Streaks that run along v and sway as v changes, with a brightness between 0.88 and 0.98.
float grain(float u, float v) {
    const float s = std::sin(u * 97.0f + std::sin(v * 23.0f) * 2.0f) * 0.5f + 0.5f;
    return 0.88f + 0.1f * s;
}

// A value outside the enum falls back to the first row, plaster, so callers get a valid reference.
const Look& look(Surface s) {
    const int i = static_cast<int>(s);
    return kLooks[i >= 0 && i < static_cast<int>(Surface::Count) ? i : 0];
}

}  // namespace

const char* surfaceName(Surface s) { return look(s).name; }

// Runs its body once; later calls return at the flag.
void ensureTownTextures() {
    static bool made = false;
    if (made) return;
    made = true;
    // Five boards to the metre with pointed tops, on rails at a quarter and at seven tenths.
    cutout("Town/Pickets", 128, 128, [](float u, float v) {
        // With five to the metre, a board and its gap take 20 cm: 12 cm of board, up to 0.6 here,
        // and 8 cm of gap.
        const float board = u * 5 - std::floor(u * 5);  // 0..1 across one board and its gap
        const float edge = std::fabs(board - 0.3f) / 0.3f;  // 0 at the board's middle, 1 at its sides
        // The top edge is at 1.0 in the board's middle and falls to 0.9 at its sides, which forms
        // the point.
        const bool onBoard = board < 0.6f && v < 0.9f + 0.1f * (1 - edge) && v > 0.02f;
        const bool onRail = (v > 0.22f && v < 0.3f) || (v > 0.66f && v < 0.74f);
        // Board shading wins where a board crosses a rail, so the rails show in the gaps alone and
        // look as if they lie behind.
        const float k = onBoard ? grain(u, v) * (1 - 0.12f * edge * edge) : 0.82f;
        return std::pair<float, bool>{k, onBoard || onRail};
    });
    // Bars every fifth of a metre between a top and a bottom rail.
    cutout("Town/Railings", 128, 128, [](float u, float v) {
        const float bar = u * 5 - std::floor(u * 5);
        // Bars are 0.16 of 20 cm, about 3 cm wide. Nothing is drawn below 0.1, which leaves a gap
        // under the bottom rail.
        const bool onBar = bar < 0.16f && v > 0.1f && v < 0.97f;
        const bool onRail = (v > 0.1f && v < 0.15f) || v > 0.93f;
        // The first half of each bar is lighter, 0.95 against 0.85, which suggests roundness.
        return std::pair<float, bool>{0.85f + 0.1f * (bar < 0.08f ? 1.0f : 0.0f), onBar || onRail};
    });
    // A square mesh of cord.
    cutout("Town/Net", 64, 64, [](float u, float v) {
        // Two meshes across the texture; at the table's six repeats per metre that makes twelve to
        // the metre.
        const float cu = u * 2 - std::floor(u * 2), cv = v * 2 - std::floor(v * 2);
        return std::pair<float, bool>{0.95f, cu < 0.14f || cv < 0.14f};
    });
}

Ref<Material> townMaterial(Surface s) {
    ensureTownTextures();
    static std::array<Ref<Material>, static_cast<std::size_t>(Surface::Count)> made;
    const auto i = static_cast<std::size_t>(s);
    // The recursion ends after one step, since plaster's index is within the array.
    if (i >= made.size()) return townMaterial(Surface::Plaster);
    if (made[i]) return made[i];
    const Look& l = look(s);
    Ref<Material> m = Material::create(l.name, l.shader);
    // White leaves the colouring to the vertex colours.
    m->setColor(Color::white());
    if (*l.texture) {
        m->setMainTexture(l.texture);
        m->mainTextureScale = {l.repeat, l.repeat};
    }
    // Zeros in the table are not written, so the shader's own default stays in force for them.
    if (l.glossiness > 0) m->setFloat("_Glossiness", l.glossiness);
    if (l.metallic > 0) m->setFloat("_Metallic", l.metallic);
    if (l.offset > 0) m->setFloat("_Offset", l.offset);
    made[i] = m;
    return m;
}

Color surfaceMean(Surface s) {
    static std::array<Color, static_cast<std::size_t>(Surface::Count)> mean{};
    static std::array<bool, static_cast<std::size_t>(Surface::Count)> known{};
    const auto i = static_cast<std::size_t>(s);
    if (i >= mean.size()) return Color::white();
    if (!known[i]) {
        // Marked before the texture is looked up, so a texture that could not be found is
        // remembered as white and not tried again.
        known[i] = true;
        mean[i] = Color::white();
        const char* name = look(s).texture;
        ensureTownTextures();
        if (*name) {
            if (Ref<Texture> t = Textures::get(name); t && t->width() > 0) {
                double r = 0, g = 0, b = 0;
                const auto& px = t->pixels();
                const std::size_t n = px.size() / 4;
                // Alpha is ignored: the clear pixels of a cut-out count towards the average like
                // solid ones.
                for (std::size_t k = 0; k < n; ++k) {
                    r += px[k * 4];
                    g += px[k * 4 + 1];
                    b += px[k * 4 + 2];
                }
                // The floor of 0.05 keeps surfaceTint() from dividing by zero and limits its
                // brightening to 20 times.
                auto ch = [&](double v) { return std::max(0.05f, static_cast<float>(v / (255.0 * static_cast<double>(n)))); };
                mean[i] = {ch(r), ch(g), ch(b), 1};
            }
        }
    }
    return mean[i];
}

// To show 0.6 on a texture averaging 0.8 the vertex colour becomes 0.75. Results are not clamped:
// 0.9 over 0.6 gives 1.5. Alpha passes through unchanged.
Color surfaceTint(Surface s, const Color& c) {
    const Color m = surfaceMean(s);
    return {c.r / m.r, c.g / m.g, c.b / m.b, c.a};
}

Ref<Material> townCardMaterial(const Ref<Texture>& page) {
    static auto* made = new std::map<std::string, Ref<Material>>();  // lives for the whole run, like its pages
    if (!page) return townMaterial(Surface::Leaves);
    // A reference into the map, so the assignment below also stores the new material. Pages with
    // equal names share one.
    Ref<Material>& m = (*made)[page->name()];
    if (!m) {
        m = Material::create("Town/Card " + page->name(), "Transparent/Cutout/Diffuse");
        m->setColor(Color::white());
        m->setMainTexture(page);
    }
    return m;
}

// The order of the tests decides: a cut-out stays a cut-out whatever its other values, and depth
// bias counts before gloss. Glass, metal, water and paint end up glossy, markings as decals.
FarLook farLook(Surface s) {
    if (std::string(look(s).shader).find("Cutout") != std::string::npos) return FarLook::Cutout;
    if (look(s).offset > 0) return FarLook::Decal;
    if (std::string(look(s).shader) == "Specular") return FarLook::Glossy;
    return FarLook::Plain;
}

Ref<Material> townFarMaterial(FarLook l) {
    static std::array<Ref<Material>, 4> made;
    const auto i = static_cast<std::size_t>(l);
    // Cutout is turned away here because the names below cover the three other looks; it gets
    // plaster, so callers should use the surface's own material for it.
    if (i >= made.size() || l == FarLook::Cutout) return townMaterial(Surface::Plaster);
    if (made[i]) return made[i];
    static const char* names[] = {"Town/Far", "Town/FarGlossy", "Town/FarDecal"};
    Ref<Material> m = Material::create(names[i], l == FarLook::Glossy ? "Specular" : "Diffuse");
    m->setColor(Color::white());
    if (l == FarLook::Glossy) m->setFloat("_Glossiness", 0.85f);
    // The bias is read from the marking's row, so far paint lies over the road by the same amount
    // as near paint.
    if (l == FarLook::Decal) m->setFloat("_Offset", look(Surface::Marking).offset);
    made[i] = m;
    return m;
}

}  // namespace dd
