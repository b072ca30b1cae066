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
    t.property("IsInteractable", [](Selectable& s) { return s.isInteractable(); }, nullptr);
}

DD_REGISTER(Button) {
    t.field("onClick", &Button::onClick);
    t.op("Press", &Button::press);
}

void Selectable::Awake() { ensureRectTransform(gameObject()); }

void Selectable::OnDisable() {
    inside_ = 0;
    pressed_ = 0;
    updateTint();
}

bool Selectable::isInteractable() const { return interactableWithin(nullptr); }

bool Selectable::interactableWithin(const GroupState* groups) const {
    return interactable && isActiveAndEnabled() && (groups ? groups->interactable : CanvasGroup::effective(gameObject()).interactable);
}

SelectionState Selectable::currentState() const { return stateWithin(nullptr); }

SelectionState Selectable::stateWithin(const GroupState* groups) const {
    if (!interactableWithin(groups)) return SelectionState::Disabled;
    if (pressed_ > 0 && inside_ > 0) return SelectionState::Pressed;
    if (inside_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::stateGraphic() const {
    if (targetGraphic) return targetGraphic.get();
    return getComponent<Image>().get();
}

void Selectable::updateTint() { updateTintWithin(nullptr); }

void Selectable::updateTint(const GroupState& groups) { updateTintWithin(&groups); }

void Selectable::updateTintWithin(const GroupState* groups) {
    Graphic* g = stateGraphic();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->setTint(Color::white());
        return;
    }
    Color c = colors.normalColor;
    switch (stateWithin(groups)) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->setTint(c * colors.colorMultiplier);
}

void Selectable::pointerEnter(const PointerEventData&) { ++inside_; }
void Selectable::pointerExit(const PointerEventData&) { inside_ = inside_ > 0 ? inside_ - 1 : 0; }
void Selectable::pointerDown(const PointerEventData&) { ++pressed_; }
void Selectable::pointerUp(const PointerEventData&) { pressed_ = pressed_ > 0 ? pressed_ - 1 : 0; }

void Button::pointerClick(const PointerEventData&) { press(); }

bool Button::press() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

}  // namespace dd
