// TargetsAnimatorController: opens a target's animation when the target is switched on and
// closes it on request; OpenTarget opens it again after 2 s. Depends on core, anim.
#pragma once
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"

namespace dd {

class TargetsAnimatorController : public Behaviour {
    DD_OBJECT(TargetsAnimatorController, Behaviour)
public:
    void OnEnable() override;
    /// "open" = false.
    void CloseTarget();
    /// Waits 2 s of scaled time, then "open" = true.
    void OpenTarget();

private:
    Co openAfter();
    void setOpen(bool on);
};

}  // namespace dd
