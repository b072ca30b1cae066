// DemoShootAI: sets up the AI-shooter test scene — the computer shoots at the computer keeper
// shootAfter seconds after every new turn, and a turn prepared before that shot cancels it.
// Depends on the shared demo shot, the delayed tasks, the keeper flight, the AI shooter and
// the view switch.
#pragma once
#include "football/demo_auto_shot.h"

namespace dd {

class DemoShootAI : public DemoAutoShot {
    DD_OBJECT(DemoShootAI, DemoAutoShot)
public:
    bool forceShootByAI = true;

    /// Cancels the pending shot of the last turn, then schedules this turn's.
    void OnNewTurn() override;

protected:
    bool autoShootAtStart() const override { return forceShootByAI; }
    /// The computer keeps goal and shoots; the front view.
    void setUpScene() override;
};

}  // namespace dd
