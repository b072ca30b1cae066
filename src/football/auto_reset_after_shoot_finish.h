// AutoResetAfterShootFinish: starts the next turn of a single-shooter scene a fixed time
// after each decision, through the turn reset DemoShoot; a turn prepared by other means
// cancels the pending reset. Depends on core, the delayed tasks and the shot events.
#pragma once
#include "football/football_types.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class AutoResetAfterShootFinish : public Behaviour {
    DD_OBJECT(AutoResetAfterShootFinish, Behaviour)
public:
    float resetAfter = 1.5f;
    bool _randomNewPos = false;

    bool RandomNewPos() const { return _randomNewPos; }
    void setRandomNewPos(bool v) { _randomNewPos = v; }

    void Start() override;
    void OnDestroy() override;
    void OnFinishShoot(bool isGoal, Area area);
    void OnPrepareNewTurn();

private:
    Connection finish_, prepared_;
};

}  // namespace dd
