#include "platform/input/controls_help.h"

namespace dd {

const std::vector<ControlHelp>& controlsHelp() {
    // Keep in step with the bindings in virtual_input.cpp and ui/navigation.cpp.
    // One short line each: the settings panel shows them in two columns.
    static const std::vector<ControlHelp> list = {
        {"Move", "W A S D or arrow keys; left stick"},
        {"Look, aim", "right mouse button drag; right stick"},
        {"Jump", "Space; pad A"},
        {"Attack", "J or E, left click; pad X"},
        {"Fire an arrow", "K or F, right click; right trigger"},
        {"Kick the ball", "swipe with the left mouse button"},
        {"Buttons", "click or tap them"},
        {"Menus: move", "arrows, Tab, Shift+Tab; d-pad, stick"},
        {"Menus: choose", "Enter or Space; pad A"},
        {"Back, pause", "Escape or Backspace; pad B, Start"},
        {"Fullscreen", "F11 or Alt+Enter"},
        {"Quit", "Ctrl+Q"},
    };
    return list;
}

}  // namespace dd
