// Pole: a part of the goal frame (post or bar) that tells the goal judge the ball touched
// it, with the area it stands for, plays the bar sound and stops the keeper's hands.
// Depends on core, physics, the goal judge, the keeper and the sound manager.
#pragma once
#include "football/football_types.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace dd {

class Pole : public Behaviour {
    DD_OBJECT(Pole, Behaviour)
public:
    Area _myPole = Area::None;

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace dd
