// Pointer events: what the event system tells a user-interface object about a finger or
// the mouse. A component takes part by deriving from PointerHandler besides Behaviour and
// saying which events it wants; the event system sends each event to every enabled
// handler component on the one object that takes it. Depends on dd_core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    /// Movement since the previous frame, in pixels.
    Vector2 delta;
    /// Where the pointer went down.
    Vector2 pressPosition;
    /// The object that took the press, if any.
    Ref<GameObject> pointerPress;
    /// The top raycast target under the pointer now, if any.
    Ref<GameObject> hovered;
    bool dragging = false;
};

enum PointerEventBits : unsigned {
    PointerEnterExit = 1,
    PointerDownUp = 2,
    PointerClick = 4,
    PointerDrag = 8,
    PointerAll = 15,
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// Which events this handler takes (PointerEventBits).
    virtual unsigned pointerEvents() const { return PointerAll; }
    virtual void pointerEnter(const PointerEventData&) {}
    virtual void pointerExit(const PointerEventData&) {}
    virtual void pointerDown(const PointerEventData&) {}
    virtual void pointerUp(const PointerEventData&) {}
    /// Press and release over the same object.
    virtual void pointerClick(const PointerEventData&) {}
    virtual void beginDrag(const PointerEventData&) {}
    virtual void drag(const PointerEventData&) {}
    virtual void endDrag(const PointerEventData&) {}
};

}  // namespace dd
