/*
 * Filters trigger contacts by tag and, for those that pass, runs the event list of that direction
 * and then its optional follow-up. CheckTags and passesTags share one test, so colliders and plain
 * game objects are judged alike. The Add and Remove methods only swap the follow-up reference, one
 * slot per direction.
 */
#include "story/trigger_events.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(TriggerEvents) {
    t.field("TriggerTags", &TriggerEvents::TriggerTags);
    t.field("EnterEvents", &TriggerEvents::EnterEvents);
    t.field("ExitEvents", &TriggerEvents::ExitEvents);
    t.field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents);
    t.field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents);
    t.op("CheckTags", &TriggerEvents::CheckTags);
    t.op("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent);
    t.op("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent);
    t.op("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent);
    t.op("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent);
}

bool TriggerEvents::passesTags(const GameObject& go) const {
    // An empty list lets nothing through; it doesn't mean that any tag will do.
    if (TriggerTags.empty()) return false;
    return go.compareTag(TriggerTags[0]);
}

bool TriggerEvents::CheckTags(Collider& other) { return passesTags(other.gameObject()); }

void TriggerEvents::OnTriggerEnter(Collider& other) {
    if (!CheckTags(other)) return;
    EnterEvents.invoke();
    // Read after the list ran: the list itself may attach or detach the follow-up.
    if (auto* c = OnEnterConditionalEvents.get()) c->OnEvent();
}

void TriggerEvents::OnTriggerExit(Collider& other) {
    if (!CheckTags(other)) return;
    ExitEvents.invoke();
    // As on entry, the slot is read after the list, so a follow-up attached by ExitEvents runs on
    // this same exit.
    if (auto* c = OnExitConditionalEvents.get()) c->OnEvent();
}

// There is a single slot, so attaching twice leaves just the second follow-up to run.
void TriggerEvents::AddOnEnterConditionalEvent(ConditionalTriggerEvents* events) { OnEnterConditionalEvents = events; }
void TriggerEvents::AddOnExitConditionalEvent(ConditionalTriggerEvents* events) { OnExitConditionalEvents = events; }
void TriggerEvents::RemoveOnEnterConditionalEvent() { OnEnterConditionalEvents = nullptr; }
void TriggerEvents::RemoveOnExitConditionalEvent() { OnExitConditionalEvents = nullptr; }

}  // namespace dd
