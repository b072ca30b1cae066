// ParticlesManager: spawns the hit effects of the open world (blood and hit sparks) as
// clones of authored effect templates. Referenced by the mission hub. Depends on dd_core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class ParticlesManager : public Behaviour {
    DD_OBJECT(ParticlesManager, Behaviour)
public:
    Ref<GameObject> BloodParticle;
    Ref<GameObject> Hit;

    /// Clones Particle at Position's world position, unrotated.
    void ParticleInstantiate(Ref<GameObject> Particle, Ref<Transform> Position);
    /// Clones Particle at Position's world position + Direction × Offset, unrotated.
    void ParticleInstantiate(Ref<GameObject> Particle, Ref<Transform> Position, Vector3 Direction, float Offset);
};

}  // namespace dd
