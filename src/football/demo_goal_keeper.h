// DemoGoalKeeper: sets up the goalkeeper test scene — the AI shooter shoots at a keeper the
// player may control, one shot shootAfter seconds after every new turn. Depends on core,
// the delayed tasks, the AI shooter, the flight panel and the view switch.
#pragma once
#include "platform/core/coroutine.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class DemoGoalKeeper : public Behaviour {
    DD_OBJECT(DemoGoalKeeper, Behaviour)
public:
    float shootAfter = 1.5f;
    bool forceGKAtInit = true;
    bool _autoShoot = false;

    bool AutoShoot() const { return _autoShoot; }
    void setAutoShoot(bool on) { _autoShoot = on; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnNewTurn();

private:
    Co startUp();
    Connection turn_;
};

}  // namespace dd
