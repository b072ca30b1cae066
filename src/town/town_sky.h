// TownSky: the town's weather — sky and horizon colours, the ambient light and a distance
// haze that hides where the land and the far blocks end. Applied to the render settings
// while it is enabled; the settings it found come back when it is disabled or its scene
// unloads, so menus loaded after the town stay clear. Depends on core, render/light.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class TownSky : public Behaviour {
    DD_OBJECT(TownSky, Behaviour)
public:
    Color skyColor{0.36f, 0.6f, 0.9f, 1};
    Color horizonColor{0.80f, 0.88f, 0.95f, 1};
    Color ambientColor{0.52f, 0.54f, 0.58f, 1};
    bool fog = true;
    Color fogColor{0.80f, 0.88f, 0.95f, 1};
    /// Linear haze from here (metres from the camera)...
    float fogStart = 35;
    /// ...to fully hidden here: nearer than the town's culling groups ever switch off.
    float fogEnd = 120;

    void OnEnable() override;
    void OnDisable() override;
    /// Writes the fields into the render settings.
    void Apply();

private:
    struct Saved {
        Color sky, horizon, ambient, fogColor;
        bool fog = false;
        int fogMode = 0;
        float fogStart = 0, fogEnd = 0;
    };
    Saved saved_;
    bool applied_ = false;
};

}  // namespace dd
