/*
 * Turns a sound request into a one-shot on the object's audio source. A request comes either as
 * one of the hub's sounds, which clipOf maps to a path, or directly as a resource path; both end
 * in AudioPlayOneShot. Awake claims the shared Instance, and Start secures the audio source, so a
 * request made before Start can find no source and stays silent.
 */
#include "characters/sound_manager_new.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(SoundManagerNew) {
    t.staticProperty<Ref<SoundManagerNew>>(
        "Instance", [] { return SoundManagerNew::Instance; }, nullptr);
    t.field("Detect", &SoundManagerNew::Detect);
    t.field("Hurt", &SoundManagerNew::Hurt);
    t.field("Kill", &SoundManagerNew::Kill);
    t.field("Coins", &SoundManagerNew::Coins);
    t.field("Win", &SoundManagerNew::Win);
    t.field("Fail", &SoundManagerNew::Fail);
    t.field("audio", &SoundManagerNew::audio, false);
    t.op("AudioPlayOneShot", &SoundManagerNew::AudioPlayOneShot);
}

void SoundManagerNew::Awake() {
    // The first holder keeps Instance; a later component only logs and still gets its own audio
    // source in Start.
    if (Instance) {
        log::info("Multiple Instance");
        return;
    }
    Instance = Ref<SoundManagerNew>(this);
}

void SoundManagerNew::Start() {
    audio = getComponent<AudioSource>();
    if (!audio) {
        AudioSource& a = gameObject().addComponent<AudioSource>();
        // A source added here must stay quiet until a clip is requested.
        a.playOnAwake = false;
        audio = Ref<AudioSource>(a);
    }
}

void SoundManagerNew::AudioPlayOneShot(const std::string& sound) {
    // An empty path skips the load and takes the same logged exit as a clip that fails to load.
    AudioClipPtr clip = sound.empty() ? nullptr : AudioClips::load(sound);
    if (!clip) {
        log::info("ADD AudioClip For " + sound);
        return;
    }
    if (audio) audio->playOneShot(clip);
}

const std::string& SoundManagerNew::clipOf(HubSound sound) const {
    switch (sound) {
        case HubSound::Detect: return Detect;
        case HubSound::Hurt: return Hurt;
        case HubSound::Kill: return Kill;
        case HubSound::Coins: return Coins;
        case HubSound::Win: return Win;
        case HubSound::Fail: return Fail;
    }
    // Reached only by a value outside the listed cases, which falls back to the detection clip.
    return Detect;
}

}  // namespace dd
