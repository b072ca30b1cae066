/*
 * Tracks the live lights and environments and holds the global render settings. Constructors add
 * each object to a list and destructors take it out, so sun() and current() can scan raw pointers
 * and pick one winner per call, with nothing cached between calls. The settings live in a single
 * static struct whose fields are handed out by reference, so callers read and write them in place.
 */
#include "platform/render/light.h"

#include <algorithm>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Light) {
    t.field("type", &Light::lightType);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength);
}

// There is no fog mode or density among these fields: scene data shape the fog by its start and
// end distances alone.
DD_REGISTER(RenderEnvironment) {
    t.field("skyColor", &RenderEnvironment::skyColor);
    t.field("horizonColor", &RenderEnvironment::horizonColor);
    t.field("ambientSkyColor", &RenderEnvironment::ambientSkyColor);
    t.field("ambientGroundColor", &RenderEnvironment::ambientGroundColor);
    t.field("clouds", &RenderEnvironment::clouds);
    t.field("fog", &RenderEnvironment::fog);
    t.field("fogColor", &RenderEnvironment::fogColor);
    t.field("fogStart", &RenderEnvironment::fogStart);
    t.field("fogEnd", &RenderEnvironment::fogEnd);
    t.field("shadowDistance", &RenderEnvironment::shadowDistance);
}

namespace {
// Non-owning pointers in construction order. The list is never deleted, so a Light destroyed
// during static destruction can still remove itself.
std::vector<Light*>& registry() {
    static auto* r = new std::vector<Light*>();  // lives for the whole run
    return *r;
}
// The initialisers here are also the defaults that reset() restores, so a field added with one is
// reset without further code.
struct Settings {
    Color ambient{0.32f, 0.34f, 0.38f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStart = 0;
    float fogEnd = 300;
    Color sky{0.32f, 0.55f, 0.86f, 1};
    Color horizon{0.78f, 0.86f, 0.95f, 1};
    bool hemisphere = true;
    Color ambientSky{0, 0, 0, 0};     // alpha 0: from ambientLight, bluer and brighter
    Color ambientGround{0, 0, 0, 0};  // alpha 0: from ambientLight, warmer and darker
    float clouds = 0.45f;
    float shadowDistance = 45;
    bool shadows = true;
    int shadowResolution = 0;  // the renderer's own choice
};
std::vector<RenderEnvironment*>& environments() {
    static auto* r = new std::vector<RenderEnvironment*>();  // lives for the whole run
    return *r;
}
// Raised before use, so the first environment enabled gets 1, and 0 marks one that was never
// enabled.
std::uint64_t nextEnvironmentOrder = 0;
Settings& settings() {
    static Settings s;
    return s;
}
}  // namespace

Light::Light() { registry().push_back(this); }
Light::~Light() { std::erase(registry(), this); }

Ref<Light> Light::sun() {
    Light* best = nullptr;
    // Objects waiting for destruction are still listed and must be skipped. The strict comparison
    // keeps the earlier light on a tie: with intensities 1, 2, 2 the second light is chosen.
    // Colour plays no part in the choice.
    for (Light* l : registry())
        if (l->isActiveAndEnabled() && !l->destroyPending() && (!best || l->intensity > best->intensity)) best = l;
    return Ref<Light>(best);
}

Color& RenderSettings::ambientLight() { return settings().ambient; }
bool& RenderSettings::fog() { return settings().fog; }
FogMode& RenderSettings::fogMode() { return settings().fogMode; }
Color& RenderSettings::fogColor() { return settings().fogColor; }
float& RenderSettings::fogDensity() { return settings().fogDensity; }
float& RenderSettings::fogStartDistance() { return settings().fogStart; }
float& RenderSettings::fogEndDistance() { return settings().fogEnd; }
Color& RenderSettings::skyColor() { return settings().sky; }
Color& RenderSettings::horizonColor() { return settings().horizon; }
bool& RenderSettings::hemisphereAmbient() { return settings().hemisphere; }
Color& RenderSettings::ambientSkyColor() { return settings().ambientSky; }
Color& RenderSettings::ambientGroundColor() { return settings().ambientGround; }
float& RenderSettings::clouds() { return settings().clouds; }
float& RenderSettings::shadowDistance() { return settings().shadowDistance; }
bool& RenderSettings::shadows() { return settings().shadows; }
int& RenderSettings::shadowResolution() { return settings().shadowResolution; }
// Assigns into the same struct, so references obtained earlier stay valid and read the defaults
// afterwards.
void RenderSettings::reset() { settings() = Settings{}; }

RenderEnvironment::RenderEnvironment() { environments().push_back(this); }
RenderEnvironment::~RenderEnvironment() { std::erase(environments(), this); }
// Every enabling takes a fresh number, so switching an older environment off and on puts it in
// front: A gets 1, B gets 2, A enabled again gets 3 and wins over B.
void RenderEnvironment::OnEnable() { order_ = ++nextEnvironmentOrder; }

Ref<RenderEnvironment> RenderEnvironment::current() {
    RenderEnvironment* best = nullptr;
    // Goes by the enabling number and not by list position, so construction order does not matter
    // here.
    for (RenderEnvironment* e : environments())
        if (e->isActiveAndEnabled() && !e->destroyPending() && (!best || e->order_ > best->order_)) best = e;
    return Ref<RenderEnvironment>(best);
}

}  // namespace dd
