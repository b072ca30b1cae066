// WayPointGenerator: an NPC's patrol route, a list of waypoint transforms walked in order.
// Placed as a child of the NPC in scene data; the NPC detaches it at start so the route
// stays put while it walks. Depends on core.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

class WayPointGenerator : public Behaviour {
    DD_OBJECT(WayPointGenerator, Behaviour)
public:
    enum class Type { FollowWaypoints = 0, ChaseThisObject = 1 };
    // Registered as "type" (type() is every object's reflected type).
    Type routeType = Type::FollowWaypoints;
    List<Ref<Transform>> waypoints;
    Ref<Transform> target;
};

DD_ENUM(WayPointGenerator::Type, {"FollowWaypoints", 0}, {"ChaseThisObject", 1})

}  // namespace dd
