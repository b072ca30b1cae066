#include "story/dialogue.h"

#include "platform/core/type_builder.h"
#include "story/dialogue_manager.h"

namespace dd {

DD_REGISTER(Dialogue) { t.field("_Dialogue", &Dialogue::_Dialogue); }

void Dialogue::OnEnable() {
    DialogueManager& m = *DialogueManager::instance();
    m.setPanelOpen(true);
    m.LoadDialogue(_Dialogue);
}

void Dialogue::OnDisable() {
    // At scene unload the manager or its panel may already be gone: leave them alone.
    if (DialogueManager* m = DialogueManager::instance().get()) m->setPanelOpen(false);
}

}  // namespace dd
