// AudioListener: the ears of the scene (usually on the main camera). Placed sources are
// heard relative to the first active listener; the static volume scales every sound.
// Depends on core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class AudioListener final : public Behaviour {
    DD_OBJECT(AudioListener, Behaviour)
public:
    /// Master loudness 0..1 for every source.
    static float volume();
    static void setVolume(float v);
};

}  // namespace dd
