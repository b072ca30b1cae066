// AudioSource: a component that plays clips on its object. It keeps its own play state in
// real time (time scale never slows or stops a sound), so "is it playing" reads the same on
// the headless and the real device. The world's AudioSystem advances the state and, at the
// end of each frame, voices it with that frame's final settings, so a sound started and
// muted in the same frame is never heard. Depends on core, audio_clip, audio_device.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/game_object.h"

namespace dd {

class AudioSystem;

class AudioSource final : public Behaviour {
    DD_OBJECT(AudioSource, Behaviour)
public:
    // Settings, authored under these names ("clip" is the clip's resource path).
    std::string clipPath;
    float volume = 1;         // 0..1
    float pitch = 1;          // kept for content; clips play at their own pitch
    bool loop = false;
    bool mute = false;        // silences; the sound keeps running and its time advances
    bool playOnAwake = true;  // start the clip whenever the source is enabled
    float spatialBlend = 0;   // 0 = two-dimensional, 1 = placed in the world
    float minDistance = 1;    // world units of full loudness around a placed source
    float maxDistance = 500;  // beyond this a placed source is silent

    ~AudioSource() override;

    /// The clip; loaded by resource path on first use when only its path was authored.
    AudioClipPtr clip() const;
    /// Sets the clip (null allowed: playing then stays silent); does not start it.
    void setClip(AudioClipPtr clip);

    /// Starts the clip from the beginning, cutting off this source's clip if still playing.
    /// Without a clip nothing plays.
    void play();
    /// Plays a clip over whatever this source is already playing; many can overlap.
    /// Loudness is volume × volumeScale; mute silences it too. A null clip is ignored.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    /// Stops the clip and every one-shot.
    void stop();
    /// True while the clip or a one-shot is sounding (muted sounds still count).
    bool isPlaying() const;
    /// Seconds into the clip (wraps for a looping clip); 0 when the clip is not playing.
    float time() const;
    /// One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        AudioClipPtr clip;
        float scale = 1;
        double elapsed = 0;
        VoiceId id = 0;       // 0 until the end of the frame it started in
        bool started = false;
        float sentVolume = -1;  // what the device was last told
        float sentPan = 0;
    };
    /// Real seconds passed: ends finished sounds. False once nothing is sounding.
    bool advance(double realSeconds, AudioDevice& device);
    /// Starts voices begun this frame and pushes loudness and balance to the device.
    void sync(AudioDevice& device, float gain, float pan);
    /// Stops every voice on the device and forgets the play state.
    void halt(AudioDevice* device);
    float voiceVolume(float scale, float gain) const;
    void syncVoice(Voice& v, bool loops, AudioDevice& device, float gain, float pan);

    mutable AudioClipPtr clip_;
    mutable std::string resolvedPath_;  // the path clip_ belongs to
    bool playing_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace dd
