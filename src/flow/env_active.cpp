/*
 * Activates each listed object in Awake; every entry must be set.
 */
#include "flow/env_active.h"

#include "platform/core/type_builder.h"

namespace dd {

void Env_Active::Awake() {
    for (auto& e : _env) e->setActive(true);
}

DD_REGISTER(Env_Active) { t.field("_env", &Env_Active::_env); }

}  // namespace dd
