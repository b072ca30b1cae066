#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "platform/core/type_builder.h"

namespace dd {

namespace {
float gMasterVolume = 1;
std::vector<AudioListener*> gOn;  // switched on, in the order they came on
}  // namespace

void AudioListener::OnEnable() { gOn.push_back(this); }

void AudioListener::OnDisable() { std::erase(gOn, this); }

AudioListener* AudioListener::active() {
    // The one a search of the scene would find first: the earliest made object, then the
    // earliest added component on it.
    AudioListener* best = nullptr;
    for (AudioListener* l : gOn) {
        if (l->destroyPending() || l->gameObject().destroyPending()) continue;
        if (!best) {
            best = l;
            continue;
        }
        const auto a = l->gameObject().instanceId(), b = best->gameObject().instanceId();
        if (a < b || (a == b && l->instanceId() < best->instanceId())) best = l;
    }
    return best;
}

float AudioListener::volume() { return gMasterVolume; }
void AudioListener::setVolume(float v) { gMasterVolume = std::clamp(v, 0.0f, 1.0f); }

DD_REGISTER(AudioListener) {}

}  // namespace dd
