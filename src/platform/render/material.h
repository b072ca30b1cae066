// Material: how a renderer colours its mesh — a shader by name, the main colour, named
// colour properties ("_Color", "_TintColor", ...) and a main texture by resource name.
// Shaders: "Diffuse" (lit, opaque, matt), "Specular" (lit, opaque, highlights as
// glossy as "_Glossiness" says: balls, cars, metal, eyes), "Transparent/Diffuse" (lit, alpha
// blended, drawn after the opaque pass, back to front), "Transparent/Cutout/Diffuse" (lit,
// opaque where the texture's alpha is at least one half, holes elsewhere: shirt numbers,
// leaves), "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Particles/Alpha Blended",
// "Particles/Additive"; "Standard" is taken as "Specular". Lit shaders take the sun with its
// shadows, the sky's ambient light and the fog. Float properties: "_Glossiness" (0 matt .. 1
// mirror-like), "_Metallic" (highlights take the surface colour), "_Offset" (depth bias in
// steps towards the camera: decals and lines painted on a surface win over it). Materials are shared assets owned by the
// material library and reached through Ref<Material>. Depends on core, texture.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/render/texture.h"

namespace dd {

enum class BlendMode { Opaque, Alpha, Additive };

class Material final : public Object {
    DD_OBJECT(Material, Object)
public:
    /// Makes a material owned by the library; it lives until destroyAsset or the end of the run.
    static Ref<Material> create(const std::string& name, const std::string& shader = "Diffuse");
    /// A copy of source (the "(Instance)" a renderer gets when it asks for its own material).
    static Ref<Material> clone(const Material& source);
    /// The library material of this name, or null.
    static Ref<Material> find(const std::string& name);
    /// Frees a library material now; references to it become null.
    static void destroyAsset(const Ref<Material>& m);
    /// Frees this material when the object of instance id owner is destroyed: for a material
    /// made for one object's renderers, so a scene's materials go with its objects.
    void freeWith(std::uint64_t owner);
    /// Frees every material bound to the object of instance id owner (the render system calls it).
    static void releaseOwnedBy(std::uint64_t owner);
    /// Number of library materials alive.
    static std::size_t liveCount();
    /// Names of the shaders the back ends know.
    static const std::vector<std::string>& shaderNames();

    Material(std::string name, std::string shader);

    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& shader() const { return shader_; }
    /// Switches the shader by name; an unknown name logs an error and keeps the current one.
    void setShader(const std::string& shaderName);

    /// The main colour (the "_Color" property).
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    /// Sets a named colour property.
    void setColor(const std::string& property, const Color& c);
    /// A named colour property; white when it was never set.
    Color getColor(const std::string& property) const;
    bool hasProperty(const std::string& property) const { return colors_.count(property) != 0 || floats_.count(property) != 0; }
    /// Sets a named number property ("_Glossiness", "_Metallic", "_Offset").
    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    /// A named number property; fallback when it was never set.
    float getFloat(const std::string& property, float fallback = 0) const;

    Ref<Texture> mainTexture() const { return mainTexture_; }
    void setMainTexture(const Ref<Texture>& t) { mainTexture_ = t; }
    /// Sets the main texture by resource name (see Textures::get); a name that is no texture
    /// logs one line naming this material and gives the placeholder.
    void setMainTexture(const std::string& resourceName);
    /// Resource name of the main texture, "" when none.
    std::string mainTextureName() const;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};

    /// Opaque 2000, blended 3000; blended materials draw after opaque ones, far first.
    int renderQueue() const;
    BlendMode blendMode() const;
    /// True for shaders that take the scene light.
    bool lit() const;
    /// True for the cutout shader: pixels whose texture alpha is below one half are holes.
    bool cutout() const { return shader_ == "Transparent/Cutout/Diffuse"; }
    /// How glossy the highlights are (0..1) and how strong: "Specular" from "_Glossiness"
    /// (0.5 unless set); the other shaders have none.
    float glossiness() const;
    float specularStrength() const;
    /// What the back ends multiply into every pixel: "_Color" times "_TintColor" when set.
    Color tint() const;

private:
    std::string name_;
    std::string shader_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    Ref<Texture> mainTexture_;
};

}  // namespace dd
