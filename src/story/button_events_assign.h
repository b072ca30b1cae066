// ButtonEventsAssign: a one-shot button binder. AssignEvents shows the button and makes
// Events its only run-time click handler; a click runs the list, the attached follow-up,
// and hides the button until the story binds it again. Depends on dd_core, dd_ui.
#pragma once
#include "platform/core/events.h"
#include "platform/ui/selectable.h"
#include "story/conditional_trigger_events.h"

namespace dd {

class ButtonEventsAssign : public Behaviour {
    DD_OBJECT(ButtonEventsAssign, Behaviour)
public:
    Ref<dd::Button> Button;
    EventList<> OnButtonClick;
    /// Attached at run time by the story; empty otherwise.
    Ref<ConditionalTriggerEvents> ConditionalEvents;

    /// Shows Button and binds its click to Events; logs "Button Not Assigned" without one.
    void AssignEvents();
    /// Runs OnButtonClick, then the attached follow-up, then hides Button.
    void Events();
    void AddConditionalEvent(ConditionalTriggerEvents* events);
    void RemoveConditionalEvent();
};

}  // namespace dd
