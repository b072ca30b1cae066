// Taget: a practice target of the archery activity. An arrow striking it sends it to another
// of the spawner's points and counts one target; the arrow itself is left where it struck.
// Depends on core, physics and the archery activity and targets spawner.
#pragma once
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace dd {

class Taget : public Behaviour {
    DD_OBJECT(Taget, Behaviour)
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;
    /// Every practice target switched on, in the order they came on (the radar's list).
    static const std::vector<Taget*>& live();
};

}  // namespace dd
