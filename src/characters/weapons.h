// Weapons: marks a weapon model's hit point and reach for weapon attacks (the attack state
// hook centres its hit sphere there). WeaponState is a plain record of the demo scripts: a
// weapon's name and its model objects. Depends on core.
#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class Weapons : public Behaviour {
    DD_OBJECT(Weapons, Behaviour)
public:
    std::string weaponName = "Sword";
    Ref<Transform> weoponOriginPoint;
    float weoponHitRadius = 1;
};

struct WeaponState {
    DD_STRUCT(WeaponState)
    std::string name;
    List<Ref<GameObject>> weapons;
};

}  // namespace dd
