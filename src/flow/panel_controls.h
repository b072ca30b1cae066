// panelControls: what full-screen panels call when they open — hide the gameplay controls
// of whichever game manager is present, and nearly freeze time.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class panelControls : public Behaviour {
    DD_OBJECT(panelControls, Behaviour)
public:
    /// Family controls, then archery controls; each step on its own, a failure in one skipped quietly.
    void stopControls();
    /// Time scale 1e-4 (nearly frozen, not 0).
    void stopTime();
};

}  // namespace dd
