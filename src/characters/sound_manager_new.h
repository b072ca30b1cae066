// SoundManagerNew: the mission level's player of combat and result sounds (detection, hurt,
// kill, coins, win, fail). One per level, reached through Instance; each sound plays once on
// its audio source, overlapping whatever else plays. Clips are resource paths.
// Depends on core, audio, the story seam (HubSound).
#pragma once
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "story/mission_hub.h"

namespace dd {

class SoundManagerNew : public Behaviour {
    DD_OBJECT(SoundManagerNew, Behaviour)
public:
    /// The first live sound manager.
    inline static Ref<SoundManagerNew> Instance;

    std::string Detect = "Sound/detect";
    std::string Hurt = "Sound/hurt";
    std::string Kill = "Sound/kill";
    std::string Coins = "Sound/coin";
    std::string Win = "Sound/win";
    std::string Fail = "Sound/fail";
    Ref<AudioSource> audio;

    void Awake() override;
    void Start() override;
    /// Plays the clip at this resource path once; a missing clip logs "ADD AudioClip For " and its name.
    void AudioPlayOneShot(const std::string& sound);
    /// The clip path of one of the hub's sounds.
    const std::string& clipOf(HubSound sound) const;
    /// Plays one of the hub's sounds once.
    void play(HubSound sound) { AudioPlayOneShot(clipOf(sound)); }
};

}  // namespace dd
