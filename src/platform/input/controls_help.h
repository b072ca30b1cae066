// The game's desktop controls as the player reads them: one line an action, with its keys,
// mouse and pad buttons. --help, the settings panel, the manual page and the README show the
// same list. Depends on nothing.
#pragma once
#include <vector>

namespace dd {

struct ControlHelp {
    const char* action;  // "Move", "Jump"...
    const char* keys;    // "W A S D or the arrow keys, the left stick"
};

/// Every control, in the order the help shows them: play first, then menus and the window.
const std::vector<ControlHelp>& controlsHelp();

}  // namespace dd
