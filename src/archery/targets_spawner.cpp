#include "archery/targets_spawner.h"

#include "platform/core/random.h"
#include "platform/core/type_builder.h"

namespace dd {

// Registered when created as well as before the first tick: a target can be struck by an
// arrow in the very frame the spawner's object starts.
void TargetsSpawner::Awake() { instance = Ref<TargetsSpawner>(this); }

void TargetsSpawner::Start() { instance = Ref<TargetsSpawner>(this); }

void TargetsSpawner::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void TargetsSpawner::SpawnTarget(GameObject& target) {
    const int i = Random::range(0, TargetPoints.count());
    target.transform().setPosition(TargetPoints[i]->transform().position());
}

DD_REGISTER(TargetsSpawner) {
    t.staticProperty<Ref<TargetsSpawner>>("instance", [] { return TargetsSpawner::instance; }, nullptr);
    t.field("TargetPoints", &TargetsSpawner::TargetPoints);
    t.op("SpawnTarget", &TargetsSpawner::SpawnTarget);
}

}  // namespace dd
