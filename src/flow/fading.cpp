/*
 * Draws a full-screen fade whose opacity OnGUI advances on each pass. BeginFade and the scene-load
 * handler only change fadeDir; the next pass picks it up.
 */
#include "flow/fading.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"

namespace dd {

Ref<Fading> Fading::Instance;

Fading::Fading() { Instance = Ref<Fading>(this); }

void Fading::Awake() {
    // The handler holds a checked reference, so a load after this object is destroyed does
    // nothing.
    Ref<Fading> self(this);
    loaded_ = SceneManager::sceneLoaded.connect([self](Scene, LoadSceneMode) {
        if (self) self->fadeDir = -1;
    });
}

void Fading::OnGUI() {
    alpha = mathf::clamp01(alpha + fadeDir * FadeSpeed * Time::deltaTime());
    Color c = tint;
    c.a = alpha;
    Draw2D::image(Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, FadeOutTexture, c,
                  -drawDepth);
}

float Fading::BeginFade(int direction) {
    fadeDir = direction;
    // This is a rate per second, not a duration: at 0.8 a full fade takes 1 / 0.8 = 1.25 s.
    return FadeSpeed;
}

DD_REGISTER(Fading) {
    t.staticProperty<Ref<Fading>>("Instance", [] { return Fading::Instance; }, nullptr);
    t.field("FadeOutTexture", &Fading::FadeOutTexture);
    t.field("FadeSpeed", &Fading::FadeSpeed);
    t.field("drawDepth", &Fading::drawDepth);
    t.field("alpha", &Fading::alpha);
    t.field("fadeDir", &Fading::fadeDir);
    t.field("tint", &Fading::tint);
    t.op("BeginFade", &Fading::BeginFade);
}

}  // namespace dd
