// GoalCounter: a count towards a goal inside an activity ("fetch the milk, the bread and the
// juice"): each Count() adds one and shows "count/target" on its label; reaching the target
// runs OnReached once (further counts do nothing more). Unlike the activity's hit counter it
// does not end the activity, so the story can go on after it. Depends on dd_core, dd_ui.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace dd {

class GoalCounter : public Behaviour {
    DD_OBJECT(GoalCounter, Behaviour)
public:
    int count = 0;
    int target = 3;
    Ref<Text> CountText;
    EventList<> OnReached;

    void Start() override;
    /// One more; at the target, OnReached.
    void Count();
    /// A new goal: count back to 0 and the label shown.
    void SetTarget(int value);

private:
    void show();
};

}  // namespace dd
