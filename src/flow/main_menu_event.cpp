/*
 * Hands the main menu over from its controller to a separate animation and switches the info
 * button, through operations registered by name.
 */
#include "flow/main_menu_event.h"

#include "platform/core/type_builder.h"

namespace dd {

void MainMenuEvent::SetPlayButtonAnimation() {
    // The controller goes off first, so this call never enables anim while the controller is still
    // enabled.
    MainMenuAnimator->setEnabled(false);
    anim->setEnabled(true);
}

void MainMenuEvent::CloseInfoBtn() { infoBtn->setActive(false); }
void MainMenuEvent::ShowInfoBtn() { infoBtn->setActive(true); }

DD_REGISTER(MainMenuEvent) {
    t.field("MainMenuAnimator", &MainMenuEvent::MainMenuAnimator);
    t.field("anim", &MainMenuEvent::anim);
    t.field("infoBtn", &MainMenuEvent::infoBtn);
    t.op("SetPlayButtonAnimation", &MainMenuEvent::SetPlayButtonAnimation);
    t.op("CloseInfoBtn", &MainMenuEvent::CloseInfoBtn);
    t.op("ShowInfoBtn", &MainMenuEvent::ShowInfoBtn);
}

}  // namespace dd
