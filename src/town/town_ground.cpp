/*
 * Builds a flat square of grass on y 0 as a grid of coloured quads, reaching the extent on each
 * side of the origin. One list of cuts serves both x and z, so narrow rows and columns cross in
 * the middle and widen outwards. Shades come from one seeded sequence drawn cell by cell, so
 * changing the cuts or loop order reshuffles them.
 */
#include "town/town_ground.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

using namespace mathf;

DD_REGISTER(TownGround) {
    t.field("extent", &TownGround::extent);
    t.field("cell", &TownGround::cell);
    t.field("color", &TownGround::color);
    t.field("farColor", &TownGround::farColor);
    t.field("seed", &TownGround::seed);
}

std::string TownGround::meshKey() const {
    MeshKey k("d");
    k << extent << cell << color << farColor << seed;
    return k.str();
}

void TownGround::buildMesh(MeshBuilder& b) const {
    const float E = std::max(extent, 1.0f), c = std::max(cell, 1.0f);
    ShapeRandom rnd(static_cast<std::uint32_t>(seed));
    b.surface = Surface::Grass;
    // Fine patches inside the middle third, coarse ones beyond.
    std::vector<float> cuts;
    // With E 90 and c 10 the cuts are -90, -50, -10, 0, 10, 20, 30, 70 and 90.
    for (float t = -E; t < E - 0.01f;) {
        cuts.push_back(t);
        t += std::fabs(t) < E / 3 ? c : c * 4;
    }
    cuts.push_back(E);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
            const float x0 = cuts[i], x1 = cuts[i + 1], z0 = cuts[j], z1 = cuts[j + 1];
            // The cell centre's larger axis distance as a fraction of E. The blend weight stays 0
            // up to 0.125 and reaches 1 at 0.75.
            const float d = std::max(std::fabs(x0 + x1), std::fabs(z0 + z1)) / (2 * E);
            b.color = shade(mix(color, farColor, clamp01(d * 1.6f - 0.2f)), rnd.range(0.93f, 1.06f));
            b.quad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, Vector3::up());
        }
}

}  // namespace dd
