// TimelineEvents: on an object a cutscene switches on and off; runs a list when it comes on
// and another when it goes off, from which the story continues. Depends on dd_core.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class TimelineEvents : public Behaviour {
    DD_OBJECT(TimelineEvents, Behaviour)
public:
    EventList<> OnTimelineStart;
    EventList<> OnTimelineEnd;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace dd
