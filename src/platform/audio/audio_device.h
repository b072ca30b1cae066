// Audio devices: the mixer a world's sources play through. NullAudio is the headless twin
// (it plays nothing but keeps, in real time, what is playing and a log of every start, so
// tests can read them); SdlMixerAudio (backends/) mixes through SDL2_mixer. Sources keep
// their own play state; a device only voices it. Depends on audio_clip.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dd {

/// One playing sound on a device; 0 is "no voice".
using VoiceId = std::uint32_t;

struct VoiceDef {
    float volume = 1;  // 0..1, already including mute, one-shot scale and distance
    float pan = 0;     // -1 left .. 1 right
    bool loop = false;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Short name for logs ("null", "sdl_mixer").
    virtual std::string_view name() const = 0;
    /// Starts the clip; 0 when nothing could start (null clip, no free channel).
    virtual VoiceId play(const AudioClipPtr& clip, const VoiceDef& def) = 0;
    /// Stops a voice; unknown or finished voices are ignored.
    virtual void stop(VoiceId voice) = 0;
    /// Changes the loudness and balance of a playing voice.
    virtual void setVoice(VoiceId voice, float volume, float pan) = 0;
    /// Advances the device's own clock by real seconds (the null device ages its voices).
    virtual void update(float realSeconds) {}
};

class NullAudio final : public AudioDevice {
public:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        VoiceDef def;
        double elapsed = 0;  // real seconds since the start
    };
    struct Played {
        std::string clip;  // the clip's name
        float volume = 1;
        bool loop = false;
    };

    std::string_view name() const override { return "null"; }
    VoiceId play(const AudioClipPtr& clip, const VoiceDef& def) override;
    void stop(VoiceId voice) override;
    void setVoice(VoiceId voice, float volume, float pan) override;
    void update(float realSeconds) override;

    /// Voices still sounding, oldest first.
    const std::vector<Voice>& voices() const { return voices_; }
    /// The voice with this id, or nullptr once it has ended.
    const Voice* voice(VoiceId id) const;
    /// Number of voices of the named clip sounding now.
    int playingCount(std::string_view clipName) const;
    bool isPlaying(std::string_view clipName) const { return playingCount(clipName) > 0; }
    /// Every start since the device was made (or the log cleared), in order.
    const std::vector<Played>& played() const { return played_; }
    void clearLog() { played_.clear(); }

private:
    std::vector<Voice> voices_;
    std::vector<Played> played_;
    VoiceId next_ = 0;
};

/// A device mixing through SDL2_mixer; when SDL has no usable audio output (no device, the
/// dummy driver) it logs one info line and returns a NullAudio instead.
std::unique_ptr<AudioDevice> createSdlMixerAudio();
/// NullAudio when headless, else createSdlMixerAudio().
std::unique_ptr<AudioDevice> createAudioDevice(bool headless);

}  // namespace dd
