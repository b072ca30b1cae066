/*
 * Keeps the master volume as one process-wide number, clamped to 0..1, and registers AudioListener
 * without fields.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/core/type_builder.h"

namespace dd {

namespace {
float gMasterVolume = 1;
}

float AudioListener::volume() { return gMasterVolume; }
void AudioListener::setVolume(float v) { gMasterVolume = std::clamp(v, 0.0f, 1.0f); }

DD_REGISTER(AudioListener) {}

}  // namespace dd
