// The settings panel's controls for the player's own settings (the left-handed layout,
// fullscreen), kept in the player's settings file; the list of controls it shows; and the
// links that hide while the game names no page for them. Depends on core, ui, app (Settings),
// input (the controls list).
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle.h"

namespace dd {

/// A toggle bound to a yes / no setting: it shows the setting when it starts and writes the
/// player's choice to the settings file whenever it is switched. `onLook` (a switch's lit pill
/// with its knob on the right) shows exactly while the toggle is on.
class SettingToggle : public Behaviour {
    DD_OBJECT(SettingToggle, Behaviour)
public:
    /// The setting ("controls.leftHanded").
    std::string key;
    Ref<Toggle> toggle;
    Ref<GameObject> onLook;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    /// Writes the toggle's state to the setting (the toggle's onValueChanged calls it).
    void Store(bool on);

private:
    ListenerId listener_ = 0;
};

/// Shows its objects only while the setting holds some text: a Rate Us or More button whose
/// page the game names, hidden when none is set.
class ShowIfSetting : public Behaviour {
    DD_OBJECT(ShowIfSetting, Behaviour)
public:
    std::string key;
    List<Ref<GameObject>> objects;

    void Awake() override;
};

/// Fills two labels with the game's controls: what each does in `actions`, its keys and pad
/// buttons in `keys`, one line each, so the panel always says what --help and the manual say.
class ControlsList : public Behaviour {
    DD_OBJECT(ControlsList, Behaviour)
public:
    Ref<Text> actions;
    Ref<Text> keys;

    void Awake() override;
};

}  // namespace dd
