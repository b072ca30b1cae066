/*
 * Moves an archer in and out of bow mode by writing integers and a layer weight to his Animator
 * and by showing or hiding the shoot button. Start fetches the button and its trigger from
 * ArcheryManagerNew's instance, so it has to run before ArcheryMode, which uses both unchecked.
 * While bow mode is on, a press on the button reaches Shoot through the listener that ArcheryMode
 * added.
 */
#include "archery/archery_controller.h"

#include "archery/archery_manager_new.h"
#include "platform/core/type_builder.h"

namespace dd {

void ArcheryController::Start() {
    PlayerAnimator = getComponent<Animator>();
    ShootButton = ArcheryManagerNew::instance->ShootButton;
    ShootButtonEventTrigger = ArcheryManagerNew::instance->ShootButtonEventTrigger;
}

void ArcheryController::ArcheryMode(bool Value) {
    PointerTrigger& list = *ShootButtonEventTrigger;
    if (Value) {
        // Layer 1 counts in bow mode alone: full weight here, back to 0 on leaving.
        PlayerAnimator->setLayerWeight(1, 1);
        PlayerAnimator->setInteger("WeaponHolder", 3);
        PlayerAnimator->setInteger("WeaponAction", -2);
        ShootButton->gameObject().setActive(true);
        // Held as a checked reference: the button may outlive this archer.
        list.addEntry(EventTriggerType::PointerDown).addListener([self = Ref<ArcheryController>(this)] {
            if (ArcheryController* c = self.get()) c->Shoot();
        });
    } else {
        PlayerAnimator->setInteger("WeaponAction", -4);
        list.addEntry(EventTriggerType::PointerDown);
        list.addEntry(EventTriggerType::PointerUp).addListener([] {});
        PlayerAnimator->setLayerWeight(1, 0);
        // Replaces the 1 that Shoot wrote; ReleaseArrow does not clear it.
        PlayerAnimator->setInteger("WeaponType", 2);
        ShootButton->gameObject().setActive(false);
    }
}

void ArcheryController::Shoot() { PlayerAnimator->setInteger("WeaponType", 1); }

DD_REGISTER(ArcheryController) {
    t.field("PlayerAnimator", &ArcheryController::PlayerAnimator);
    t.field("ShootButton", &ArcheryController::ShootButton);
    t.field("ShootButtonEventTrigger", &ArcheryController::ShootButtonEventTrigger);
    t.op("ArcheryMode", &ArcheryController::ArcheryMode);
    t.op("Shoot", &ArcheryController::Shoot);
    t.op("ReleaseArrow", &ArcheryController::ReleaseArrow);
}

}  // namespace dd
