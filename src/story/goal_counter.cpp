/*
 * Counts up to a goal, redraws the label after each change and runs the event on arrival.
 */
#include "story/goal_counter.h"

#include <string>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(GoalCounter) {
    t.field("count", &GoalCounter::count);
    t.field("target", &GoalCounter::target);
    t.field("CountText", &GoalCounter::CountText);
    t.field("OnReached", &GoalCounter::OnReached);
    t.op("Count", &GoalCounter::Count);
    t.op("SetTarget", &GoalCounter::SetTarget);
}

void GoalCounter::Start() { show(); }

void GoalCounter::show() {
    if (Text* t = CountText.get()) t->setText(std::to_string(count) + "/" + std::to_string(target));
}

// The label is updated before OnReached runs, so a listener may call SetTarget and its fresh 0
// stays shown.
void GoalCounter::Count() {
    if (count >= target) return;
    count += 1;
    show();
    if (count == target) OnReached.invoke();
}

void GoalCounter::SetTarget(int value) {
    target = value;
    count = 0;
    show();
}

}  // namespace dd
