/*
 * Stands in for a real device by bookkeeping alone: play adds a voice, update ages the voices and
 * removes finished ones, and the queries read what is left. Each play of a clip is also noted in
 * played_, which stop and update leave untouched. createAudioDevice picks between this device and
 * the mixer.
 */
#include <algorithm>

#include "platform/audio/audio_device.h"

namespace dd {

VoiceId NullAudio::play(const AudioClipPtr& clip, const VoiceDef& def) {
    if (!clip) return 0;
    Voice v;
    v.id = ++next_;
    v.clip = clip;
    v.def = def;
    voices_.push_back(v);
    played_.push_back({clip->name(), def.volume, def.loop});
    return v.id;
}

void NullAudio::stop(VoiceId id) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
}

void NullAudio::setVoice(VoiceId id, float volume, float pan) {
    for (Voice& v : voices_)
        if (v.id == id) {
            v.def.volume = volume;
            v.def.pan = pan;
        }
}

void NullAudio::update(float realSeconds) {
    for (Voice& v : voices_) v.elapsed += realSeconds;
    // Looping voices leave only through stop. The small slack ends a clip on time when summed
    // frame times fall a hair short of its length.
    std::erase_if(voices_, [](const Voice& v) { return !v.def.loop && v.elapsed >= v.clip->length() - 1e-6; });
}

const NullAudio::Voice* NullAudio::voice(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

int NullAudio::playingCount(std::string_view clipName) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip->name() == clipName; }));
}

std::unique_ptr<AudioDevice> createAudioDevice(bool headless) {
    if (headless) return std::make_unique<NullAudio>();
    return createSdlMixerAudio();
}

}  // namespace dd
