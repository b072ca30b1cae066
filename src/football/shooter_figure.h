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
    float distanceBehind = 0.5f;
    /// Metres to the side (positive: to the left), so the camera behind the ball sees past him.
    float sideOffset = 1.1f;
    /// The same on a portrait screen, whose narrower view would leave him outside it.
    float portraitSideOffset = 0.6f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnNewTurn();
    void OnShoot();

private:
    Connection turn_, shoot_;
};

}  // namespace dd
