// ArcheryController: drives an archer through his animation controller's weapon integers
// and the scene's on-screen shoot button. Bow mode shows the button and adds a pointer-down
// entry that draws the bow; leaving it hides the button. Entries are only ever appended.
// Depends on core, anim, ui and ArcheryManagerNew.
#pragma once
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/selectable.h"

namespace dd {

class ArcheryController : public Behaviour {
    DD_OBJECT(ArcheryController, Behaviour)
public:
    Ref<Animator> PlayerAnimator;
    Ref<Button> ShootButton;
    Ref<PointerTrigger> ShootButtonEventTrigger;

    void Start() override;
    /// Enters (true) or leaves (false) bow mode.
    void ArcheryMode(bool Value);
    /// Draws the bow: "WeaponType" = 1.
    void Shoot();
    /// Does nothing; the release is the bow control's own.
    void ReleaseArrow() {}
};

}  // namespace dd
