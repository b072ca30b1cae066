// DemoShoot: the turn reset of a shooting scene — prepares the ball (at a new random spot or
// the same one), slow motion, keeper, goal judge, wall and camera for the next shot, and
// applies the scene's keeper level at start. Depends on core and every football part.
#pragma once
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"

namespace dd {

class DemoShoot : public Behaviour {
    DD_OBJECT(DemoShoot, Behaviour)
public:
    /// The scene's instance, set when created.
    static inline Ref<DemoShoot> share;

    bool _isWallKick = false;
    int initialGKLevel = 0;

    bool IsWallKick() const { return _isWallKick; }
    /// Free kicks on or off; on places the wall for the ball at once.
    void setIsWallKick(bool on);

    void Awake() override;
    void Start() override;
    /// Prepares the next turn, at a random spot or where the ball was.
    void Reset(bool shouldRandomNewPos);
    void OnClick_NewTurnRandomPosition() { Reset(true); }
    void OnClick_NewTurnSamePosition() { Reset(false); }

private:
    Co applyInitialLevel();
};

}  // namespace dd
