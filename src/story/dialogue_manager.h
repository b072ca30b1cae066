// DialogueManager: the dialogue panel. Types a line into the panel's label (a new line
// replaces the one being typed) and opens the panel for 6 s on request. The panel's
// animation controller has the boolean parameter "Open". Depends on dd_core, dd_ui, dd_anim.
#pragma once
#include <string>

#include "platform/ui/graphic.h"

namespace dd {

class DialogueManager : public Behaviour {
    DD_OBJECT(DialogueManager, Behaviour)
public:
    DialogueManager();
    /// The DialogueManager created last, or null.
    static Ref<DialogueManager> instance();

    Ref<Text> Dialogue;
    Ref<GameObject> DialoguePanel;
    /// Authored; not read here.
    std::string Sentence;

    /// Types _Dialogue into Dialogue, stopping the line being typed.
    void LoadDialogue(const std::string& _Dialogue);
    /// Opens the panel for 6 s of scaled time.
    void ShowDialoguePanel();
    /// Stops the 6 s show and closes the panel.
    void StopDialog();
    /// Sets the panel's "Open" parameter (no-op once the panel is gone).
    void setPanelOpen(bool open);

private:
    Co show();
    static Ref<DialogueManager> instance_;
    Coroutine typing_;
    Coroutine showing_;
};

}  // namespace dd
