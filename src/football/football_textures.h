// The football scenes' own generated textures: the goal net's mesh, the ball's panels and
// the goal icon's centres ("Football/Net", "Football/Ball", "Football/GoalNormal",
// "Football/GoalCritical"), added to the texture library on first use; and the national
// kits ("Uniform/UniformFootball_<Country>", wrapped round the body of Figures) and shirt
// numbers ("Numbers/number1".."Numbers/number99", white with a dark edge on a clear
// ground), made by generators registered with the texture library. Depends on render.
#pragma once
#include <vector>

#include "football/football_types.h"

namespace dd {

/// The countries that have a kit, in the order of the country list (None has none).
const std::vector<Country>& kitCountries();

/// Adds the football textures to the library once; later calls do nothing.
void ensureFootballTextures();

}  // namespace dd
