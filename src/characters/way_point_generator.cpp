/*
 * Exposes the patrol route's fields to scene data; routeType appears there as "type".
 */
#include "characters/way_point_generator.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(WayPointGenerator) {
    t.field("type", &WayPointGenerator::routeType);
    t.field("waypoints", &WayPointGenerator::waypoints);
    t.field("target", &WayPointGenerator::target);
}

}  // namespace dd
