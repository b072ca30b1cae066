// HidingSpot: a hiding place in the open world (a hedge, a haystack, a dark doorway). The
// player stepping into its volume hides from the guards (the hub's Hide); stepping out
// shows him again. Depends on physics, the hub.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class HidingSpot : public Behaviour {
    DD_OBJECT(HidingSpot, Behaviour)
public:
    /// True while the player is inside.
    bool occupied = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace dd
