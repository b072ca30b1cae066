#include "platform/input/virtual_input.h"

#include <cmath>
#include <unordered_map>

#include "platform/input/input.h"

namespace dd {
namespace {

struct VirtualButton {
    bool held = false;
    long long downFrame = -1;
    long long upFrame = -1;
};

struct State {
    std::unordered_map<std::string, float> axes;
    std::unordered_map<std::string, VirtualButton> buttons;
};

State& st() {
    static State s;
    return s;
}

// The input frame a change made now belongs to.
long long targetFrame() { return Input::inFrame() ? Input::frame() : Input::frame() + 1; }

float onScreen(const std::string& name) {
    auto it = st().axes.find(name);
    return it == st().axes.end() ? 0.0f : it->second;
}

float defaultAxis(const std::string& name, bool raw) {
    if (name == "Horizontal" || name == "Vertical") return raw ? Input::getAxisRaw(name) : Input::getAxis(name);
    return 0.0f;
}

// Default controls: Space / pad A jumps; F, pad right shoulder and (off the phone profile,
// where the left button is a finger that presses on-screen buttons) a left click fire;
// E, pad X and a right click attack.
bool defaultHeld(const std::string& name) {
    if (name == "Jump") return Input::getKey("space") || Input::getGamepadButton("a");
    if (name == "Fire")
        return Input::getKey("f") || Input::getGamepadButton("rightshoulder") ||
               (!Input::phoneProfile() && Input::getMouseButton(0));
    if (name == "Attack") return Input::getKey("e") || Input::getGamepadButton("x") || Input::getMouseButton(1);
    return false;
}

bool defaultDown(const std::string& name) {
    if (name == "Jump") return Input::getKeyDown("space") || Input::getGamepadButtonDown("a");
    if (name == "Fire")
        return Input::getKeyDown("f") || Input::getGamepadButtonDown("rightshoulder") ||
               (!Input::phoneProfile() && Input::getMouseButtonDown(0));
    if (name == "Attack") return Input::getKeyDown("e") || Input::getGamepadButtonDown("x") || Input::getMouseButtonDown(1);
    return false;
}

bool defaultUp(const std::string& name) {
    if (name == "Jump") return Input::getKeyUp("space");
    if (name == "Fire") return Input::getKeyUp("f") || (!Input::phoneProfile() && Input::getMouseButtonUp(0));
    if (name == "Attack") return Input::getKeyUp("e") || Input::getMouseButtonUp(1);
    return false;
}

float larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

float VirtualInput::getAxis(const std::string& name) { return larger(onScreen(name), defaultAxis(name, false)); }

float VirtualInput::getAxisRaw(const std::string& name) { return larger(onScreen(name), defaultAxis(name, true)); }

void VirtualInput::setAxis(const std::string& name, float value) {
    st().axes[name] = std::isfinite(value) ? value : 0.0f;
}

bool VirtualInput::getButton(const std::string& name) {
    auto it = st().buttons.find(name);
    return (it != st().buttons.end() && it->second.held) || defaultHeld(name);
}

bool VirtualInput::getButtonDown(const std::string& name) {
    auto it = st().buttons.find(name);
    return (it != st().buttons.end() && it->second.downFrame == Input::frame()) || defaultDown(name);
}

bool VirtualInput::getButtonUp(const std::string& name) {
    auto it = st().buttons.find(name);
    return (it != st().buttons.end() && it->second.upFrame == Input::frame()) || defaultUp(name);
}

void VirtualInput::setButtonDown(const std::string& name) {
    VirtualButton& b = st().buttons[name];
    if (b.held) return;  // a second finger on a held button is not a new press
    b.held = true;
    b.downFrame = targetFrame();
}

void VirtualInput::setButtonUp(const std::string& name) {
    VirtualButton& b = st().buttons[name];
    if (!b.held) return;
    b.held = false;
    b.upFrame = targetFrame();
}

bool VirtualInput::isMobile() { return Input::phoneProfile(); }

void VirtualInput::reset() { st() = State{}; }

}  // namespace dd
