// Window: the game's window as the rest of the platform sees it. Its back end owns the one
// event pump of the game: each frame the engine takes the window's events (input, focus,
// quit) and hands the input to the input module. WindowOptions say how the window opens.
// Headless runs have no window. Depends on nothing; SDL stays in the back end.
#pragma once
#include <string>
#include <vector>

namespace dd {

/// What the window should look like; portrait swaps width and height.
struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool portrait = false;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    int msaa = -1;            // samples of anti-aliasing; -1: 4 on a GPU, none on a software rasteriser; 0: none
    float renderScale = 0;    // size of the 3D pass against the window (0.25..1); 0: automatic on a software rasteriser, else full
    bool hidden = false;      // no window on screen (tests, benchmarks); drawing still happens
    bool gamepads = false;    // open game controllers as they are plugged in (the game; tests and benchmarks need none)
    bool allowOffscreen = false;  // accept SDL's display-less GL driver (tests, benchmarks); a player needs a screen
    bool keepFrame = false;   // compose every frame off screen so screenshots read exactly it (scripts); else a software rasteriser draws into the window
    std::string title = "Dad's Day";
};

/// One thing that happened to the window since the last look, in the screen's pixels
/// (origin bottom-left, y up).
struct WindowEvent {
    enum class Type {
        Quit, FocusLost, FocusGained, MouseButton, MouseMove, MouseWheel, Key, Touch, GamepadAxis, GamepadButton,
        GamepadAdded, GamepadRemoved
    };
    enum class Phase { Began, Moved, Ended };
    Type type = Type::Quit;
    int id = 0;                  // mouse button (0 left, 1 right, 2 middle) or touch (0, 1, 2... while fingers are down)
    bool down = false;           // mouse buttons, keys, gamepad buttons
    Phase phase = Phase::Began;  // touches
    float x = 0, y = 0;          // pointer and touch position
    float value = 0;             // wheel steps (up positive); gamepad axis -1..1 (up and right positive)
    std::string name;            // key (lower case, as SDL names it), gamepad axis or button, pad's name
};

class Window {
public:
    virtual ~Window() = default;
    /// Appends every event since the last call (the window gathers them each frame too).
    virtual void pollEvents(std::vector<WindowEvent>& out) = 0;
    /// The display's refresh rate when the swap waits for it; 0 when it does not.
    virtual int refreshRate() const = 0;
    /// A message box over the window (errors a player must read before the game goes on).
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    /// Lets the system's screen saver (and the display's sleep) come, or keeps it away.
    virtual void setScreenSaver(bool allowed) = 0;
    /// Fills the display (borderless, at the desktop's resolution) or goes back to a window.
    virtual void setFullscreen(bool on) { (void)on; }
    virtual bool fullscreen() const { return false; }
};

}  // namespace dd
