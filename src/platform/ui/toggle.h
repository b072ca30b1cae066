// Toggle and ToggleGroup: an on/off switch that shows its check mark while on and runs
// onValueChanged with the new state; in a group, switching one on switches the others off,
// and unless the group allows it the last one on cannot be switched off. Depends on ui Selectable.
#pragma once
#include <vector>

#include "platform/ui/selectable.h"

namespace dd {

class ToggleGroup;

class Toggle : public Selectable {
    DD_OBJECT(Toggle, Selectable)
public:
    bool isOn = true;
    /// The check mark, shown while on.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    EventList<bool> onValueChanged;

    /// Switches on or off (group rules apply) and runs onValueChanged when the state changed.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    /// Shows or hides the check mark for the current state.
    void updateVisuals();
    void pointerClick(const PointerEventData& e) override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
};

class ToggleGroup : public Behaviour {
    DD_OBJECT(ToggleGroup, Behaviour)
public:
    bool allowSwitchOff = false;
    /// The live toggles that name this group.
    std::vector<Ref<Toggle>> toggles() const;
    bool anyTogglesOn() const;
    /// Switches every other toggle of the group off.
    void notifyToggleOn(Toggle& on, bool notify);
};

}  // namespace dd
