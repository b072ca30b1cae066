/*
 * Spawns a copy of whichever effect object the caller passes, at a world point and with identity
 * rotation. The methods don't read BloodParticle or Hit themselves; those fields hold templates
 * for callers to pass in. Template and location are dereferenced unchecked, so both must be
 * assigned.
 */
#include "story/particles_manager.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(ParticlesManager) {
    t.field("BloodParticle", &ParticlesManager::BloodParticle);
    t.field("Hit", &ParticlesManager::Hit);
    t.op("ParticleInstantiate",
         static_cast<void (ParticlesManager::*)(Ref<GameObject>, Ref<Transform>)>(&ParticlesManager::ParticleInstantiate));
    t.op("ParticleInstantiate",
         static_cast<void (ParticlesManager::*)(Ref<GameObject>, Ref<Transform>, Vector3, float)>(
             &ParticlesManager::ParticleInstantiate));
}

void ParticlesManager::ParticleInstantiate(Ref<GameObject> Particle, Ref<Transform> Position) {
    instantiate(*Particle, Position->position(), Quaternion::identity());
}

void ParticlesManager::ParticleInstantiate(Ref<GameObject> Particle, Ref<Transform> Position, Vector3 Direction,
                                           float Offset) {
    // Direction isn't normalised, so its length scales Offset: (0, 0, 2) with 0.5 moves the clone
    // 1 unit along z.
    instantiate(*Particle, Position->position() + Direction * Offset, Quaternion::identity());
}

}  // namespace dd
