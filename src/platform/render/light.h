// Light and RenderSettings: the scene's one directional light (the sun; its direction is the
// light object's forward axis) plus the ambient term and the optional distance fog that
// every lit material takes. Depends on core.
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
    /// Back to the defaults (tests and scene loads).
    static void reset();
};

}  // namespace dd
