/*
 * Writes a town's sky, ambient and fog values into the shared render settings and later puts the
 * previous ones back. OnEnable takes a snapshot before Apply overwrites anything, and OnDisable
 * restores it. Apply copies the fields once, so a field changed while enabled shows only after
 * another call to Apply.
 */
#include "town/town_sky.h"

#include "platform/core/type_builder.h"
#include "platform/render/light.h"

namespace dd {

DD_REGISTER(TownSky) {
    t.field("skyColor", &TownSky::skyColor);
    t.field("horizonColor", &TownSky::horizonColor);
    t.field("ambientColor", &TownSky::ambientColor);
    t.field("fog", &TownSky::fog);
    t.field("fogColor", &TownSky::fogColor);
    t.field("fogStart", &TownSky::fogStart);
    t.field("fogEnd", &TownSky::fogEnd);
    t.op("Apply", &TownSky::Apply);
}

void TownSky::OnEnable() {
    // The values follow the member order of Saved. The four colours share one type, so swapping
    // two would still compile and restore them wrongly.
    saved_ = {RenderSettings::skyColor(),  RenderSettings::horizonColor(), RenderSettings::ambientLight(),
              RenderSettings::fogColor(),  RenderSettings::fog(),          static_cast<int>(RenderSettings::fogMode()),
              RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance()};
    applied_ = true;
    Apply();
}

void TownSky::OnDisable() {
    // Without this check, a disable with no enable before it would write Saved's defaults, such as
    // fog distances of 0.
    if (!applied_) return;
    applied_ = false;
    RenderSettings::skyColor() = saved_.sky;
    RenderSettings::horizonColor() = saved_.horizon;
    RenderSettings::ambientLight() = saved_.ambient;
    RenderSettings::fogColor() = saved_.fogColor;
    RenderSettings::fog() = saved_.fog;
    RenderSettings::fogMode() = static_cast<FogMode>(saved_.fogMode);
    RenderSettings::fogStartDistance() = saved_.fogStart;
    RenderSettings::fogEndDistance() = saved_.fogEnd;
}

void TownSky::Apply() {
    RenderSettings::skyColor() = skyColor;
    RenderSettings::horizonColor() = horizonColor;
    RenderSettings::ambientLight() = ambientColor;
    RenderSettings::fog() = fog;
    RenderSettings::fogMode() = FogMode::Linear;
    RenderSettings::fogColor() = fogColor;
    RenderSettings::fogStartDistance() = fogStart;
    RenderSettings::fogEndDistance() = fogEnd;
}

}  // namespace dd
