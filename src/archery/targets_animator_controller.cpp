/*
 * Drives the Animator's "open" flag through setOpen, which the immediate and the delayed paths
 * share. A missing Animator is reported as a content error and nothing else happens.
 */
#include "archery/targets_animator_controller.h"

#include "platform/core/content_error.h"
#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"

namespace dd {

void TargetsAnimatorController::setOpen(bool on) {
    if (auto anim = getComponent<Animator>()) anim->setBool("open", on);
    else contentError(*this, "Animator", "no Animator to open or close the target");
}

void TargetsAnimatorController::OnEnable() { setOpen(true); }

void TargetsAnimatorController::CloseTarget() { setOpen(false); }

// Returns at once; the wait runs in the coroutine. Called at 10 s, it sets the flag at about 12 s,
// overwriting whatever was set in between.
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
