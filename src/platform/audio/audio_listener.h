// AudioListener: the ears of the scene (usually on the main camera). Placed sources are
// heard relative to the first active listener (in the order the objects were made); the
// listeners keep a list of themselves as they are switched on and off, so finding the ears
// costs nothing a frame. The static volume scales every sound. Depends on core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class AudioListener final : public Behaviour {
    DD_OBJECT(AudioListener, Behaviour)
public:
    void OnEnable() override;
    void OnDisable() override;
    /// The first active and enabled listener, or nullptr.
    static AudioListener* active();
    /// Master loudness 0..1 for every source.
    static float volume();
    static void setVolume(float v);
};

}  // namespace dd
