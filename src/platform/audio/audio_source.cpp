/*
 * Keeps a source's play state by its own clock and has a device voice it. play() and playOneShot()
 * only note what should sound and hand the source to the AudioSystem; sync() later starts the
 * voices and sends volume and pan changes. advance() ages them and ends those that ran out. Timing
 * does not rely on the device, so a clip ends on time even if it got no voice.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

namespace {
// Frame times are summed in double; this keeps a clip of exactly n frames from running one
// frame long through rounding.
constexpr double kEndSlack = 1e-6;
}  // namespace

AudioSource::~AudioSource() = default;

// Compares paths rather than testing clip_ for null, so a changed clipPath is noticed at the next
// call, while a clip that failed to load is not requested each time.
AudioClipPtr AudioSource::clip() const {
    if (clipPath != resolvedPath_) {
        resolvedPath_ = clipPath;
        clip_ = clipPath.empty() ? nullptr : AudioClips::load(clipPath);
    }
    return clip_;
}

void AudioSource::setClip(AudioClipPtr c) {
    clip_ = std::move(c);
    clipPath = clip_ ? clip_->name() : std::string();
    // Marks the path as resolved, so clip() returns this very object. Without it a clip made in
    // code would be looked up by name and lost.
    resolvedPath_ = clipPath;
}

void AudioSource::play() {
    AudioSystem* sys = AudioSystem::current();
    // Playing again restarts the main voice, so the old one is silenced before its id is lost in
    // the reset. One-shots carry on.
    if (main_.started && main_.id && sys) sys->device().stop(main_.id);
    main_ = Voice{};
    playing_ = false;
    AudioClipPtr c = clip();
    if (!c) return;
    if (!isActiveAndEnabled()) {
        log::warning("AudioSource on '" + name() + "': cannot play while disabled");
        return;
    }
    main_.clip = std::move(c);
    // playing_ is true only while main_.clip is set; advance() relies on this and uses the clip
    // unchecked.
    playing_ = true;
    if (sys) sys->track(*this);
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    if (!isActiveAndEnabled()) {
        log::warning("AudioSource on '" + name() + "': cannot play while disabled");
        return;
    }
    Voice v;
    v.clip = c;
    v.scale = std::max(volumeScale, 0.0f);
    // Each call adds its own voice, so one-shots overlap each other and the main clip.
    oneShots_.push_back(std::move(v));
    if (AudioSystem* sys = AudioSystem::current()) sys->track(*this);
}

void AudioSource::stop() {
    AudioSystem* sys = AudioSystem::current();
    halt(sys ? &sys->device() : nullptr);
}

bool AudioSource::isPlaying() const { return playing_ || !oneShots_.empty(); }

float AudioSource::time() const {
    if (!playing_ || !main_.clip) return 0;
    const double len = main_.clip->length();
    if (len <= 0) return 0;
    // A looping source's elapsed time keeps growing, so it is wrapped: 2.5 s into a 1 s clip reads
    // 0.5.
    if (loop) return static_cast<float>(std::fmod(main_.elapsed, len));
    return static_cast<float>(std::min(main_.elapsed, len));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip()) play();
}

void AudioSource::OnDisable() { stop(); }

// Returns false once neither the main clip nor a one-shot is left.
bool AudioSource::advance(double dt, AudioDevice& device) {
    if (playing_) {
        main_.elapsed += dt;
        if (!loop && main_.elapsed >= main_.clip->length() - kEndSlack) {
            if (main_.started) device.stop(main_.id);
            main_ = Voice{};
            playing_ = false;
        }
    }
    for (Voice& v : oneShots_) {
        v.elapsed += dt;
        if (v.elapsed >= v.clip->length() - kEndSlack && v.started) device.stop(v.id);
    }
    // Uses the same end test as the loop above, so a started voice has been stopped on the device
    // before it is erased.
    std::erase_if(oneShots_, [](const Voice& v) { return v.elapsed >= v.clip->length() - kEndSlack; });
    return isPlaying();
}

float AudioSource::voiceVolume(float scale, float gain) const {
    if (mute) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * scale * AudioListener::volume() * gain;
}

// Starts a voice at the first call and afterwards calls the device only when volume or pan differs
// from what was last sent.
void AudioSource::syncVoice(Voice& v, bool loops, AudioDevice& device, float gain, float pan) {
    const float vol = voiceVolume(v.scale, gain);
    if (!v.started) {
        VoiceDef d;
        d.volume = vol;
        d.pan = pan;
        d.loop = loops;
        v.id = device.play(v.clip, d);
        // Set even when play() returned 0, so a voice the device could not start is not retried;
        // it stays silent until its time runs out.
        v.started = true;
    } else if (v.id && (vol != v.sentVolume || pan != v.sentPan)) {
        device.setVoice(v.id, vol, pan);
    }
    v.sentVolume = vol;
    v.sentPan = pan;
}

void AudioSource::sync(AudioDevice& device, float gain, float pan) {
    if (playing_) syncVoice(main_, loop, device, gain, pan);
    for (Voice& v : oneShots_) syncVoice(v, false, device, gain, pan);
}

// With a null device only the source's own state is cleared.
void AudioSource::halt(AudioDevice* device) {
    if (device) {
        if (main_.started) device->stop(main_.id);
        for (Voice& v : oneShots_)
            if (v.started) device->stop(v.id);
    }
    main_ = Voice{};
    playing_ = false;
    oneShots_.clear();
}

DD_REGISTER(AudioSource) {
    t.field("clip", &AudioSource::clipPath);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("mute", &AudioSource::mute);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.field("minDistance", &AudioSource::minDistance);
    t.field("maxDistance", &AudioSource::maxDistance);
    t.property("isPlaying", &AudioSource::isPlaying, nullptr);
    t.property("time", &AudioSource::time, nullptr);
    t.op("play", &AudioSource::play);
    t.op("stop", &AudioSource::stop);
}

}  // namespace dd
