// VirtualInput: the virtual-input service behind the on-screen controls. Joysticks and touch
// pads write named axes ("Horizontal", "Vertical", "TouchX", "TouchY"), on-screen buttons
// press named buttons ("Jump", "Attack", "Fire"); the game reads them here, merged with the
// keyboard, mouse and gamepad defaults so that a desktop build plays without on-screen controls:
// WASD / arrows / left stick move ("Horizontal", "Vertical"), the right stick and a right-button
// mouse drag look ("TouchX", "TouchY"), Space / pad A jump, J / pad X / a left click (when the
// mouse is not a finger) attack, K / right trigger / a right click fire.
// Depends on dd_input's Input.
#pragma once
#include <string>

namespace dd {

class VirtualInput {
public:
    /// The named axis: the on-screen value, or the keyboard / stick default when that is larger.
    static float getAxis(const std::string& name);
    /// The same without the keyboard easing.
    static float getAxisRaw(const std::string& name);
    /// Sets an on-screen axis; it keeps the value until set again.
    static void setAxis(const std::string& name, float value);
    /// Sets an on-screen axis back to 0.
    static void setAxisZero(const std::string& name) { setAxis(name, 0); }

    /// True while the button is held on screen or by its default key.
    static bool getButton(const std::string& name);
    /// True during the frame the button went down.
    static bool getButtonDown(const std::string& name);
    /// True during the frame the button was released.
    static bool getButtonUp(const std::string& name);
    /// Presses an on-screen button. Inside a frame the press counts for that frame; between
    /// frames (tests, the scenario runner) it counts for the next one.
    static void setButtonDown(const std::string& name);
    /// Releases an on-screen button (same frame rule).
    static void setButtonUp(const std::string& name);

    /// True in the phone profile (touch controls shown, the mouse plays a finger).
    static bool isMobile();

    /// Drops every on-screen axis and button.
    static void reset();
};

}  // namespace dd
