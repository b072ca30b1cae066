/*
 * Turns raw device events into one steady picture of touches, mouse, keys and pads per frame. The
 * InputEvents functions append to a queue; InputSystem::beginFrame drains that queue into a single
 * shared State, and the Input queries read it. Held state and edges therefore change only as a
 * frame begins, while the pad count and the phone profile change at once. A press and release that
 * arrive together are spread over successive frames by leaving the later event in the queue. In
 * the phone profile the left mouse button also plays a finger, so touch code works with a mouse.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"

namespace dd {
namespace {

// One flat record serves every kind of event. id is a finger or a mouse button index, value a
// wheel step or axis position, and name a lower-case key or pad control; fields a kind does not
// use keep their defaults.
struct Event {
    enum class Kind { Touch, MouseButton, MouseMove, Wheel, Key, PadAxis, PadButton } kind;
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    Vector2 pos;
    float value = 0;
    std::string name;
};

// held lasts across frames, while down and up are edges that beginFrame clears. applyButton never
// lets both edges stand in the same frame.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
};

// Applies a press or release to a button; false when the event must wait for the next frame
// (a release in the frame of its press, or a press in the frame of a release), so that a quick
// tap is never lost. A press while held (key repeat) is not a new press.
bool applyButton(ButtonState& b, bool pressed) {
    // Press, release, press queued together take three frames: down in the first, up in the
    // second, down again in the third.
    if (pressed) {
        if (b.up) return false;
        if (!b.held) b.down = true;
        b.held = true;
    } else {
        // A release of something not held is used up without an edge, so it does not block later
        // events of its source.
        if (!b.held) return true;
        if (b.down) return false;
        b.held = false;
        b.up = true;
    }
    return true;
}

struct State {
    std::vector<Event> queue;
    std::unordered_map<std::string, ButtonState> keys;
    std::unordered_map<std::string, ButtonState> padButtons;
    // Last reported positions, clamped to -1..1; an axis that has sent nothing has no entry and
    // reads as 0.
    std::unordered_map<std::string, float> padAxes;
    ButtonState mouse[3];
    Vector2 mousePos;
    Vector2 mouseFramePos;  // where the mouse was at the previous frame's start
    Vector2 mouseDelta;
    // Sum of the wheel events applied this frame; beginFrame zeroes it before draining the queue.
    float wheel = 0;
    float wheelPending = 0;
    // Set by the first move or button event, not by the wheel; pointers() lists no mouse before
    // that.
    bool mouseSeen = false;
    // In order of first contact. A finished touch stays for the rest of its frame so that queries
    // can see it end.
    std::vector<Touch> touches;
    // While set, the left mouse button also feeds the finger kMouseFingerId.
    bool phone = true;
    int pads = 0;  // game pads plugged in
    long long frame = 0;
    bool inFrame = false;
    // The eased keyboard part of the two movement axes; getAxis merges the stick in without
    // easing.
    float smoothH = 0, smoothV = 0;
    // Names already reported by getAxisRaw, so that a query repeated each frame logs one error.
    std::set<std::string> unknownAxes;
    // Input::pointers() as of the frame it was built for (rebuilt once a frame, in place).
    std::vector<PointerInfo> pointerList;
    // -1 matches no frame number and so forces a rebuild.
    long long pointerListFrame = -1;
};

State& st() {
    static State s;
    return s;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void push(Event e) { st().queue.push_back(std::move(e)); }

// The pointer goes into the touches vector, so adding or erasing a touch may invalidate it.
Touch* touchById(int id) {
    for (auto& t : st().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

void clearEdges(std::unordered_map<std::string, ButtonState>& m) {
    for (auto& [k, b] : m) b.down = b.up = false;
}

// Applies one event to this frame's state. Returns false when the event must wait for the
// next frame: a release of something pressed in this very frame, so that a tap shorter than
// a frame is still seen as down in one frame and up in the next.
bool apply(const Event& e, float dt) {
    State& s = st();
    switch (e.kind) {
        case Event::Kind::Touch: {
            Touch* t = touchById(e.id);
            if (e.phase == TouchPhase::Began) {
                if (t && finished(t->phase)) return false;  // same finger again: next frame
                if (t) {  // a lost end: treat as movement of the live finger
                    // A touch that began this frame keeps Began, or queries would miss its start.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                    t->position = e.pos;
                    return true;
                }
                s.touches.push_back(Touch{e.id, e.pos, Vector2{0, 0}, dt, TouchPhase::Began});
                return true;
            }
            if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
                if (!t) {  // a lost begin: the finger starts here
                    s.touches.push_back(Touch{e.id, e.pos, Vector2{0, 0}, dt, TouchPhase::Began});
                    return true;
                }
                // The move waits; by the next frame the finished touch is gone, and the move
                // starts a new one.
                if (finished(t->phase)) return false;
                // Began outlasts a move in the same frame, and a move to the same spot leaves the
                // touch Stationary.
                if (t->phase != TouchPhase::Began && e.phase == TouchPhase::Moved && !(e.pos == t->position))
                    t->phase = TouchPhase::Moved;
                t->position = e.pos;
                return true;
            }
            // Ended / Canceled
            if (!t || finished(t->phase)) return true;  // nothing to end
            if (t->phase == TouchPhase::Began) return false;
            t->position = e.pos;
            t->phase = e.phase;
            return true;
        }
        case Event::Kind::MouseButton: {
            // Only three buttons have a slot; others are used up here before they can index past
            // the array.
            if (e.id < 0 || e.id > 2) return true;
            ButtonState& b = s.mouse[e.id];
            // The position is taken even when the button change must wait. Later mouse events wait
            // behind it, so the retry sets the same position again.
            s.mousePos = e.pos;
            s.mouseSeen = true;
            return applyButton(b, e.down);
        }
        case Event::Kind::MouseMove:
            s.mousePos = e.pos;
            s.mouseSeen = true;
            return true;
        case Event::Kind::Wheel:
            s.wheel += e.value;
            return true;
        case Event::Kind::Key:
        case Event::Kind::PadButton: {
            auto& m = e.kind == Event::Kind::Key ? s.keys : s.padButtons;
            return applyButton(m[e.name], e.down);
        }
        case Event::Kind::PadAxis:
            s.padAxes[e.name] = mathf::clamp(e.value, -1.0f, 1.0f);
            return true;
    }
    return true;
}

// Names the stream whose order must hold. Buttons, moves and wheel share "mouse", so a move made
// after a release cannot overtake it; the finger played by the mouse is a stream of its own.
std::string source(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Touch: return "touch " + std::to_string(e.id);
        case Event::Kind::MouseButton:
        case Event::Kind::MouseMove:
        case Event::Kind::Wheel: return "mouse";
        case Event::Kind::Key: return "key " + e.name;
        case Event::Kind::PadAxis:
        case Event::Kind::PadButton: return "pad " + e.name;
    }
    return {};
}

// Opposite directions cancel: left and right held together give 0.
float keyAxis(const char* neg1, const char* neg2, const char* pos1, const char* pos2) {
    float v = 0;
    if (Input::getKey(pos1) || Input::getKey(pos2)) v += 1;
    if (Input::getKey(neg1) || Input::getKey(neg2)) v -= 1;
    return v;
}

float stick(const char* name) { return Input::getGamepadStick(name); }

// On equal magnitude the first argument wins, which for the callers here is the keyboard.
float larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// Keys ease toward their target at 3 units per second and snap through zero on reversal.
float ease(float current, float target, float dt) {
    constexpr float kRate = 3.0f;
    // At a dt of 1/60 one step is 0.05, so 0 to 1 takes 20 frames. Going from 1 to a target of -1
    // restarts at 0 and gives -0.05 in the first frame, while a target of 0 eases back without a
    // snap.
    if (target != 0 && current != 0 && (target > 0) != (current > 0)) current = 0;
    return mathf::moveTowards(current, target, kRate * dt);
}

}  // namespace

// ---- events ---------------------------------------------------------------------------

void InputEvents::touch(int id, TouchPhase phase, float x, float y) {
    push({Event::Kind::Touch, id, phase, false, {x, y}, 0, {}});
}

void InputEvents::mouseButton(int b, bool down, float x, float y) {
    push({Event::Kind::MouseButton, b, TouchPhase::Began, down, {x, y}, 0, {}});
    if (b == 0 && st().phone) touch(kMouseFingerId, down ? TouchPhase::Began : TouchPhase::Ended, x, y);
}

void InputEvents::mouseMove(float x, float y) {
    push({Event::Kind::MouseMove, 0, TouchPhase::Moved, false, {x, y}, 0, {}});
    if (!st().phone) return;
    // The finger moves while the left button is (or is about to be) held.
    bool held = st().mouse[0].held;
    // The last queued left button event overrides the applied state. With a press and then a move
    // waiting in the queue, held is still false in the state, yet the move must reach the finger.
    for (const Event& e : st().queue)
        if (e.kind == Event::Kind::MouseButton && e.id == 0) held = e.down;
    if (held) touch(kMouseFingerId, TouchPhase::Moved, x, y);
}

void InputEvents::mouseWheel(float dy) { push({Event::Kind::Wheel, 0, TouchPhase::Began, false, {}, dy, {}}); }

void InputEvents::key(const std::string& name, bool down) {
    // Names are stored in lower case; findButton and getGamepadAxis rely on it.
    push({Event::Kind::Key, 0, TouchPhase::Began, down, {}, 0, lower(name)});
}

void InputEvents::gamepadAxis(const std::string& name, float value) {
    push({Event::Kind::PadAxis, 0, TouchPhase::Began, false, {}, value, lower(name)});
}

void InputEvents::gamepadButton(const std::string& name, bool down) {
    push({Event::Kind::PadButton, 0, TouchPhase::Began, down, {}, 0, lower(name)});
}

void InputEvents::gamepadConnected(const std::string& name, bool on) {
    State& s = st();
    if (on) {
        ++s.pads;
        log::info("Game pad connected: " + name);
        return;
    }
    s.pads = s.pads > 0 ? s.pads - 1 : 0;
    log::info("Game pad disconnected: " + name);
    // State is kept by control name, not by pad, so this lets go of whatever is held on any pad.
    // The calls only add to the queue, so the maps are not changed while they are walked.
    for (auto& [k, b] : s.padButtons)
        if (b.held) gamepadButton(k, false);
    for (auto& [k, v] : s.padAxes) gamepadAxis(k, 0);
}

int Input::gamepadCount() { return st().pads; }

// Lets go of everything held by queueing releases, so the up edges and canceled touches appear at
// a following beginFrame and not at once.
void InputEvents::releaseAll() {
    State& s = st();
    for (auto& [k, b] : s.keys)
        if (b.held) key(k, false);
    for (auto& [k, b] : s.padButtons)
        if (b.held) gamepadButton(k, false);
    for (auto& [k, v] : s.padAxes) gamepadAxis(k, 0);
    // Pushed directly and not through mouseButton, which would also queue an Ended for the finger;
    // the loop below cancels that finger instead.
    for (int i = 0; i < 3; ++i)
        if (s.mouse[i].held) push({Event::Kind::MouseButton, i, TouchPhase::Began, false, s.mousePos, 0, {}});
    for (auto& t : s.touches)
        if (!finished(t.phase)) touch(t.fingerId, TouchPhase::Canceled, t.position.x, t.position.y);
}

// ---- frame ----------------------------------------------------------------------------

InputSystem::InputSystem() {
    // Drops events queued earlier and returns to the phone profile, so a profile choice must come
    // after construction.
    Input::reset();
    VirtualInput::reset();
}

// The order matters: old edges and finished touches go first, then events apply, then deltas are
// taken, and last come the trigger buttons and key axes, which read the fresh state.
void InputSystem::beginFrame() {
    State& s = st();
    // Without a world dt is 0, and the eased key axes hold still, apart from the snap to zero on
    // reversal.
    const float dt = World::exists() ? Time::unscaledDeltaTime() : 0.0f;
    ++s.frame;
    s.inFrame = true;

    std::erase_if(s.touches, [](const Touch& t) { return finished(t.phase); });
    for (auto& t : s.touches) {
        // Stays Stationary unless an event of this frame moves or ends the touch.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = t.position;  // holds the old position until the events are in
        t.deltaTime = dt;
    }
    for (auto& b : s.mouse) b.down = b.up = false;
    clearEdges(s.keys);
    clearEdges(s.padButtons);
    s.wheel = 0;

    // Each source (a finger, the mouse, a key, a pad control) keeps its own order: once one
    // of its events must wait, its later events wait too; other sources go on.
    std::vector<Event> events;
    events.swap(s.queue);
    std::vector<Event> waiting;
    std::set<std::string> blocked;
    for (Event& e : events) {
        const std::string src = source(e);
        // The blocked test must come first, because apply changes the state: a later event would
        // otherwise take effect ahead of the one that waits.
        if (blocked.count(src) || !apply(e, dt)) {
            blocked.insert(src);
            waiting.push_back(std::move(e));
        }
    }
    // Waiting events go to the front, ahead of anything newer, so each source keeps its order next
    // frame.
    s.queue.insert(s.queue.begin(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));

    // deltaPosition still holds the old position here: from (10, 10) to (15, 10) gives (5, 0). A
    // touch that began this frame reports no movement.
    for (auto& t : s.touches) {
        if (t.phase == TouchPhase::Began) t.deltaPosition = Vector2{0, 0};
        else t.deltaPosition = t.position - t.deltaPosition;
    }
    s.mouseDelta = s.mousePos - s.mouseFramePos;
    s.mouseFramePos = s.mousePos;

    // The triggers double as buttons, pressed past half way.
    for (const char* trigger : {"lefttrigger", "righttrigger"}) {
        auto it = s.padAxes.find(trigger);
        const bool pulled = it != s.padAxes.end() && it->second > 0.5f;
        ButtonState& b = s.padButtons[trigger];
        // The result can be ignored: the comparison runs every frame, so a change refused now is
        // tried again in the next.
        if (pulled != b.held) applyButton(b, pulled);
    }

    s.smoothH = ease(s.smoothH, keyAxis("a", "left", "d", "right"), dt);
    s.smoothV = ease(s.smoothV, keyAxis("s", "down", "w", "up"), dt);
}

// Only the flag drops; edges and positions stay readable until the next beginFrame.
void InputSystem::endFrame() { st().inFrame = false; }

// ---- queries --------------------------------------------------------------------------

int Input::touchCount() { return static_cast<int>(st().touches.size()); }

Touch Input::getTouch(int i) {
    const auto& t = st().touches;
    // i is a place in the list, not a finger id; anything outside 0..size-1 goes to
    // throwIndexError.
    if (i < 0 || static_cast<std::size_t>(i) >= t.size()) throwIndexError(i, t.size());
    return t[static_cast<std::size_t>(i)];
}

// Null when the finger is not listed. The pointer should not be kept past the frame, since
// beginFrame edits the list.
const Touch* Input::findTouch(int fingerId) { return touchById(fingerId); }

const std::vector<Touch>& Input::touches() { return st().touches; }

// The longest-standing touch wins; with no touch the mouse answers, in either profile and even
// before it has sent an event.
PointerInfo Input::primaryPointer() {
    const State& s = st();
    PointerInfo p;
    if (!s.touches.empty()) {
        const Touch& t = s.touches.front();
        p.id = t.fingerId;
        p.position = t.position;
        p.delta = t.deltaPosition;
        p.down = t.phase == TouchPhase::Began;
        p.up = finished(t.phase);
        p.canceled = t.phase == TouchPhase::Canceled;
        p.held = !p.up;
        // True for a finger the left button is playing, including the frame in which the button
        // comes up.
        p.isMouse = s.phone && t.fingerId == kMouseFingerId && (s.mouse[0].held || s.mouse[0].up);
        return p;
    }
    p.id = kMousePointerId;
    p.position = s.mousePos;
    p.delta = s.mouseDelta;
    p.down = s.mouse[0].down;
    p.held = s.mouse[0].held;
    p.up = s.mouse[0].up;
    p.isMouse = true;
    return p;
}

const std::vector<PointerInfo>& Input::pointers() {
    State& s = st();
    // Touches and the mouse change only as a frame begins (and with the profile), so the
    // list is built once a frame, in room kept from frame to frame.
    std::vector<PointerInfo>& out = s.pointerList;
    if (s.pointerListFrame == s.frame) return out;
    s.pointerListFrame = s.frame;
    out.clear();
    for (const Touch& t : s.touches) {
        PointerInfo p;
        p.id = t.fingerId;
        p.position = t.position;
        p.delta = t.deltaPosition;
        p.down = t.phase == TouchPhase::Began;
        p.up = finished(t.phase);
        p.canceled = t.phase == TouchPhase::Canceled;
        p.held = !p.up;
        out.push_back(p);
    }
    // In the phone profile the mouse is left out, as its left button already shows up as a touch.
    // Otherwise it is listed even with no button held, which lets it hover.
    if (!s.phone && s.mouseSeen) {
        PointerInfo p;
        p.id = kMousePointerId;
        p.position = s.mousePos;
        p.delta = s.mouseDelta;
        p.down = s.mouse[0].down;
        p.held = s.mouse[0].held;
        p.up = s.mouse[0].up;
        p.isMouse = true;
        out.push_back(p);
    }
    return out;
}

// The range is checked before indexing, so an unknown button reads as not pressed.
bool Input::getMouseButton(int b) { return b >= 0 && b < 3 && st().mouse[b].held; }
bool Input::getMouseButtonDown(int b) { return b >= 0 && b < 3 && st().mouse[b].down; }
bool Input::getMouseButtonUp(int b) { return b >= 0 && b < 3 && st().mouse[b].up; }
Vector2 Input::mousePosition() { return st().mousePos; }
float Input::mouseScrollDelta() { return st().wheel; }
bool Input::mousePresent() { return st().mouseSeen; }

namespace {
const ButtonState* findButton(const std::unordered_map<std::string, ButtonState>& m, const std::string& name) {
    // The exact name is tried first, which spares lower-case callers a string copy. The result is
    // null for a name that has had no event.
    auto it = m.find(name);
    if (it == m.end()) it = m.find(lower(name));
    return it == m.end() ? nullptr : &it->second;
}
}  // namespace

bool Input::getKey(const std::string& name) {
    auto* b = findButton(st().keys, name);
    return b && b->held;
}
bool Input::getKeyDown(const std::string& name) {
    auto* b = findButton(st().keys, name);
    return b && b->down;
}
bool Input::getKeyUp(const std::string& name) {
    auto* b = findButton(st().keys, name);
    return b && b->up;
}
// Counts the mouse buttons as keys, but not the pad buttons.
bool Input::anyKey() {
    for (auto& [k, b] : st().keys)
        if (b.held) return true;
    for (auto& b : st().mouse)
        if (b.held) return true;
    return false;
}
bool Input::anyKeyDown() {
    for (auto& [k, b] : st().keys)
        if (b.down) return true;
    for (auto& b : st().mouse)
        if (b.down) return true;
    return false;
}
bool Input::getGamepadButton(const std::string& name) {
    auto* b = findButton(st().padButtons, name);
    return b && b->held;
}
bool Input::getGamepadButtonDown(const std::string& name) {
    auto* b = findButton(st().padButtons, name);
    return b && b->down;
}
bool Input::getGamepadButtonUp(const std::string& name) {
    auto* b = findButton(st().padButtons, name);
    return b && b->up;
}
float Input::getGamepadStick(const std::string& name) {
    constexpr float kDeadZone = 0.19f;
    const float v = getGamepadAxis(name);
    // Values past the dead zone are not rescaled: 0.18 gives 0, while 0.2 stays 0.2.
    return std::fabs(v) < kDeadZone ? 0.0f : v;
}
float Input::getGamepadAxis(const std::string& name) {
    auto& m = st().padAxes;
    auto it = m.find(lower(name));
    return it == m.end() ? 0.0f : it->second;
}

// Eased keys and stick compete by magnitude, so keys at 0.3 against a stick at -0.8 give -0.8.
// Other names fall through to getAxisRaw.
float Input::getAxis(const std::string& name) {
    State& s = st();
    if (name == "Horizontal") return mathf::clamp(larger(s.smoothH, stick("leftx")), -1.0f, 1.0f);
    if (name == "Vertical") return mathf::clamp(larger(s.smoothV, stick("lefty")), -1.0f, 1.0f);
    return getAxisRaw(name);
}

float Input::getAxisRaw(const std::string& name) {
    State& s = st();
    // Keys count in full at once here: -1, 0 or 1 with no easing. Axis names must match in case,
    // unlike key names.
    if (name == "Horizontal") return mathf::clamp(larger(keyAxis("a", "left", "d", "right"), stick("leftx")), -1.0f, 1.0f);
    if (name == "Vertical") return mathf::clamp(larger(keyAxis("s", "down", "w", "up"), stick("lefty")), -1.0f, 1.0f);
    // Mouse and wheel axes are scaled to a tenth, so a delta of 30 reads as 3, and they are not
    // clamped.
    if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
    if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
    if (name == "Mouse ScrollWheel") return s.wheel * 0.1f;
    if (s.unknownAxes.insert(name).second) log::error("Input: no axis named '" + name + "'");
    return 0.0f;
}

bool Input::phoneProfile() { return st().phone; }

void Input::setPhoneProfile(bool on) {
    State& s = st();
    if (s.phone == on) return;
    // A finger the mouse was playing lifts when the mouse stops being a finger.
    if (!on && s.mouse[0].held) {
        // After the switch a button release no longer ends the finger, which would stay down, so a
        // cancel is queued for the next frame.
        if (Touch* t = touchById(kMouseFingerId); t && !finished(t->phase))
            InputEvents::touch(kMouseFingerId, TouchPhase::Canceled, t->position.x, t->position.y);
    }
    s.phone = on;
    // The mouse entry depends on the profile, so a list already built this frame is out of date.
    s.pointerListFrame = -1;
}

long long Input::frame() { return st().frame; }
bool Input::inFrame() { return st().inFrame; }

// Replaces everything, including queued events, the pad count, the frame number and the profile.
void Input::reset() { st() = State{}; }

}  // namespace dd
