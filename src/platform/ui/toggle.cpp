/*
 * Switches a toggle on or off and keeps its group's rule. Clicks and both setters go through
 * Toggle::set, which asks the group before changing anything; the group keeps no list but searches
 * for the toggles that name it.
 */
#include "platform/ui/toggle.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Toggle) {
    t.field("isOn", &Toggle::isOn);
    t.field("graphic", &Toggle::graphic);
    t.field("group", &Toggle::group);
    t.field("onValueChanged", &Toggle::onValueChanged);
    t.op("SetIsOn", &Toggle::setIsOn);
}

DD_REGISTER(ToggleGroup) {
    t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    t.op("AnyTogglesOn", &ToggleGroup::anyTogglesOn);
}

void Toggle::set(bool on, bool notify) {
    ToggleGroup* g = group.get();
    // A disabled or inactive group imposes no rule.
    if (g && !g->isActiveAndEnabled()) g = nullptr;
    if (!on && isOn && g && !g->allowSwitchOff) {
        bool another = false;
        for (auto& t : g->toggles())
            if (t.get() != this && t->isOn) another = true;
        if (!another) return;  // the group keeps one toggle on
    }
    // The others go off before this one goes on, so their listeners run while this toggle's isOn
    // still has its old value.
    if (on && g) g->notifyToggleOn(*this, notify);
    const bool changed = isOn != on;
    isOn = on;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(isOn);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::updateVisuals() {
    if (auto g = graphic.get()) g->setShownAlpha(isOn ? 1.0f : 0.0f);
}

void Toggle::pointerClick(const PointerEventData&) {
    if (isInteractable()) setIsOn(!isOn);
}

std::vector<Ref<Toggle>> ToggleGroup::toggles() const {
    std::vector<Ref<Toggle>> out;
    for (auto& t : findObjectsOfType<Toggle>(true))
        if (t->group.get() == this) out.push_back(t);
    return out;
}

bool ToggleGroup::anyTogglesOn() const {
    for (auto& t : toggles())
        if (t->isOn && t->isActiveAndEnabled()) return true;
    return false;
}

void ToggleGroup::notifyToggleOn(Toggle& on, bool notify) {
    for (auto& t : toggles()) {
        if (t.get() == &on || !t->isOn) continue;
        // Written directly because set would refuse: the new toggle is not on yet, so this one
        // would count as the last one on.
        t->isOn = false;
        t->updateVisuals();
        if (notify) t->onValueChanged.invoke(false);
    }
}

}  // namespace dd
