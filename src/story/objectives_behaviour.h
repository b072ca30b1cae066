// ObjectivesBehaviour: the objective panel, shown for 10 s of scaled time per request
// through the "show" parameter of its animation controller. Depends on dd_core, dd_anim.
#pragma once
#include "platform/core/game_object.h"

namespace dd {

class ObjectivesBehaviour : public Behaviour {
    DD_OBJECT(ObjectivesBehaviour, Behaviour)
public:
    Ref<GameObject> objectivesPanel;

    /// Shows the panel for 10 s of scaled time.
    void ShowObjectives();
    /// Stops the 10 s show and hides the panel.
    void StopObjectives();
    /// Hides the panel; a running show goes on and hides it again when it ends.
    void CloseObjectives();

private:
    Co show();
    void setShown(bool on);
    Coroutine showing_;
};

}  // namespace dd
