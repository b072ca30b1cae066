// MyMultiSelection: a plain holder of scene objects and a count (the AI shooter keeps its
// path markers in one). Depends on core.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class MyMultiSelection : public Behaviour {
    DD_OBJECT(MyMultiSelection, Behaviour)
public:
    List<Ref<GameObject>> _gos;
    int count = 0;
};

}  // namespace dd
