/*
 * Keeps materials in a library that owns them by instance id and hands out Ref handles to them. A
 * material can be bound to an object's id, and releaseOwnedBy then frees everything bound to that
 * id in one go. The shader name is the single source of a material's behaviour: blending, draw
 * queue, lighting and highlights are all worked out from it on each call, so changing the shader
 * needs no other update.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Material) {
    t.property("name", [](Material& m) { return m.name(); }, [](Material& m, const std::string& n) { m.setName(n); });
    t.property("color", [](Material& m) { return m.color(); }, [](Material& m, const Color& c) { m.setColor(c); });
    t.property("shader", [](Material& m) { return m.shader(); }, [](Material& m, const std::string& s) { m.setShader(s); });
    // Reflection sees the texture as its resource name, so setting it from data goes through the
    // lookup and placeholder handling of setMainTexture.
    t.property("mainTexture", [](Material& m) { return m.mainTextureName(); },
               [](Material& m, const std::string& s) { m.setMainTexture(s); });
    t.field("mainTextureScale", &Material::mainTextureScale);
    t.field("mainTextureOffset", &Material::mainTextureOffset);
    // setColor is overloaded; the cast picks the version that takes a property name.
    t.op("SetColor", static_cast<void (Material::*)(const std::string&, const Color&)>(&Material::setColor));
    t.op("GetColor", &Material::getColor);
    t.op("SetFloat", &Material::setFloat);
}

namespace {
// byObject holds ids rather than pointers, so an entry for a material that was already destroyed
// does no harm: erasing an id that is not there does nothing.
struct Library {
    std::unordered_map<std::uint64_t, std::unique_ptr<Material>> owned;  // by instance id
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> byObject;  // object → materials it frees
};
Library& library() {
    static auto* l = new Library();  // lives for the whole run
    return *l;
}
}  // namespace

const std::vector<std::string>& Material::shaderNames() {
    static const std::vector<std::string> n = {"Diffuse",        "Transparent/Diffuse",     "Unlit/Color",
                                               "Unlit/Texture",  "Unlit/Transparent",       "Particles/Alpha Blended",
                                               "Particles/Additive", "Standard", "Specular", "Transparent/Cutout/Diffuse"};
    return n;
}

// Starts as "Diffuse" and then goes through setShader, so an unknown shader name logs an error and
// leaves a usable "Diffuse" material instead of failing.
Ref<Material> Material::create(const std::string& name, const std::string& shader) {
    auto m = std::make_unique<Material>(name, "Diffuse");
    m->setShader(shader);
    Material* p = m.get();
    library().owned[p->instanceId()] = std::move(m);
    return Ref<Material>(p);
}

// Property maps are copied, so later colour changes on either side stay apart, while both refer to
// the same texture. A freeWith binding of the source is not carried over; the copy needs its own.
Ref<Material> Material::clone(const Material& source) {
    auto m = std::make_unique<Material>(source.name_ + " (Instance)", source.shader_);
    m->colors_ = source.colors_;
    m->floats_ = source.floats_;
    m->mainTexture_ = source.mainTexture_;
    m->mainTextureScale = source.mainTextureScale;
    m->mainTextureOffset = source.mainTextureOffset;
    Material* p = m.get();
    library().owned[p->instanceId()] = std::move(m);
    return Ref<Material>(p);
}

// The map has no defined order, so among materials sharing a name the lowest instance id is chosen
// to keep the answer stable. Each call walks the whole library.
Ref<Material> Material::find(const std::string& name) {
    Material* best = nullptr;
    for (auto& [id, m] : library().owned)
        if (m->name_ == name && (!best || m->instanceId() < best->instanceId())) best = m.get();
    return Ref<Material>(best);
}

void Material::destroyAsset(const Ref<Material>& m) {
    if (Material* p = m.get()) library().owned.erase(p->instanceId());
}

void Material::freeWith(std::uint64_t owner) { library().byObject[owner].push_back(instanceId()); }

void Material::releaseOwnedBy(std::uint64_t owner) {
    Library& l = library();
    auto it = l.byObject.find(owner);
    if (it == l.byObject.end()) return;
    for (std::uint64_t id : it->second) l.owned.erase(id);
    l.byObject.erase(it);
}

std::size_t Material::liveCount() { return library().owned.size(); }

// Stores the shader name unchecked, unlike setShader. "_Color" is set from the start, so
// hasProperty("_Color") is true even before anyone sets a colour.
Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {
    colors_["_Color"] = Color::white();
}

void Material::setShader(const std::string& shaderName) {
    const auto& n = shaderNames();
    if (std::find(n.begin(), n.end(), shaderName) == n.end()) {
        log::error("Material '" + name_ + "': unknown shader '" + shaderName + "', keeping '" + shader_ + "'");
        return;
    }
    // Storing one name for both lets the comparisons in lit, glossiness and specularStrength test
    // for "Specular" alone.
    shader_ = shaderName == "Standard" ? "Specular" : shaderName;
}

void Material::setColor(const std::string& property, const Color& c) { colors_[property] = c; }

Color Material::getColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : Color::white();
}

void Material::setMainTexture(const std::string& resourceName) {
    if (resourceName.empty()) {
        mainTexture_ = {};
        return;
    }
    // The assignment is intended: the lookup result is stored and tested at once, and a miss falls
    // through to the placeholder.
    if ((mainTexture_ = Textures::find(resourceName))) return;
    // Bad content: one line naming the material and the texture (once for each pair), and the
    // placeholder checker so the mistake shows.
    static auto* warned = new std::set<std::string>();
    // The newline keeps the two names apart in the key, so "ab" with "c" and "a" with "bc" count
    // as different pairs.
    if (warned->insert(name_ + '\n' + resourceName).second)
        log::warning("Material '" + name_ + "': mainTexture '" + resourceName + "' is not a texture; drawing the placeholder");
    mainTexture_ = Textures::fallback();
}

std::string Material::mainTextureName() const {
    Texture* t = mainTexture_.get();
    return t ? t->name() : std::string();
}

BlendMode Material::blendMode() const {
    if (shader_ == "Particles/Additive") return BlendMode::Additive;
    if (shader_ == "Transparent/Diffuse" || shader_ == "Unlit/Transparent" || shader_ == "Particles/Alpha Blended")
        return BlendMode::Alpha;
    return BlendMode::Opaque;
}

// The cutout shader counts as opaque here, because blendMode does not list it, so it gets 2000.
int Material::renderQueue() const { return blendMode() == BlendMode::Opaque ? 2000 : 3000; }

bool Material::lit() const {
    return shader_ == "Diffuse" || shader_ == "Specular" || shader_ == "Transparent/Diffuse" || shader_ == "Transparent/Cutout/Diffuse";
}

float Material::getFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it != floats_.end() ? it->second : fallback;
}

float Material::glossiness() const {
    if (shader_ == "Specular") return mathf::clamp01(getFloat("_Glossiness", 0.5f));
    return 0;
}

float Material::specularStrength() const {
    if (!lit()) return 0;
    // Unset "_Glossiness" gives 0.25 + 0.75 * 0.5 = 0.625; even at gloss 0 a quarter of the
    // strength remains.
    if (shader_ == "Specular") return 0.25f + 0.75f * glossiness();
    return 0;  // matt: software GL spends nothing on highlights it would barely show
}

Color Material::tint() const {
    Color c = color();
    auto it = colors_.find("_TintColor");
    if (it != colors_.end()) c = c * it->second;
    return c;
}

}  // namespace dd
