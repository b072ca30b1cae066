/*
 * Each entry to the state sets the "HappyState" integer to a random 0 to 3.
 */
#include "characters/happy_state.h"

#include "platform/core/random.h"

namespace dd {

DD_REGISTER_STATE_HOOK(HappyState) {}

void HappyState::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    animator.setInteger("HappyState", Random::range(0, 4));
}

}  // namespace dd
