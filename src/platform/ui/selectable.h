// Selectable and Button: interactive elements that tint their target image by state
// (normal, highlighted, pressed, disabled), may shrink a little while pressed, may switch
// a locked and an unlocked look, and refuse input while not interactable, either
// by their own flag or through a canvas group above them. A Button runs its onClick list
// (authored entries, then run-time listeners) when a press is released over it.
// Depends on dd_core, ui graphics and pointer events.
#pragma once
#include "platform/core/events.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

namespace dd {

struct ColorBlock {
    DD_STRUCT(ColorBlock)
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1;
};

enum class Transition { None, ColorTint };
DD_ENUM(Transition, {"None", 0}, {"ColorTint", 1})

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Behaviour, public PointerHandler {
    DD_OBJECT(Selectable, Behaviour)
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic that shows the state; the object's own Image when empty.
    Ref<Graphic> targetGraphic;
    /// Scale of the element while it is held down (1: no change); gives a press a squeeze.
    float pressScale = 1;
    /// Shown while the element's own interactable flag is on, and while it is off (a level
    /// tile's number and stars, and its lock).
    Ref<GameObject> interactableLook;
    Ref<GameObject> lockedLook;

    void Awake() override;
    void OnDisable() override;
    /// Own flag, every canvas group above, and active and enabled.
    bool isInteractable() const;
    void setInteractable(bool on) { interactable = on; }
    SelectionState currentState() const;
    /// The keyboard and pad focus is on it: it shows as highlighted.
    void setFocused(bool on) { focused_ = on; }
    bool focused() const { return focused_; }
    /// The graphic that shows the state, or null.
    Graphic* stateGraphic() const;
    /// Applies the state's tint to the target graphic (the event system calls this every frame).
    void updateTint();
    /// The same, with what the canvas groups on and above this object add up to already known.
    void updateTint(const GroupState& groups);

    void pointerEnter(const PointerEventData&) override;
    void pointerExit(const PointerEventData&) override;
    void pointerDown(const PointerEventData&) override;
    void pointerUp(const PointerEventData&) override;

protected:
    // The rules above, with the canvas groups' state given or (null) looked up.
    bool interactableWithin(const GroupState* groups) const;
    SelectionState stateWithin(const GroupState* groups) const;
    void updateTintWithin(const GroupState* groups);
    void applyLook(SelectionState state);
    float pressApplied_ = 1;  // the press factor the graphics now draw with
    int inside_ = 0;   // pointers over it
    int pressed_ = 0;  // pointers that pressed it and are still down
    bool focused_ = false;
};

class Button : public Selectable {
    DD_OBJECT(Button, Selectable)
public:
    EventList<> onClick;
    void pointerClick(const PointerEventData&) override;
    /// Runs onClick as a click would, when interactable; returns whether it ran.
    bool press();
};

}  // namespace dd
