// DoorTrigger: an automatic door. The player walking into its volume sets the "Open"
// parameter of the door's animation controller; walking out clears it. Depends on dd_core,
// dd_physics (Collider), dd_anim (Animator).
#pragma once
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace dd {

class DoorTrigger : public Behaviour {
    DD_OBJECT(DoorTrigger, Behaviour)
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void setOpen(const Collider& other, bool open);
};

}  // namespace dd
