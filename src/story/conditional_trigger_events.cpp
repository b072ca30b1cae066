/*
 * Wraps an event list in a component, so that other components can hold a reference to it and run
 * it.
 */
#include "story/conditional_trigger_events.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(ConditionalTriggerEvents) {
    t.field("FollowUpEvents", &ConditionalTriggerEvents::FollowUpEvents);
    t.op("OnEvent", &ConditionalTriggerEvents::OnEvent);
}

void ConditionalTriggerEvents::OnEvent() { FollowUpEvents.invoke(); }

}  // namespace dd
