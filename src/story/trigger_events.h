// TriggerEvents: a tag-filtered trigger volume. Every qualifying entry and exit runs its
// own list and then the conditional follow-up attached for that direction at that moment.
// Only the first tag of TriggerTags is tested. Depends on dd_core, dd_physics (Collider).
#pragma once
#include <string>

#include "platform/core/events.h"
#include "platform/core/list.h"
#include "platform/physics/collider.h"
#include "story/conditional_trigger_events.h"

namespace dd {

class TriggerEvents : public Behaviour {
    DD_OBJECT(TriggerEvents, Behaviour)
public:
    List<std::string> TriggerTags{"Player"};
    EventList<> EnterEvents;
    EventList<> ExitEvents;
    /// Attached at run time by the story; empty otherwise.
    Ref<ConditionalTriggerEvents> OnEnterConditionalEvents;
    Ref<ConditionalTriggerEvents> OnExitConditionalEvents;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// True when other's object carries the first tag of TriggerTags (false for no tags).
    bool CheckTags(Collider& other);
    /// Attaches events as the entry follow-up, replacing any earlier one.
    void AddOnEnterConditionalEvent(ConditionalTriggerEvents* events);
    /// Attaches events as the exit follow-up, replacing any earlier one.
    void AddOnExitConditionalEvent(ConditionalTriggerEvents* events);
    void RemoveOnEnterConditionalEvent();
    void RemoveOnExitConditionalEvent();

    /// The tag test on a game object (CheckTags without a collider).
    bool passesTags(const GameObject& go) const;
};

}  // namespace dd
