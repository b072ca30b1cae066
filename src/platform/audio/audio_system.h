// AudioSystem: the world's audio back end. Each frame (before anything else runs) it moves
// every playing source on by the real frame time, ends finished sounds by their clip
// length, places world-space sources relative to the listener, and pumps the device.
// Depends on core/world, audio_device, audio_source.
#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace dd {

class AudioSystem final : public WorldSystem {
public:
    /// Plays through device; a NullAudio when none is given.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSystem() override;

    /// Adds an AudioSystem to the world (null device when headless, else the real one).
    static AudioSystem& install(World& world, bool headless);
    /// The current world's audio system, or nullptr.
    static AudioSystem* current();

    AudioDevice& device() { return *device_; }
    /// The device as the headless twin, or nullptr when it is a real one.
    NullAudio* nullDevice() { return dynamic_cast<NullAudio*>(device_.get()); }

    void beginFrame() override;
    void endFrame() override;
    void onComponentDestroyed(Component& c) override;
    int order() const override { return 50; }

private:
    friend class AudioSource;
    void track(AudioSource& s);

    std::unique_ptr<AudioDevice> device_;
    std::vector<Ref<AudioSource>> active_;
};

}  // namespace dd
