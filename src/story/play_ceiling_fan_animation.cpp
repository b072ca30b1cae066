/*
 * At start, plays the rotation clip if the flag is set; the object then needs its own
 * SimpleAnimation.
 */
#include "story/play_ceiling_fan_animation.h"

#include "platform/core/type_builder.h"
#include "platform/ui/simple_animation.h"

namespace dd {

DD_REGISTER(PlayCeilingFanAnimation) { t.field("TurnFanOn", &PlayCeilingFanAnimation::TurnFanOn); }

void PlayCeilingFanAnimation::Start() {
    if (TurnFanOn) getComponent<SimpleAnimation>()->Play("CeilingFanRotate");
}

}  // namespace dd
