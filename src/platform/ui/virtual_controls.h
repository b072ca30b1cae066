// On-screen controls of the virtual-input service: a joystick that writes two axes while
// dragged, a touch pad that writes the finger's movement per frame as two axes (times its
// sensitivities), and a button that holds a virtual button while pressed.
// Depends on dd_input (VirtualInput), dd_store (the look sensitivity) and ui pointer events.
#pragma once
#include <string>

#include "platform/ui/pointer.h"

namespace dd {

enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };
DD_ENUM(AxisOption, {"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2})

class Joystick : public Behaviour, public PointerHandler {
    DD_OBJECT(Joystick, Behaviour)
public:
    /// How far the knob travels from its rest place, in canvas units.
    float movementRange = 100;
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    void Awake() override;
    void OnDisable() override;
    void pointerDown(const PointerEventData& e) override;
    void drag(const PointerEventData& e) override;
    void pointerUp(const PointerEventData& e) override;
    unsigned pointerEvents() const override { return PointerDownUp | PointerDrag; }

private:
    void write(Vector2 v);
    Vector2 rest_;
    bool held_ = false;
};

class TouchPad : public Behaviour, public PointerHandler {
    DD_OBJECT(TouchPad, Behaviour)
public:
    std::string horizontalAxisName = "TouchX";
    std::string verticalAxisName = "TouchY";
    float Xsensitivity = 1;
    float Ysensitivity = 1;
    /// The store key of the player's look sensitivity (the settings panel's slider writes it);
    /// read when the pad starts, in place of both sensitivities. Empty: the authored ones stay.
    std::string sensitivityKey = "Sensitivity";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void pointerDown(const PointerEventData& e) override;
    void pointerUp(const PointerEventData& e) override;
    unsigned pointerEvents() const override { return PointerDownUp; }
    /// Sets both sensitivities (the settings slider does this).
    void setSensitivity(float s) { Xsensitivity = Ysensitivity = s; }

private:
    int finger_ = 0;
    bool held_ = false;
};

class VirtualButton : public Behaviour, public PointerHandler {
    DD_OBJECT(VirtualButton, Behaviour)
public:
    /// The virtual button this control presses ("Jump", "Attack", "Fire").
    std::string Name = "Jump";

    void Awake() override;
    void OnDisable() override;
    void pointerDown(const PointerEventData& e) override;
    void pointerUp(const PointerEventData& e) override;
    unsigned pointerEvents() const override { return PointerDownUp; }
    void SetDownState();
    void SetUpState();

private:
    int presses_ = 0;
};

}  // namespace dd
