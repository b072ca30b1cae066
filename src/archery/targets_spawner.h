// TargetsSpawner: the spawn points of the practice targets; a target that was hit jumps to a
// random one of them (possibly where it already stood). Depends on core.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class TargetsSpawner : public Behaviour {
    DD_OBJECT(TargetsSpawner, Behaviour)
public:
    /// The live spawner.
    static inline Ref<TargetsSpawner> instance;
    /// Objects marking the spawn points.
    List<Ref<GameObject>> TargetPoints;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// Moves target to the position of a uniformly random spawn point.
    void SpawnTarget(GameObject& target);
};

}  // namespace dd
