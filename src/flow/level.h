// Level: a marker on level objects; no fields, no behaviour.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class Level : public Behaviour {
    DD_OBJECT(Level, Behaviour)
};

}  // namespace dd
