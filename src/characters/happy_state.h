// HappyState: see angry_state.h. Depends on anim.
#pragma once
#include "platform/anim/animator.h"
#include "platform/anim/state_hook.h"

namespace dd {

class HappyState : public StateHook {
    DD_OBJECT(HappyState, StateHook)
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

}  // namespace dd
