/*
 * Plays one footstep clip through the audio source found on its own object, asking for the clip by
 * path at each Step.
 */
#include "story/foot_steps.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(FootSteps) {
    t.field("audioSource", &FootSteps::audioSource);
    t.field("clip", &FootSteps::clip);
    t.op("Step", &FootSteps::Step);
}

void FootSteps::Awake() { audioSource = getComponent<AudioSource>(); }

void FootSteps::Step() { audioSource->playOneShot(AudioClips::load(clip)); }

}  // namespace dd
