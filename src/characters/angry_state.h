// AngryState and HappyState: animation state hooks that pick a random idle variation when
// their state is entered ("AngryState" 0..1, "HappyState" 0..3). Depends on anim.
#pragma once
#include "platform/anim/animator.h"
#include "platform/anim/state_hook.h"

namespace dd {

class AngryState : public StateHook {
    DD_OBJECT(AngryState, StateHook)
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

}  // namespace dd
