/*
 * Shows a short-lived text that drifts across the screen towards an optional target. SetTextInfo
 * should run before Start, which picks the animation style from whether a target is set.
 */
#include "story/floating_text.h"

#include "platform/core/type_builder.h"
#include "story/ui_place.h"

namespace dd {

DD_REGISTER(FloatingText) {
    t.field("anim", &FloatingText::anim);
    t.field("FloatText", &FloatingText::FloatText);
    t.field("target", &FloatingText::target);
    t.op("SetTextInfo", &FloatingText::SetTextInfo);
    t.op("Deactive", &FloatingText::Deactive);
}

void FloatingText::Start() {
    if (anim) anim->setInteger("Style", target ? 1 : 2);
    destroy(&gameObject(), 3);
}

void FloatingText::Update() {
    // Removes the text at once when time runs at half speed or slower, as in a pause, where the
    // scaled delay would drag on.
    if (Time::timeScale() <= 0.5f) {
        destroy(&gameObject());
        return;
    }
    if (!target) return;
    // The text and its target may hang under different parents: they meet on the screen.
    RectTransform& rt = ensureRectTransform(gameObject());
    const Vector2 here = pivotScreenPoint(rt);
    const Vector2 there = screenCentreOf(target->gameObject());
    // Covers a share of the remaining gap, so the text slows as it nears: a 0.02 s frame closes 4%
    // of it.
    placePivotAt(rt, Vector2::lerp(here, there, 2 * Time::deltaTime()));
}

void FloatingText::SetTextInfo(const std::string& text, Color color, Ref<Transform> Target) {
    FloatText->setText(text);
    FloatText->color = color;
    target = Target;
}

void FloatingText::Deactive() { destroy(&gameObject()); }

}  // namespace dd
