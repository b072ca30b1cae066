// RandomPointOnNavMesh: the fruit spawner of the archery activity. Once switched on it tries
// to spawn a fruit every 2 s (the first after 1 s) at a random reachable point around itself,
// as long as fewer fruit live than the level allows; it switches itself off when the
// player's health runs out. Depends on core, nav, ui and the archery activity.
#pragma once
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/ui/slider.h"

namespace dd {

class RandomPointOnNavMesh : public Behaviour {
    DD_OBJECT(RandomPointOnNavMesh, Behaviour)
public:
    /// The live spawner.
    static inline Ref<RandomPointOnNavMesh> instance;

    /// Fruit templates; index 0 is never spawned.
    List<Ref<GameObject>> AI;
    /// Spawn radius around the spawner.
    float range = 30;
    /// The last point RandomPoint found.
    Vector3 GrannyPosition;
    /// Most fruit alive at once, per level 0..19.
    List<int> LevelsAI;
    int CurrentAI = 0;
    /// Fruit counted as alive.
    int AICount = 0;
    /// The player; new fruit face him.
    Ref<Transform> PlayerPosition;
    Ref<Slider> healthSlider;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// One spawn attempt.
    void SpawnAI();
    /// A reachable point near center within range (30 tries), also kept in GrannyPosition;
    /// false and the zero vector when none was found.
    bool RandomPoint(Vector3 center, float range, Vector3& result);
    /// RandomPoint from scene data and scripts: the point found lands in GrannyPosition.
    bool RandomPointAt(Vector3 center, float range);

private:
    Co spawnSequence(int n);
};

}  // namespace dd
