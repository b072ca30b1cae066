// Light and RenderSettings: the scene's one directional light (the sun; its direction is the
// light object's forward axis, and it casts shadows unless switched off) plus the ambient
// light from the sky and the ground, the optional distance fog and the sky's look that every
// lit material takes. RenderEnvironment lets scene data set all of it for its scene: while
// one is enabled the frame takes its values instead of RenderSettings'. Depends on core.
#pragma once
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace dd {

enum class LightType { Directional = 1 };
DD_ENUM(LightType, {"Directional", 1})
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
DD_ENUM(FogMode, {"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3})

class Light : public Behaviour {
    DD_OBJECT(Light, Behaviour)
public:
    Light();
    ~Light() override;
    LightType lightType = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    /// The sun casts shadows of opaque things on lit surfaces.
    bool shadows = true;
    /// How dark shadows are: 0 none, 1 only the ambient light is left.
    float shadowStrength = 0.75f;
    /// The light that shades the scene: the brightest enabled directional light, or null.
    static Ref<Light> sun();
};

struct RenderSettings {
    /// Colour added to every lit surface whatever way it faces.
    static Color& ambientLight();
    static bool& fog();
    static FogMode& fogMode();
    static Color& fogColor();
    static float& fogDensity();
    static float& fogStartDistance();
    static float& fogEndDistance();
    /// What cameras with clear flags Skybox show behind the scene (top and horizon of a gradient).
    static Color& skyColor();
    static Color& horizonColor();
    /// Ambient light from above and from below (lit surfaces blend them by the way they
    /// face); off: the flat ambientLight everywhere. The sky and ground colours left at
    /// alpha 0 follow ambientLight (a scene that only sets ambientLight still gets both).
    static bool& hemisphereAmbient();
    static Color& ambientSkyColor();
    static Color& ambientGroundColor();
    /// Cloud cover of the sky behind Skybox cameras, 0 clear .. 1 overcast.
    static float& clouds();
    /// Shadows are drawn up to this far from the camera (metres).
    static float& shadowDistance();
    /// The sun's shadows at all (a graphics-quality switch; each light has its own too).
    static bool& shadows();
    /// Texels along each side of the shadow map; 0: what the renderer affords (2048 on a GPU,
    /// 1024 on a software rasteriser).
    static int& shadowResolution();
    /// Back to the defaults (tests and scene loads).
    static void reset();
};

/// A scene's lighting and sky, set from scene data. The newest enabled one wins.
class RenderEnvironment : public Behaviour {
    DD_OBJECT(RenderEnvironment, Behaviour)
public:
    RenderEnvironment();
    ~RenderEnvironment() override;
    Color skyColor{0.32f, 0.55f, 0.86f, 1};
    Color horizonColor{0.78f, 0.86f, 0.95f, 1};
    Color ambientSkyColor{0.46f, 0.5f, 0.58f, 1};
    Color ambientGroundColor{0.3f, 0.28f, 0.25f, 1};
    float clouds = 0.45f;
    bool fog = true;
    Color fogColor{0.74f, 0.83f, 0.92f, 1};
    float fogStart = 40;
    float fogEnd = 260;
    float shadowDistance = 45;
    /// The enabled environment that shades the frame, or null.
    static Ref<RenderEnvironment> current();

private:
    std::uint64_t order_ = 0;
    void OnEnable() override;
};

}  // namespace dd
