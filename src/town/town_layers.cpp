/*
 * Gives the four layers their names as a side effect of initialising a constant, so no call is
 * needed.
 */
#include "town/town_layers.h"

#include "platform/physics/physics.h"

namespace dd::town {
namespace {

const bool named = [] {
    LayerMask::setLayerName(kObstaclesLayer, "Obstacles");
    LayerMask::setLayerName(kPlayerLayer, "Player");
    LayerMask::setLayerName(kEnemyLayer, "Enemy");
    LayerMask::setLayerName(kMapLayer, "Map");
    return true;
}();

}  // namespace
}  // namespace dd::town
