/*
 * Runs the calls attached to pointer events over an object. Each pointer override hands its
 * authored list and event kind to fire, which invokes that list and then the matching appended
 * entries in order.
 */
#include "platform/ui/pointer_trigger.h"

#include "platform/core/type_builder.h"
#include "platform/ui/rect_transform.h"

namespace dd {

DD_REGISTER(PointerTrigger) {
    t.field("onPointerDown", &PointerTrigger::onPointerDown);
    t.field("onPointerUp", &PointerTrigger::onPointerUp);
    t.field("onPointerClick", &PointerTrigger::onPointerClick);
    t.field("onPointerEnter", &PointerTrigger::onPointerEnter);
    t.field("onPointerExit", &PointerTrigger::onPointerExit);
}

void PointerTrigger::Awake() { ensureRectTransform(gameObject()); }

EventList<>& PointerTrigger::addEntry(EventTriggerType kind) {
    triggers.push_back(PointerTriggerEntry{kind, {}});
    return triggers.back().callback;
}

int PointerTrigger::entryCount(EventTriggerType kind) const {
    int n = 0;
    for (auto& e : triggers) n += e.eventID == kind ? 1 : 0;
    return n;
}

void PointerTrigger::fire(const EventList<>& authored, EventTriggerType kind) {
    authored.invoke();
    // An entry's call may append further entries; those run from the next event on.
    const std::size_t n = triggers.size();
    // Indexes are used because appending to a deque invalidates iterators but not references to
    // its elements. If the first of two entries appends a third, n stays 2.
    for (std::size_t i = 0; i < n; ++i)
        if (triggers[i].eventID == kind) triggers[i].callback.invoke();
}

}  // namespace dd
