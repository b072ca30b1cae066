// AnimationEvents: the sounds a character's animations ask for through animation events —
// a foot step, a sword slash, the bow drawn. A sound that is not assigned writes "No Clip"
// to the log instead. Depends on dd_core, dd_audio.
#pragma once
#include <string>

#include "platform/audio/audio_source.h"

namespace dd {

class AnimationEvents : public Behaviour {
    DD_OBJECT(AnimationEvents, Behaviour)
public:
    /// Resource paths of the sounds.
    std::string FootStepClip;
    std::string SwordSlashClip;
    std::string BowReadyClip;
    Ref<AudioSource> audio;

    void Start() override;
    /// Takes its own audio source.
    void GetRefferences();
    void FootStep();
    void SwordSlash();
    void BowReady();

private:
    void playOnce(const std::string& clip);
};

}  // namespace dd
