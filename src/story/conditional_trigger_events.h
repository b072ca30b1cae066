// ConditionalTriggerEvents: a follow-up list that the story attaches to a trigger volume or
// a button binder for a while; it runs after their own list when they fire. Depends on dd_core.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class ConditionalTriggerEvents : public Behaviour {
    DD_OBJECT(ConditionalTriggerEvents, Behaviour)
public:
    EventList<> FollowUpEvents;

    /// Runs FollowUpEvents.
    void OnEvent();
};

}  // namespace dd
