// The scenario runner: plays a parsed script against a running game through a host that
// owns the world and its back ends. Prints one line per failed check and ends with
// "N passed, N failed".
#pragma once
#include <iosfwd>
#include <string>

#include "platform/automation/script_parser.h"
#include "platform/core/log.h"

namespace dd {

class World;
class GameObject;

/// What the runner needs from the game it drives.
class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    virtual World& world() = 0;
    /// Runs one frame of dt seconds.
    virtual void stepFrame(float dt) = 0;
    /// Starts a replacing load of a scene by name or "#index"; false with a reason when unknown.
    virtual bool startLoad(const std::string& scene, std::string& error) = 0;
    /// True once the last load has activated and its objects have had their first tick.
    virtual bool loadFinished() = 0;
    /// True once the last load has been given up (its scene could not be built; the error is logged).
    virtual bool loadFailed() { return false; }
    /// Name of the active scene.
    virtual std::string activeScene() = 0;
    /// Presses and releases the pointer at the object's screen centre through the real pointer
    /// path (whatever is on top there takes it). False with a reason when it has no place on screen.
    virtual bool pointerPressAt(GameObject& target, std::string& error) = 0;
    virtual void touch(int phase, float x, float y) = 0;  // 0 down, 1 move, 2 up
    /// The same for another finger (1, 2...) held at the same time; finger 0 is touch().
    virtual void fingerTouch(int finger, int phase, float x, float y) {
        if (finger == 0) touch(phase, x, y);
    }
    virtual void key(const std::string& name, bool down) = 0;
    virtual void axis(const std::string& name, float value) = 0;
    virtual void button(const std::string& name, bool down) = 0;
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    /// A virtual-input axis and button as the game reads them.
    virtual float readAxis(const std::string& name) = 0;
    virtual bool readButton(const std::string& name) = 0;
    /// The path of the element the keyboard and pad focus ring is on ("" when it shows none).
    virtual std::string focusedElement() { return ""; }
    /// The window gains or loses the focus (a lost focus pauses the game).
    virtual void focus(bool gained) {}
    /// A game pad: action 0 button down, 1 button up, 2 axis to value, 3 plugged in, 4 pulled out.
    virtual void gamepad(const std::string& name, int action, float value) {}
};

struct ScenarioResult {
    int passed = 0;
    int failed = 0;
    int exitCode = 0;  // 0 all passed, 1 a check failed, 2 malformed script
};

class ScenarioRunner {
public:
    ScenarioRunner(ScenarioHost& host, std::ostream& out);
    /// Log lines count for `log "TEXT"` from the runner's creation (or its previous run) on, so
    /// create it before the game starts.
    /// Parses and runs a script text; `name` is used in messages.
    ScenarioResult run(const std::string& text, const std::string& name);
    /// Reads and runs a script file.
    ScenarioResult runFile(const std::string& path);
    float frameTime() const { return dt_; }
    void setFrameTime(float dt) { dt_ = dt; }

private:
    struct Impl;
    ScenarioHost& host_;
    std::ostream& out_;
    log::Capture logs_;
    float dt_ = 1.0f / 60.0f;
};

}  // namespace dd
