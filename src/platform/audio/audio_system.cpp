/*
 * Keeps the list of sounding sources and drives them through one device. A source enters through
 * track(); beginFrame() advances the sources, drops those that have stopped and updates the
 * device. endFrame() then works out gain and pan from the positions at that moment and passes them
 * on through sync().
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"

namespace dd {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<NullAudio>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::install(World& world, bool headless) {
    return world.addSystem(std::make_unique<AudioSystem>(createAudioDevice(headless)));
}

AudioSystem* AudioSystem::current() { return World::exists() ? World::current().system<AudioSystem>() : nullptr; }

void AudioSystem::track(AudioSource& s) {
    for (const auto& r : active_)
        if (r.get() == &s) return;
    active_.push_back(Ref<AudioSource>(s));
}

void AudioSystem::beginFrame() {
    // Sounds run on the wall clock: a paused or slowed game does not stretch them.
    const double dt = Time::unscaledDeltaTime();
    for (const auto& r : active_)
        if (AudioSource* s = r.get()) s->advance(dt, *device_);
    // Removal waits until the loop is over, since erasing inside it would invalidate its iterator.
    std::erase_if(active_, [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); });
    device_->update(static_cast<float>(dt));
}

void AudioSystem::endFrame() {
    Transform* ears = nullptr;
    bool wantEars = std::any_of(active_.begin(), active_.end(), [](const Ref<AudioSource>& r) {
        return r && r->spatialBlend > 0;
    });
    if (wantEars)
        if (AudioListener* l = AudioListener::active()) ears = &l->transform();
    for (const auto& r : active_) {
        AudioSource* s = r.get();
        if (!s) continue;
        float gain = 1, pan = 0;
        const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
        if (blend > 0 && ears) {
            const Vector3 offset = s->transform().position() - ears->position();
            const float d = offset.magnitude();
            const float minD = std::max(s->minDistance, 0.01f);
            // Full gain up to minD, then minD / d, silence from maxDistance on. With minD 1 and d
            // 4, g is 0.25, and a blend of 0.5 gives 1 + (0.25 - 1) * 0.5 = 0.625.
            float g = d <= minD ? 1.0f : (d >= s->maxDistance ? 0.0f : minD / d);
            float p = d > 1e-4f ? Vector3::dot(ears->right(), offset / d) : 0.0f;
            gain = 1 + (g - 1) * blend;
            pan = p * blend;
        }
        s->sync(*device_, gain, pan);
    }
}

void AudioSystem::onComponentDestroyed(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) {
        // Halted first, then dropped, so later frames no longer visit the destroyed source.
        s->halt(device_.get());
        std::erase_if(active_, [&](const Ref<AudioSource>& r) { return r.get() == s; });
    }
}

}  // namespace dd
