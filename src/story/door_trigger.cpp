/*
 * Routes both trigger callbacks through setOpen, which ignores colliders not tagged Player. The
 * object needs an Animator that getComponentInChildren can find.
 */
#include "story/door_trigger.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(DoorTrigger) {}

void DoorTrigger::setOpen(const Collider& other, bool open) {
    if (!other.gameObject().compareTag("Player")) return;
    getComponentInChildren<Animator>()->setBool("Open", open);
}

void DoorTrigger::OnTriggerEnter(Collider& other) { setOpen(other, true); }
void DoorTrigger::OnTriggerExit(Collider& other) { setOpen(other, false); }

}  // namespace dd
