/*
 * Turns pointer counts, focus and the interactable rules into one state, then shows it through
 * tint, press scale and look objects. Pointer events only change the counts; the display follows
 * at the next updateTint. Both forms of updateTint share one path, which takes the canvas group
 * state from the caller or looks it up when given null.
 */
#include "platform/ui/selectable.h"

#include "platform/core/type_builder.h"
#include "platform/ui/canvas.h"

namespace dd {

DD_REGISTER_AS(ColorBlock, "ColorBlock") {
    t.field("normalColor", &ColorBlock::normalColor);
    t.field("highlightedColor", &ColorBlock::highlightedColor);
    t.field("pressedColor", &ColorBlock::pressedColor);
    t.field("disabledColor", &ColorBlock::disabledColor);
    t.field("colorMultiplier", &ColorBlock::colorMultiplier);
}

DD_REGISTER(Selectable) {
    t.field("interactable", &Selectable::interactable);
    t.field("transition", &Selectable::transition);
    t.field("colors", &Selectable::colors);
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("pressScale", &Selectable::pressScale);
    t.field("interactableLook", &Selectable::interactableLook);
    t.field("lockedLook", &Selectable::lockedLook);
    t.property("IsInteractable", [](Selectable& s) { return s.isInteractable(); }, nullptr);
}

DD_REGISTER(Button) {
    t.field("onClick", &Button::onClick);
    t.op("Press", &Button::press);
}

void Selectable::Awake() { ensureRectTransform(gameObject()); }

// Clearing both counts keeps an interrupted press from returning when the element is enabled
// again. The state can then no longer be Pressed, so updateTint also undoes a squeeze still
// applied. Focus is kept.
void Selectable::OnDisable() {
    inside_ = 0;
    pressed_ = 0;
    updateTint();
}

bool Selectable::isInteractable() const { return interactableWithin(nullptr); }

// The group lookup comes last, so an element that is switched off itself skips that work.
bool Selectable::interactableWithin(const GroupState* groups) const {
    return interactable && isActiveAndEnabled() && (groups ? groups->interactable : CanvasGroup::effective(gameObject()).interactable);
}

SelectionState Selectable::currentState() const { return stateWithin(nullptr); }

// The order is the priority: Disabled hides a press, and a press hides the highlight. Pressed also
// needs a pointer inside, so sliding a held finger off drops the pressed look and sliding back
// restores it.
SelectionState Selectable::stateWithin(const GroupState* groups) const {
    if (!interactableWithin(groups)) return SelectionState::Disabled;
    if (pressed_ > 0 && inside_ > 0) return SelectionState::Pressed;
    if (inside_ > 0 || focused_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::stateGraphic() const {
    if (targetGraphic) return targetGraphic.get();
    return getComponent<Image>().get();
}

namespace {
void pressGraphics(const Transform& t, float scale, Vector2 about) {
    for (auto& c : t.gameObject().components())
        if (auto* g = detail::componentAs<Graphic>(c.get())) g->setPress(scale, about);
    for (const Transform* child : t.children()) pressGraphics(*child, scale, about);
}
}  // namespace

void Selectable::applyLook(SelectionState state) {
    const float want = state == SelectionState::Pressed && isActiveAndEnabled() && pressScale > 0 ? pressScale : 1.0f;
    // The second test gives one more pass after release. With pressScale 0.9, held frames send
    // 0.9, the first update after release sends 1, and later ones skip the tree walk.
    if (want != 1 || pressApplied_ != 1) {
        // Every graphic of the element and its children squeezes about the element's centre.
        // Runs every frame a button is held, so it walks the tree in place, allocating nothing.
        pressGraphics(transform(), want, layoutOf(gameObject()).rect.center());
        pressApplied_ = want;
    }
    // These follow the element's own flag alone, so a blocking canvas group does not bring up the
    // locked look. Comparing first avoids calling setActive on every update.
    if (GameObject* on = interactableLook.get(); on && on->activeSelf() != interactable) on->setActive(interactable);
    if (GameObject* off = lockedLook.get(); off && off->activeSelf() == interactable) off->setActive(!interactable);
}

void Selectable::updateTint() { updateTintWithin(nullptr); }

void Selectable::updateTint(const GroupState& groups) { updateTintWithin(&groups); }

void Selectable::updateTintWithin(const GroupState* groups) {
    const SelectionState state = stateWithin(groups);
    applyLook(state);
    Graphic* g = stateGraphic();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        // Written on each update, so a tint left by ColorTint does not stay when the transition
        // changes at run time.
        g->setTint(Color::white());
        return;
    }
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->setTint(c * colors.colorMultiplier);
}

void Selectable::pointerEnter(const PointerEventData&) { ++inside_; }
// An exit may come after OnDisable has cleared the count. At -1 the next enter would only reach 0
// and the element would not highlight, hence the floor.
void Selectable::pointerExit(const PointerEventData&) { inside_ = inside_ > 0 ? inside_ - 1 : 0; }
void Selectable::pointerDown(const PointerEventData&) { ++pressed_; }
void Selectable::pointerUp(const PointerEventData&) { pressed_ = pressed_ > 0 ? pressed_ - 1 : 0; }

void Button::pointerClick(const PointerEventData&) { press(); }

// The check sits here rather than in pointerClick, so a press made from code obeys the same rules
// as a click.
bool Button::press() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

}  // namespace dd
