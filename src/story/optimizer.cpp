/*
 * Runs a coroutine while enabled that waits, then switches the object's direct children by their
 * distance to the player. Only children are switched, never the object that carries the loop.
 */
#include "story/optimizer.h"

#include "platform/core/type_builder.h"
#include "story/mission_hub.h"

namespace dd {

DD_REGISTER(Optimizer) {
    t.field("OptimizerRadius", &Optimizer::OptimizerRadius);
    t.field("Timer", &Optimizer::Timer);
}

void Optimizer::OnEnable() { StartCoroutine(cull()); }

// A disabled component stops its loop too, so enabling it again starts one loop afresh.
void Optimizer::OnDisable() { StopAllCoroutines(); }

Co Optimizer::cull() {
    while (true) {
        co_await Seconds{Timer};
        pass();
    }
}

void Optimizer::pass() {
    MissionHub* hub = MissionHub::live();
    Ref<GameObject> player = hub ? hub->playerObject() : Ref<GameObject>();
    if (!player) return;
    const Vector3 at = player->transform().position();
    Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        Transform& child = self.getChild(i);
        // The limit is inclusive: with a radius of 150, a child at 150 stays on and one at 151
        // goes off.
        child.gameObject().setActive(Vector3::distance(child.position(), at) <= OptimizerRadius);
    }
}

}  // namespace dd
