// Navigation: every menu and panel played with the keyboard or a game pad. The arrow keys,
// Tab / Shift+Tab, the d-pad and the left stick move a focus ring between the buttons,
// toggles and sliders the player could tap now (shown, interactable, not covered by a panel);
// Enter, Space or pad A press the focused one; left and right move a focused slider.
// Escape, Backspace, pad B or Back press the screen's way back (its Back, Close, No, Resume...
// button, else its Pause button, else Home); pad Start prefers Pause and Resume. The ring
// shows from the first key or pad press until the next touch or click, and finds the newly
// opened panel's main button by itself. While on-screen gameplay controls (a joystick, a look
// pad) are live the arrows and Space are the player's, so only the way back and pause work.
// The ring is drawn in the interface's style: a rounded yellow outline with a white inner line
// and a dark rim around the element. Depends on core, input, ui (the event system that owns it).
#pragma once
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace dd {

class Selectable;
class UISystem;

class UiNavigator {
public:
    /// Reads this frame's keys and pad buttons; moves the focus, presses, goes back. The event
    /// system calls it after the pointers each frame.
    void update(UISystem& ui);
    /// Draws the ring over the focused element (after the interface's own drawing).
    void draw(UISystem& ui);

    /// The focused element while the ring shows, else null.
    GameObject* focused() const;
    /// Its path from the scene root ("/MenuCanvas/PlayButton"); "" when none.
    std::string focusedPath() const;
    bool ringShown() const { return shown_; }

    /// The elements the focus can go to now, in reading order (tests, the scenario runner).
    std::vector<Selectable*> reachable(UISystem& ui) const;

private:
    enum class Dir { None, Up, Down, Left, Right };
    void setFocus(Selectable* s);
    Selectable* pickDefault(const std::vector<Selectable*>& candidates) const;
    Selectable* neighbour(const std::vector<Selectable*>& candidates, Dir d) const;
    bool goBack(UISystem& ui, bool startButton);
    Dir heldDirection(bool& fresh);

    Ref<Selectable> focus_;
    bool shown_ = false;
    // Repeat of a held direction (keys, d-pad, stick), on unscaled time.
    Dir held_ = Dir::None;
    float heldFor_ = 0;
    float nextRepeat_ = 0;
};

}  // namespace dd
