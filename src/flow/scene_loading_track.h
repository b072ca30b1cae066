// SceneLoadingTrack: a marker component; it has no fields and no behaviour.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class SceneLoadingTrack : public Behaviour {
    DD_OBJECT(SceneLoadingTrack, Behaviour)
};

}  // namespace dd
