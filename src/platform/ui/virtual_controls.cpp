/*
 * Passes touches on screen controls to VirtualInput under the axis and button names set on each
 * control. The joystick writes when a drag event arrives, the touch pad reads its finger's
 * movement every frame while held, and the button reports only its first press and last release.
 * Each control lets go in OnDisable, so switching it off in mid-press does not leave its input
 * held.
 */
#include "platform/ui/virtual_controls.h"

#include <cmath>

#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/store/prefs.h"
#include "platform/ui/rect_transform.h"

namespace dd {
namespace {
// The settings slider's range, with room to spare.
constexpr float kMinSensitivity = 0.05f;
constexpr float kMaxSensitivity = 10.0f;
}  // namespace

DD_REGISTER(Joystick) {
    t.field("MovementRange", &Joystick::movementRange);
    t.field("axesToUse", &Joystick::axesToUse);
    t.field("horizontalAxisName", &Joystick::horizontalAxisName);
    t.field("verticalAxisName", &Joystick::verticalAxisName);
}

DD_REGISTER(TouchPad) {
    t.field("horizontalAxisName", &TouchPad::horizontalAxisName);
    t.field("verticalAxisName", &TouchPad::verticalAxisName);
    t.field("Xsensitivity", &TouchPad::Xsensitivity);
    t.field("Ysensitivity", &TouchPad::Ysensitivity);
    t.field("sensitivityKey", &TouchPad::sensitivityKey);
    t.op("SetSensitivity", &TouchPad::setSensitivity);
}

DD_REGISTER(VirtualButton) {
    t.field("Name", &VirtualButton::Name);
    t.op("SetDownState", &VirtualButton::SetDownState);
    t.op("SetUpState", &VirtualButton::SetUpState);
}

// ---- joystick ---------------------------------------------------------------------------

void Joystick::Awake() { rest_ = ensureRectTransform(gameObject()).anchoredPosition; }

// An unused axis is not written at all, not even as zero, so another control can drive it.
void Joystick::write(Vector2 v) {
    if (axesToUse != AxisOption::OnlyVertical) VirtualInput::setAxis(horizontalAxisName, v.x);
    if (axesToUse != AxisOption::OnlyHorizontal) VirtualInput::setAxis(verticalAxisName, v.y);
}

void Joystick::pointerDown(const PointerEventData&) { held_ = true; }

void Joystick::drag(const PointerEventData& e) {
    auto rt = getComponent<RectTransform>();
    // The range is a divisor below, so zero or less ends the drag here.
    if (!rt || movementRange <= 0) return;
    const Vector2 unit = rt->layout().unit;
    // Measured from the press point, not the last frame, so moving past the limit builds up no
    // error. With unit 2 and range 100, 120 pixels give 60 units and an axis value of 0.6; 300
    // pixels give 150, clamped to 100, and a value of 1. Each axis is clamped alone, so a full
    // diagonal writes 1 on both.
    Vector2 offset{unit.x != 0 ? (e.position.x - e.pressPosition.x) / unit.x : 0,
                   unit.y != 0 ? (e.position.y - e.pressPosition.y) / unit.y : 0};
    if (axesToUse == AxisOption::OnlyHorizontal) offset.y = 0;
    if (axesToUse == AxisOption::OnlyVertical) offset.x = 0;
    offset.x = mathf::clamp(offset.x, -movementRange, movementRange);
    offset.y = mathf::clamp(offset.y, -movementRange, movementRange);
    rt->anchoredPosition = rest_ + offset;
    write(offset / movementRange);
}

void Joystick::pointerUp(const PointerEventData&) {
    held_ = false;
    if (auto rt = getComponent<RectTransform>()) rt->anchoredPosition = rest_;
    write({0, 0});
}

void Joystick::OnDisable() {
    // Only a held stick is released; otherwise disabling an idle one would write zero over its
    // axes.
    if (held_) pointerUp({});
}

// ---- touch pad --------------------------------------------------------------------------

void TouchPad::Awake() { ensureRectTransform(gameObject()); }

void TouchPad::Start() {
    // With no key or nothing stored, the authored sensitivities stay.
    if (sensitivityKey.empty() || !Prefs::hasKey(sensitivityKey)) return;
    // A stored value the slider could not have written (damaged, or from elsewhere) is left out.
    const float v = Prefs::getFloat(sensitivityKey);
    if (std::isfinite(v) && v >= kMinSensitivity && v <= kMaxSensitivity) setSensitivity(v);
}

void TouchPad::pointerDown(const PointerEventData& e) {
    finger_ = e.pointerId;
    held_ = true;
}

void TouchPad::pointerUp(const PointerEventData&) {
    held_ = false;
    // Update stops writing once held_ is false, so the last movement has to be zeroed here.
    VirtualInput::setAxis(horizontalAxisName, 0);
    VirtualInput::setAxis(verticalAxisName, 0);
}

void TouchPad::Update() {
    if (!held_) return;
    // Starts at zero so that a finger missing from the list writes no movement instead of leaving
    // the last value. The result is pixels moved this frame times sensitivity, not limited to 1:
    // 12 pixels at 0.5 write 6.
    Vector2 delta{0, 0};
    for (const PointerInfo& p : Input::pointers())
        if (p.id == finger_) delta = p.delta;
    VirtualInput::setAxis(horizontalAxisName, delta.x * Xsensitivity);
    VirtualInput::setAxis(verticalAxisName, delta.y * Ysensitivity);
}

void TouchPad::OnDisable() {
    if (held_) pointerUp({});
}

// ---- button -----------------------------------------------------------------------------

void VirtualButton::Awake() { ensureRectTransform(gameObject()); }

void VirtualButton::SetDownState() { VirtualInput::setButtonDown(Name); }
void VirtualButton::SetUpState() { VirtualInput::setButtonUp(Name); }

void VirtualButton::pointerDown(const PointerEventData&) {
    // Two fingers take the count 0, 1, 2 and back to 0; the button goes down at the first press
    // and up only at the last release.
    if (presses_++ == 0) SetDownState();
}

void VirtualButton::pointerUp(const PointerEventData&) {
    // The first test ignores a release that arrives after OnDisable has already cleared the count.
    if (presses_ > 0 && --presses_ == 0) SetUpState();
}

void VirtualButton::OnDisable() {
    if (presses_ > 0) {
        // However many fingers were down, the button is released once.
        presses_ = 0;
        SetUpState();
    }
}

}  // namespace dd
