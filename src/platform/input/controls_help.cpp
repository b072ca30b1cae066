#include "platform/input/controls_help.h"

namespace dd {

const std::vector<ControlHelp>& controlsHelp() {
    // Keep in step with the bindings in virtual_input.cpp and ui/navigation.cpp.
    static const std::vector<ControlHelp> list = {
        {"Move", "W A S D or the arrow keys; left stick"},
        {"Look, aim", "drag with the right mouse button; right stick"},
        {"Jump", "Space; pad A"},
        {"Attack", "J or E, left click; pad X"},
        {"Fire an arrow", "K or F, right click; right trigger or right shoulder"},
        {"Kick the ball", "swipe with the left mouse button (a finger on a touch screen)"},
        {"Buttons", "click or tap them"},
        {"Menus: move", "arrow keys, Tab and Shift+Tab; d-pad or left stick"},
        {"Menus: choose", "Enter or Space; pad A"},
        {"Back, pause, resume", "Escape or Backspace; pad B, pad Start"},
        {"Fullscreen", "F11 or Alt+Enter"},
        {"Quit", "Ctrl+Q"},
    };
    return list;
}

}  // namespace dd
