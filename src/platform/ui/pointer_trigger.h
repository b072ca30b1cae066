// PointerTrigger: authored lists run on pointer events over its object (pressed, released,
// clicked, entered, left). Code can also append entries to its trigger list at run time, each
// an event kind and the calls it makes; they run after the authored list of that kind and are
// never removed. Like any pointer handler it takes the press for its object.
// Depends on ui pointer events.
#pragma once
#include <deque>

#include "platform/core/events.h"
#include "platform/ui/pointer.h"

namespace dd {

/// The pointer event a trigger entry answers.
enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };
DD_ENUM(EventTriggerType, {"PointerEnter", 0}, {"PointerExit", 1}, {"PointerDown", 2}, {"PointerUp", 3},
        {"PointerClick", 4})

/// One entry of the run-time trigger list.
struct PointerTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    EventList<> callback;
};

class PointerTrigger : public Behaviour, public PointerHandler {
    DD_OBJECT(PointerTrigger, Behaviour)
public:
    EventList<> onPointerDown;
    EventList<> onPointerUp;
    EventList<> onPointerClick;
    EventList<> onPointerEnter;
    EventList<> onPointerExit;
    /// Entries appended at run time, in order (a deque: appending keeps earlier entries in place).
    std::deque<PointerTriggerEntry> triggers;

    void Awake() override;
    void pointerDown(const PointerEventData&) override { fire(onPointerDown, EventTriggerType::PointerDown); }
    void pointerUp(const PointerEventData&) override { fire(onPointerUp, EventTriggerType::PointerUp); }
    void pointerClick(const PointerEventData&) override { fire(onPointerClick, EventTriggerType::PointerClick); }
    void pointerEnter(const PointerEventData&) override { fire(onPointerEnter, EventTriggerType::PointerEnter); }
    void pointerExit(const PointerEventData&) override { fire(onPointerExit, EventTriggerType::PointerExit); }
    unsigned pointerEvents() const override { return PointerEnterExit | PointerDownUp | PointerClick; }
    /// Appends an entry for kind and returns its callback list.
    EventList<>& addEntry(EventTriggerType kind);
    /// Number of appended entries of one kind.
    int entryCount(EventTriggerType kind) const;

private:
    void fire(const EventList<>& authored, EventTriggerType kind);
};

}  // namespace dd
