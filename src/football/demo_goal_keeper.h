// DemoGoalKeeper: sets up the goalkeeper test scene — the AI shooter shoots at a keeper the
// player may control, one shot shootAfter seconds after every new turn (two quick turns
// schedule two shots). Depends on the shared demo shot, the flight panel and the view switch.
#pragma once
#include "football/demo_auto_shot.h"

namespace dd {

class DemoGoalKeeper : public DemoAutoShot {
    DD_OBJECT(DemoGoalKeeper, DemoAutoShot)
public:
    bool forceGKAtInit = true;

protected:
    bool autoShootAtStart() const override { return forceGKAtInit; }
    /// Gives the keeper to the player and selects the back view when forceGKAtInit.
    void setUpScene() override;
};

}  // namespace dd
