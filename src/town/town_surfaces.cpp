#include "town/town_surfaces.h"

#include <array>
#include <string>

namespace dd {

const char* surfaceName(Surface s) {
    static const char* names[] = {"Town/Plaster", "Town/Brick",  "Town/RoofTiles", "Town/Trim",   "Town/Glass",
                                  "Town/Wood",    "Town/Metal",  "Town/Bark",      "Town/Leaves", "Town/Asphalt",
                                  "Town/Paving",  "Town/Kerb",   "Town/Grass",     "Town/Water",  "Town/Marking",
                                  "Town/Fabric",  "Town/Glow",   "Town/Stone",     "Town/Soil",   "Town/MapFlat"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < static_cast<int>(Surface::Count) ? names[i] : "Town/Plaster";
}

Ref<Material> townMaterial(Surface s) {
    static std::array<Ref<Material>, static_cast<std::size_t>(Surface::Count)> made;
    const auto i = static_cast<std::size_t>(s);
    if (i >= made.size()) return townMaterial(Surface::Plaster);
    if (made[i]) return made[i];
    // Lamps glow and the map is drawn flat from above: neither takes the sun.
    const bool unlit = s == Surface::Glow || s == Surface::MapFlat;
    Ref<Material> m = Material::create(surfaceName(s), unlit ? "Unlit/Color" : "Diffuse");
    m->setColor(Color::white());
    made[i] = m;
    return m;
}

}  // namespace dd
