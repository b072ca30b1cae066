/*
 * Forwards two lifecycle callbacks to authored lists; switching the object on again repeats only
 * the enable list.
 */
#include "story/event_triggers.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(EventTriggers) {
    t.field("OnEnableEvent", &EventTriggers::OnEnableEvent);
    t.field("OnStartEvent", &EventTriggers::OnStartEvent);
}

void EventTriggers::OnEnable() { OnEnableEvent.invoke(); }
void EventTriggers::Start() { OnStartEvent.invoke(); }

}  // namespace dd
