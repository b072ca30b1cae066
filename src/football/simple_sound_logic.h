// SimpleSoundLogic: plays the football effects on the shot events — the kick, the keeper's
// catch, and on the decision either the goal signal (plain or high-score) with the crowd's
// cheer or the crowd's groan. Depends on core, the sound manager and the shot events.
#pragma once
#include "football/football_types.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class SimpleSoundLogic : public Behaviour {
    DD_OBJECT(SimpleSoundLogic, Behaviour)
public:
    void Start() override;
    void OnDestroy() override;
    void OnShoot();
    void OnBallHitGK();
    void OnGoal(bool isGoal, Area area);

private:
    Connection shoot_, hitGK_, goal_;
};

}  // namespace dd
