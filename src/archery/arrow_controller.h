// ArrowController: an authored marker on arrow models, without fields or behaviour.
// Depends on core.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class ArrowController : public Behaviour {
    DD_OBJECT(ArrowController, Behaviour)
};

}  // namespace dd
