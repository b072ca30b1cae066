// FootballAmbience: the sounds of the stadium that no shot rule plays. The crowd murmurs
// under the whole match, the referee whistles as each turn is set up, and the ball is heard
// hitting the net or a wall player. The demo scenes, whose tuning panel already plays the
// ball's contacts, switch `ballContacts` off. Depends on core, the shot and the sound manager.
#pragma once
#include "platform/core/events.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace dd {

class FootballAmbience : public Behaviour {
    DD_OBJECT(FootballAmbience, Behaviour)
public:
    bool crowd = true;
    bool whistle = true;
    bool ballContacts = true;

    void Start() override;
    void OnDestroy() override;
    void OnNewTurn();
    void OnBallContact(const Collision& collision);

private:
    Connection turn_, contact_;
};

}  // namespace dd
