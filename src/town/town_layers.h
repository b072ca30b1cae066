// The physics and drawing layers the open world agrees on: static scenery that blocks sight,
// the player, the guards, and the flat map the map cameras draw. Named at start-up so scene
// data, masks and the scenario runner can use the names. Depends on physics (LayerMask).
#pragma once

namespace dd::town {

/// Buildings, walls, fences, trees, cars, crates: what guards cannot see through.
inline constexpr int kObstaclesLayer = 8;
/// The player's character (hiding moves it off this layer and back).
inline constexpr int kPlayerLayer = 9;
/// Guards.
inline constexpr int kEnemyLayer = 10;
/// The flat town map and the map icons, drawn only by the map cameras.
inline constexpr int kMapLayer = 11;

}  // namespace dd::town
