#include "platform/input/virtual_input.h"

#include <cmath>
#include <unordered_map>
#include <vector>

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

// Default look axes: the right stick, and the mouse moved while its right button is held
// (the look pad takes the mouse as a finger in the phone profile). Pixels per frame, like a finger.
constexpr float kStickLookRate = 15;

float defaultAxis(const std::string& name, bool raw) {
    if (name == "Horizontal" || name == "Vertical") return raw ? Input::getAxisRaw(name) : Input::getAxis(name);
    const bool x = name == "TouchX";
    if (x || name == "TouchY") {
        const float stick = Input::getGamepadStick(x ? "rightx" : "righty") * kStickLookRate;
        const float mouse = Input::getMouseButton(1) ? Input::getAxisRaw(x ? "Mouse X" : "Mouse Y") * 10 : 0.0f;
        return std::fabs(stick) >= std::fabs(mouse) ? stick : mouse;
    }
    return 0.0f;
}

// Default controls for the on-screen buttons:
//   Jump   — Space, pad A;
//   Attack — J (or E), pad X, a left click when the mouse is not playing a finger;
//   Fire   — K (or F), the right trigger (or right shoulder), a right click.
// In the phone profile the left button is finger 0, which presses the on-screen buttons instead.
struct Binding {
    std::vector<const char*> keys;
    std::vector<const char*> pad;
    int mouse = -1;
    bool mouseIsFingerInPhoneProfile = false;
};

const Binding* binding(const std::string& name) {
    static const Binding jump{{"space"}, {"a"}};
    static const Binding attack{{"j", "e"}, {"x"}, 0, true};
    static const Binding fire{{"k", "f"}, {"righttrigger", "rightshoulder"}, 1, false};
    if (name == "Jump") return &jump;
    if (name == "Attack") return &attack;
    if (name == "Fire") return &fire;
    return nullptr;
}

enum class Edge { Held, Down, Up };

bool defaultState(const std::string& name, Edge e) {
    const Binding* b = binding(name);
    if (!b) return false;
    for (const char* k : b->keys)
        if (e == Edge::Held ? Input::getKey(k) : e == Edge::Down ? Input::getKeyDown(k) : Input::getKeyUp(k)) return true;
    for (const char* p : b->pad)
        if (e == Edge::Held ? Input::getGamepadButton(p)
            : e == Edge::Down ? Input::getGamepadButtonDown(p)
                              : Input::getGamepadButtonUp(p))
            return true;
    if (b->mouse < 0 || (b->mouseIsFingerInPhoneProfile && Input::phoneProfile())) return false;
    return e == Edge::Held ? Input::getMouseButton(b->mouse)
           : e == Edge::Down ? Input::getMouseButtonDown(b->mouse)
                             : Input::getMouseButtonUp(b->mouse);
}

bool defaultHeld(const std::string& name) { return defaultState(name, Edge::Held); }
bool defaultDown(const std::string& name) { return defaultState(name, Edge::Down); }
bool defaultUp(const std::string& name) { return defaultState(name, Edge::Up); }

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
