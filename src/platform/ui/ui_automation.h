// UiAutomation: drives the user interface the way a player would, through the real input
// and event path, for tests and the scenario runner. Each call steps the current world.
// Depends on dd_input (InputEvents) and the ui event system.
#pragma once
#include <string>

#include "platform/core/game_object.h"

namespace dd {

struct AutomationResult {
    bool ok = false;
    /// Why it failed; empty on success.
    std::string reason;
    explicit operator bool() const { return ok; }
};

class UiAutomation {
public:
    /// Presses and releases the pointer at the centre of go's screen rectangle over two frames.
    /// Fails without pressing when go is not active, has no rectangle, or something else (or
    /// nothing) is the top raycast target there.
    static AutomationResult click(GameObject& go);
    /// Presses and releases the pointer at a screen point over two frames.
    static AutomationResult clickAt(Vector2 screen);
    /// Presses at from, moves in a straight line to to over about `seconds` of frames, releases.
    static AutomationResult drag(Vector2 from, Vector2 to, float seconds);
    /// The centre of go's screen rectangle.
    static Vector2 centreOf(const GameObject& go);
};

}  // namespace dd
