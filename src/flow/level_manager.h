// LevelManager: a registry of the level objects under one parent; the first one created
// is `instance`. Level is a marker component for those objects.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class LevelManager : public Behaviour {
    DD_OBJECT(LevelManager, Behaviour)
public:
    static Ref<LevelManager> instance;
    Ref<GameObject> Levels;
    List<Ref<GameObject>> Level;

    LevelManager();
    void Init();
    /// Level = one entry per child of Levels, in child order.
    void GetLevels();
};

}  // namespace dd
