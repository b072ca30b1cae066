/*
 * Moves an archer's Animator in and out of bow mode and ties the on-screen shoot button to it.
 * Start collects the Animator from the archer's own object and the button and its trigger from the
 * live ArcheryManagerNew, and ArcheryMode needs all three. Once bow mode is on, a press runs from
 * the trigger through the added listener to Shoot, which changes an Animator integer. ArcheryMode
 * and Shoot report a missing reference as a content error and return without changing anything.
 */
#include "archery/archery_controller.h"

#include "archery/archery_manager_new.h"
#include "platform/core/content_error.h"
#include "platform/core/type_builder.h"

namespace dd {

void ArcheryController::Start() {
    PlayerAnimator = getComponent<Animator>();
    if (!PlayerAnimator) contentError(*this, "PlayerAnimator", "no Animator on the archer");
    ArcheryManagerNew* controls = ArcheryManagerNew::instance.get();
    // With no live manager the two button references keep the values they had, so the manager's
    // instance must be set before this Start runs.
    if (!controls) {
        contentError(*this, "ShootButton", "no ArcheryManagerNew in the scene to take the shoot button from");
        return;
    }
    ShootButton = controls->ShootButton;
    ShootButtonEventTrigger = controls->ShootButtonEventTrigger;
}

void ArcheryController::ArcheryMode(bool Value) {
    // Everything is checked before the first change, so the mode cannot end up half switched. The
    // error names the first reference missing, in the order animator, button, trigger.
    if (!PlayerAnimator || !ShootButton || !ShootButtonEventTrigger) {
        contentError(*this, !PlayerAnimator ? "PlayerAnimator" : !ShootButton ? "ShootButton" : "ShootButtonEventTrigger",
                     "missing: archery mode cannot be switched");
        return;
    }
    PointerTrigger& list = *ShootButtonEventTrigger;
    if (Value) {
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
        // Weight 0 takes layer 1 out of the pose again, undoing the full weight given on entry.
        PlayerAnimator->setLayerWeight(1, 0);
        PlayerAnimator->setInteger("WeaponType", 2);
        ShootButton->gameObject().setActive(false);
    }
}

void ArcheryController::Shoot() {
    if (!PlayerAnimator) {
        contentError(*this, "PlayerAnimator", "no Animator on the archer: the shot is not drawn");
        return;
    }
    PlayerAnimator->setInteger("WeaponType", 1);
}

DD_REGISTER(ArcheryController) {
    t.field("PlayerAnimator", &ArcheryController::PlayerAnimator);
    t.field("ShootButton", &ArcheryController::ShootButton);
    t.field("ShootButtonEventTrigger", &ArcheryController::ShootButtonEventTrigger);
    t.op("ArcheryMode", &ArcheryController::ArcheryMode);
    t.op("Shoot", &ArcheryController::Shoot);
    t.op("ReleaseArrow", &ArcheryController::ReleaseArrow);
}

}  // namespace dd
