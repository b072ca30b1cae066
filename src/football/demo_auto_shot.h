// DemoAutoShot: what the two football test scenes share — the AI shooter shoots shootAfter
// seconds after every new turn while _autoShoot is on, the shot filed under this object's
// deferred tasks, and a scene set-up run once the first frame has ended. DemoGoalKeeper and
// DemoShootAI say how each scene starts and whether a new turn cancels a pending shot.
// Depends on core, the delayed tasks, the shooter and the AI shooter.
#pragma once
#include "platform/core/coroutine.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class DemoAutoShot : public Behaviour {
    DD_OBJECT(DemoAutoShot, Behaviour)
public:
    float shootAfter = 1.5f;
    bool _autoShoot = false;

    bool AutoShoot() const { return _autoShoot; }
    void setAutoShoot(bool on) { _autoShoot = on; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// Schedules the AI shot shootAfter seconds from now when _autoShoot is on.
    virtual void OnNewTurn();

protected:
    /// _autoShoot when the component is created.
    virtual bool autoShootAtStart() const = 0;
    /// The scene's set-up, once the first frame has ended.
    virtual void setUpScene() = 0;

private:
    Co startUp();
    Connection turn_;
};

}  // namespace dd
