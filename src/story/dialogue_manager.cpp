#include "story/dialogue_manager.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"
#include "story/typing.h"

namespace dd {

Ref<DialogueManager> DialogueManager::instance_;

DD_REGISTER(DialogueManager) {
    t.staticProperty<Ref<DialogueManager>>("instance", &DialogueManager::instance, nullptr);
    t.field("Dialogue", &DialogueManager::Dialogue);
    t.field("DialoguePanel", &DialogueManager::DialoguePanel);
    t.field("Sentence", &DialogueManager::Sentence);
    t.op("LoadDialogue", &DialogueManager::LoadDialogue);
    t.op("ShowDialoguePanel", &DialogueManager::ShowDialoguePanel);
    t.op("StopDialog", &DialogueManager::StopDialog);
}

DialogueManager::DialogueManager() { instance_ = Ref<DialogueManager>(this); }

Ref<DialogueManager> DialogueManager::instance() { return instance_; }

void DialogueManager::LoadDialogue(const std::string& _Dialogue) {
    StopCoroutine(typing_);
    typing_ = StartCoroutine(typeText(Dialogue, _Dialogue));
}

void DialogueManager::setPanelOpen(bool open) {
    // A panel going with its scene (unload in progress) is left alone, as a missing one is.
    GameObject* panel = DialoguePanel.get();
    if (!panel || panel->destroyPending()) return;
    if (Animator* a = panel->getComponent<Animator>().get()) a->setBool("Open", open);
}

void DialogueManager::ShowDialoguePanel() {
    // A new request restarts the 6 s: an older show must not close the panel under it.
    StopCoroutine(showing_);
    showing_ = StartCoroutine(show());
}

Co DialogueManager::show() {
    setPanelOpen(true);
    co_await Seconds{6};
    setPanelOpen(false);
}

void DialogueManager::StopDialog() {
    StopCoroutine(showing_);
    showing_ = {};
    setPanelOpen(false);
}

}  // namespace dd
