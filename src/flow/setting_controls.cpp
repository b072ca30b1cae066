/*
 * Ties the settings panel's widgets to stored settings and the controls list. A toggle first takes
 * its stored value and then listens, so later switches reach Store. The other two components fill
 * in their objects once, on waking.
 */
#include "flow/setting_controls.h"

#include "platform/app/settings.h"
#include "platform/core/type_builder.h"
#include "platform/input/controls_help.h"

namespace dd {

DD_REGISTER(SettingToggle) {
    t.field("key", &SettingToggle::key);
    t.field("toggle", &SettingToggle::toggle);
    t.field("onLook", &SettingToggle::onLook);
    t.op("Store", &SettingToggle::Store);
}

DD_REGISTER(ShowIfSetting) {
    t.field("key", &ShowIfSetting::key);
    t.field("objects", &ShowIfSetting::objects);
}

DD_REGISTER(ControlsList) {
    t.field("actions", &ControlsList::actions);
    t.field("keys", &ControlsList::keys);
}

void SettingToggle::Start() {
    Toggle* t = toggle.get();
    if (!t || key.empty()) return;
    // Set silently and before the listener is added, so showing the stored value does not write it
    // back.
    t->setIsOnWithoutNotify(Settings::getBool(key, false));
    listener_ = t->onValueChanged.addListener([this](bool on) { Store(on); });
    LateUpdate();
}

void SettingToggle::LateUpdate() {
    Toggle* t = toggle.get();
    GameObject* look = onLook.get();
    // Compared every frame, so a silent change of isOn shows too.
    if (t && look && look->activeSelf() != t->isOn) look->setActive(t->isOn);
}

void SettingToggle::OnDestroy() {
    // The listener captures this, so it must not outlive the component. The id is still 0 if Start
    // returned early.
    if (Toggle* t = toggle.get(); t && listener_) t->onValueChanged.removeListener(listener_);
}

void SettingToggle::Store(bool on) {
    if (!key.empty()) Settings::setUser(key, on ? "true" : "false");
}

void ShowIfSetting::Awake() {
    const bool named = !Settings::get(key).empty();
    for (auto& o : objects)
        if (GameObject* go = o.get()) go->setActive(named);
}

void ControlsList::Awake() {
    std::string a, k;
    for (const ControlHelp& c : controlsHelp()) {
        // The line break goes before later entries, so the two labels stay in step with no
        // trailing blank line.
        a += std::string(a.empty() ? "" : "\n") + c.action;
        k += std::string(k.empty() ? "" : "\n") + c.keys;
    }
    if (actions) actions->text = a;
    if (keys) keys->text = k;
}

}  // namespace dd
