// PointerTrigger: authored lists run on pointer events over its object (pressed, released,
// clicked, entered, left). Entries can be appended at run time; nothing removes the authored
// ones. Like any pointer handler it takes the press for its object. Depends on ui pointer events.
#pragma once
#include "platform/core/events.h"
#include "platform/ui/pointer.h"

namespace dd {

class PointerTrigger : public Behaviour, public PointerHandler {
    DD_OBJECT(PointerTrigger, Behaviour)
public:
    EventList<> onPointerDown;
    EventList<> onPointerUp;
    EventList<> onPointerClick;
    EventList<> onPointerEnter;
    EventList<> onPointerExit;

    void Awake() override;
    void pointerDown(const PointerEventData&) override { onPointerDown.invoke(); }
    void pointerUp(const PointerEventData&) override { onPointerUp.invoke(); }
    void pointerClick(const PointerEventData&) override { onPointerClick.invoke(); }
    void pointerEnter(const PointerEventData&) override { onPointerEnter.invoke(); }
    void pointerExit(const PointerEventData&) override { onPointerExit.invoke(); }
    unsigned pointerEvents() const override { return PointerEnterExit | PointerDownUp | PointerClick; }
};

}  // namespace dd
