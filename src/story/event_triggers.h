// EventTriggers: runs one list every time its object is switched on and another once,
// before its first tick. Depends on dd_core.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class EventTriggers : public Behaviour {
    DD_OBJECT(EventTriggers, Behaviour)
public:
    EventList<> OnEnableEvent;
    EventList<> OnStartEvent;

    void OnEnable() override;
    void Start() override;
};

}  // namespace dd
