/*
 * Schedules destruction of the whole object, not just this component, on enabling.
 */
#include "story/explosion_destruction.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(ExplosionDestruction) {}

void ExplosionDestruction::OnEnable() { destroy(&gameObject(), kLifetime); }

}  // namespace dd
