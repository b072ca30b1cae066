// DemoShootAI: sets up the AI-shooter test scene — the computer shoots at the computer
// keeper shootAfter seconds after every new turn, and a turn prepared before that shot
// cancels it. Depends on core, the delayed tasks, the AI shooter, the keeper flight and the
// view switch.
#pragma once
#include "platform/core/coroutine.h"
#include "platform/core/events.h"
#include "platform/core/game_object.h"

namespace dd {

class DemoShootAI : public Behaviour {
    DD_OBJECT(DemoShootAI, Behaviour)
public:
    bool forceShootByAI = true;
    float shootAfter = 1.5f;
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
