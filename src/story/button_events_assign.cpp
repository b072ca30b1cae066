/*
 * Arms a button for one use: AssignEvents shows it and binds the click, and Events runs the
 * click's work and hides it again. The follow-up is optional and can be swapped between clicks
 * without binding again.
 */
#include "story/button_events_assign.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "story/click_binding.h"

namespace dd {

DD_REGISTER(ButtonEventsAssign) {
    t.field("Button", &ButtonEventsAssign::Button);
    t.field("OnButtonClick", &ButtonEventsAssign::OnButtonClick);
    t.field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents);
    t.op("AssignEvents", &ButtonEventsAssign::AssignEvents);
    t.op("Events", &ButtonEventsAssign::Events);
    t.op("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent);
    t.op("RemoveConditionalEvent", &ButtonEventsAssign::RemoveConditionalEvent);
}

void ButtonEventsAssign::AssignEvents() {
    // The qualifier is needed because the member Button hides the type of that name.
    dd::Button* b = Button.get();
    if (!b) {
        log::error("Button Not Assigned");
        return;
    }
    b->gameObject().setActive(true);
    // Replacing instead of adding keeps a second AssignEvents from running Events twice per click.
    replaceClickHandler(*b, boundHandler(*this, &ButtonEventsAssign::Events));
}

void ButtonEventsAssign::Events() {
    OnButtonClick.invoke();
    // Read after the list has run, so a follow-up attached or removed by the list counts for this
    // click.
    if (auto* c = ConditionalEvents.get()) c->OnEvent();
    if (dd::Button* b = Button.get()) b->gameObject().setActive(false);
}

void ButtonEventsAssign::AddConditionalEvent(ConditionalTriggerEvents* events) { ConditionalEvents = events; }
void ButtonEventsAssign::RemoveConditionalEvent() { ConditionalEvents = nullptr; }

}  // namespace dd
