// FootSteps: plays its step sound on its own audio source when an animation event calls Step.
// Depends on dd_core, dd_audio.
#pragma once
#include <string>

#include "platform/audio/audio_source.h"

namespace dd {

class FootSteps : public Behaviour {
    DD_OBJECT(FootSteps, Behaviour)
public:
    Ref<AudioSource> audioSource;
    /// Resource path of the step sound.
    std::string clip;

    void Awake() override;
    /// Plays the step sound once.
    void Step();
};

}  // namespace dd
