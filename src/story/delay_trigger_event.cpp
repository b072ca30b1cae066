/*
 * Fires an event list after a delay, through one of two coroutines. TriggerEvent picks the
 * countdown when a label is set at the time of the call, and the plain wait otherwise.
 */
#include "story/delay_trigger_event.h"

#include <cmath>
#include <string>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(DelayTriggerEvent) {
    t.field("Events", &DelayTriggerEvent::Events);
    t.field("TimerText", &DelayTriggerEvent::TimerText);
    t.field("FocusPoint", &DelayTriggerEvent::FocusPoint);
    t.field("foucsAuto", &DelayTriggerEvent::foucsAuto);
    t.op("TriggerEvent", &DelayTriggerEvent::TriggerEvent);
}

void DelayTriggerEvent::TriggerEvent(float time) {
    if (TimerText) StartCoroutine(countdown(time));
    else StartCoroutine(delayed(time));
}

Co DelayTriggerEvent::delayed(float time) {
    co_await Seconds{time};
    Events.invoke();
}

// With time 1 and frames of 0.4 s, left goes 0.6, 0.2, 0 and the label shows 1, 0, 0, since it
// rounds to nearest. A time of 0 or less skips the loop and fires the list directly.
Co DelayTriggerEvent::countdown(float time) {
    float left = time;
    while (left > 0) {
        TimerText->gameObject().setActive(true);
        left = std::max(0.0f, left - Time::deltaTime());
        TimerText->setText(std::to_string(std::lround(left)));
        // The list fires in the very frame the count reaches 0, not one frame later.
        if (left <= 0) break;
        co_await NextFrame{};
    }
    Events.invoke();
    // Tested again because the list may have destroyed the label.
    if (TimerText) TimerText->gameObject().setActive(false);
}

}  // namespace dd
