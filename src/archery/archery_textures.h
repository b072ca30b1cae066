// The archery scene's own generated textures, added to the texture library on first use:
// the health bar's portraits ("Archery/Portrait0".."Archery/Portrait3", one per character),
// the interface icons ("Archery/FruitIcon", "Archery/ArrowIcon", "Archery/Crosshair",
// "Archery/Radar", "Archery/Dot", "Archery/Coin", "Archery/Pause") and the soft juice drop
// of the fruit bursts ("Archery/Drop"). Depends on render.
#pragma once
#include <string>

namespace dd {

/// Adds the archery textures to the library once; later calls do nothing.
void ensureArcheryTextures();

/// The portrait texture name of a character index.
std::string archeryPortrait(int character);

}  // namespace dd
