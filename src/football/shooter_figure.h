// ShooterFigure: the player's footballer on the pitch. At every new turn it stands a step
// behind the ball facing the goal, and on the kick it plays its "Kick" trigger. Depends on
// core, anim and the shot events.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class ShooterFigure : public Behaviour {
    DD_OBJECT(ShooterFigure, Behaviour)
public:
    /// Metres behind the ball along the line to the goal.
    float distanceBehind = 0.9f;
    /// Metres to the side (positive: the shooter's left), so the kicking foot meets the ball.
    float sideOffset = 0.25f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnNewTurn();
    void OnShoot();

private:
    Connection turn_, shoot_;
};

}  // namespace dd
