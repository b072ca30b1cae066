// The football scenes' own generated textures: the goal net's mesh, the ball's panels and
// the goal icon's centres ("Football/Net", "Football/Ball", "Football/GoalNormal",
// "Football/GoalCritical"), added to the texture library on first use. Depends on render.
#pragma once

namespace dd {

/// Adds the football textures to the library once; later calls do nothing.
void ensureFootballTextures();

}  // namespace dd
