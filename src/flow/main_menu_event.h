// MainMenuEvent: the main menu's animation switches and the info button, called from the
// menu's animation events and buttons. Depends on core, anim, ui.
#pragma once
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/simple_animation.h"

namespace dd {

class MainMenuEvent : public Behaviour {
    DD_OBJECT(MainMenuEvent, Behaviour)
public:
    Ref<Animator> MainMenuAnimator;
    Ref<SimpleAnimation> anim;
    Ref<GameObject> infoBtn;

    /// Switches the menu's controller off and the Play button's animation on.
    void SetPlayButtonAnimation();
    void CloseInfoBtn();
    void ShowInfoBtn();
};

}  // namespace dd
