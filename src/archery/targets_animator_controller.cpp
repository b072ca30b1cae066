/*
 * Opening and closing both set one animator flag through setOpen, which does nothing when the
 * object has no Animator.
 */
#include "archery/targets_animator_controller.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"

namespace dd {

void TargetsAnimatorController::setOpen(bool on) {
    if (auto anim = getComponent<Animator>()) anim->setBool("open", on);
}

void TargetsAnimatorController::OnEnable() { setOpen(true); }

void TargetsAnimatorController::CloseTarget() { setOpen(false); }

// CloseTarget does not cancel this wait, so a close during the 2 s is still followed by the
// opening.
void TargetsAnimatorController::OpenTarget() { StartCoroutine(openAfter()); }

Co TargetsAnimatorController::openAfter() {
    co_await Seconds{2};
    setOpen(true);
}

DD_REGISTER(TargetsAnimatorController) {
    t.op("CloseTarget", &TargetsAnimatorController::CloseTarget);
    t.op("OpenTarget", &TargetsAnimatorController::OpenTarget);
}

}  // namespace dd
