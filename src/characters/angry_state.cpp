/*
 * Draws 0 or 1 on each entry, as the integer range excludes its upper bound.
 */
#include "characters/angry_state.h"

#include "platform/core/random.h"

namespace dd {

DD_REGISTER_STATE_HOOK(AngryState) {}

void AngryState::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    animator.setInteger("AngryState", Random::range(0, 2));
}

}  // namespace dd
