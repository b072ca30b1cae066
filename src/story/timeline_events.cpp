/*
 * Turns the enable and disable callbacks into two event lists, so switching the object on or off
 * runs the matching one.
 */
#include "story/timeline_events.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(TimelineEvents) {
    t.field("OnTimelineStart", &TimelineEvents::OnTimelineStart);
    t.field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd);
}

void TimelineEvents::OnEnable() { OnTimelineStart.invoke(); }
void TimelineEvents::OnDisable() { OnTimelineEnd.invoke(); }

}  // namespace dd
