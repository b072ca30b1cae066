// Input: touches, the primary pointer, mouse, keyboard and gamepad as the game reads them.
// A window back end (or a test, or the scenario runner) pushes raw events through
// InputEvents at any time; the InputSystem turns the queued events into this frame's state
// at the start of every frame, so everything a behaviour reads during one frame agrees.
// Screen coordinates are pixels with the origin at the bottom-left corner and y up.
// In the phone profile (on by default) the left mouse button acts as finger 0, so every
// touch path of the game can be played with a mouse. Depends on dd_core.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/world.h"

namespace dd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
DD_ENUM(TouchPhase, {"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4})

struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame, in pixels.
    Vector2 deltaPosition;
    /// Unscaled seconds of the frame the delta was taken over.
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
};

/// One pointer as the user interface sees it: a finger, or the mouse (id kMousePointerId).
struct PointerInfo {
    int id = 0;
    Vector2 position;
    Vector2 delta;
    bool down = false;  // went down this frame
    bool held = false;  // is down now
    bool up = false;    // was released this frame
    bool canceled = false;  // released by the system, not by the player (no click)
    bool isMouse = false;
};

/// The finger the mouse plays in the phone profile.
constexpr int kMouseFingerId = 0;
/// The pointer id of the mouse when it is a mouse (phone profile off).
constexpr int kMousePointerId = -1;

/// Raw events in; safe to call at any time, they take effect at the next frame's start.
class InputEvents {
public:
    /// A finger event at screen pixel (x, y).
    static void touch(int id, TouchPhase phase, float x, float y);
    /// Mouse button b (0 left, 1 right, 2 middle) pressed or released at (x, y).
    static void mouseButton(int b, bool down, float x, float y);
    /// The mouse moved to (x, y).
    static void mouseMove(float x, float y);
    /// Wheel movement in notches (positive away from the player).
    static void mouseWheel(float dy);
    /// A key by name ("space", "a", "left", "escape", "left shift"...); names are lower-case.
    static void key(const std::string& name, bool down);
    /// A gamepad axis ("leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger") in -1..1, y up.
    static void gamepadAxis(const std::string& name, float value);
    /// A gamepad button ("a", "b", "x", "y", "start", "leftshoulder", ...).
    static void gamepadButton(const std::string& name, bool down);
    /// Every held key, button and finger is released (window lost focus); fingers end as Canceled.
    static void releaseAll();
    /// A game pad was plugged in (on) or pulled out (off). Pulling one out lets go of every pad
    /// button and centres every stick, so nothing stays held; the log says which pad came or went.
    static void gamepadConnected(const std::string& name, bool on);
};

class Input {
public:
    // ---- touches and the primary pointer ------------------------------------------
    /// Fingers on the screen this frame (including those that ended this frame).
    static int touchCount();
    /// Touch i of this frame; raises IndexOutOfRangeError when i is outside [0, touchCount()).
    static Touch getTouch(int i);
    /// The touch with this finger id, or nullptr.
    static const Touch* findTouch(int fingerId);
    static const std::vector<Touch>& touches();
    /// The first touch, else the left mouse button.
    static PointerInfo primaryPointer();
    /// Every pointer the user interface should track: each finger, plus the mouse when it is not a finger.
    static const std::vector<PointerInfo>& pointers();

    // ---- mouse --------------------------------------------------------------------
    static bool getMouseButton(int b);
    static bool getMouseButtonDown(int b);
    static bool getMouseButtonUp(int b);
    static Vector2 mousePosition();
    /// Wheel notches this frame.
    static float mouseScrollDelta();
    static bool mousePresent();

    // ---- keyboard and gamepad -----------------------------------------------------
    static bool getKey(const std::string& name);
    static bool getKeyDown(const std::string& name);
    static bool getKeyUp(const std::string& name);
    static bool anyKey();
    static bool anyKeyDown();
    static bool getGamepadButton(const std::string& name);
    static bool getGamepadButtonDown(const std::string& name);
    static bool getGamepadButtonUp(const std::string& name);
    /// The axis as the pad reports it. The triggers also act as buttons ("lefttrigger",
    /// "righttrigger"), held while pulled past half way.
    static float getGamepadAxis(const std::string& name);
    /// A stick axis past its dead zone (0 inside it).
    static float getGamepadStick(const std::string& name);
    /// Game pads plugged in now.
    static int gamepadCount();

    // ---- axes ---------------------------------------------------------------------
    /// "Horizontal" / "Vertical" (WASD, arrows, left stick; keys ease in and out),
    /// "Mouse X" / "Mouse Y" (pointer movement this frame × 0.1), "Mouse ScrollWheel".
    /// An unknown axis is logged once and reads 0.
    static float getAxis(const std::string& name);
    /// The same without easing: -1, 0 or 1 for keys, the stick value past its dead zone.
    static float getAxisRaw(const std::string& name);

    // ---- profile and frame --------------------------------------------------------
    /// True while the mouse plays finger 0 (the phone profile).
    static bool phoneProfile();
    static void setPhoneProfile(bool on);
    /// Number of frames the input has advanced.
    static long long frame();
    /// True between the input system's frame start and the frame's end.
    static bool inFrame();

    /// Forgets every event and every state (a new world, a new test).
    static void reset();
};

/// Plugs input into the frame loop: turns the queued events into this frame's state first thing.
class InputSystem : public WorldSystem {
public:
    /// Starts from a clean input state.
    InputSystem();
    void beginFrame() override;
    void endFrame() override;
    int order() const override { return -100; }
};

}  // namespace dd
