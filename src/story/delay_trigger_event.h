// DelayTriggerEvent: runs its list after a delay of scaled time, optionally counting down
// whole seconds on a label. Every call runs its own sequence; switching the object off
// stops them all and the list never fires. Depends on dd_core, dd_ui (Text).
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace dd {

class DelayTriggerEvent : public Behaviour {
    DD_OBJECT(DelayTriggerEvent, Behaviour)
public:
    EventList<> Events;
    /// Optional countdown label.
    Ref<Text> TimerText;
    /// Authored for the camera rig; not read here.
    Ref<Transform> FocusPoint;
    bool foucsAuto = false;

    /// Starts a delayed-event sequence of time seconds.
    void TriggerEvent(float time);

private:
    Co delayed(float time);
    Co countdown(float time);
};

}  // namespace dd
