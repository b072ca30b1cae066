/*
 * Lays a flat plane of grass patches, tinted one by one, around an optional square opening. A
 * single list of cuts serves both x and z. Each patch takes its tint first and is then split along
 * the opening's edges, so changing the opening leaves the other patches' colours alone.
 */
#include "town/town_ground.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/type_builder.h"

namespace dd {

using namespace mathf;

DD_REGISTER(TownGround) {
    t.field("extent", &TownGround::extent);
    t.field("cell", &TownGround::cell);
    t.field("color", &TownGround::color);
    t.field("farColor", &TownGround::farColor);
    t.field("seed", &TownGround::seed);
    t.field("hole", &TownGround::hole);
}

std::string TownGround::meshKey() const {
    MeshKey k("d");
    k << extent << cell << color << farColor << seed << hole;
    return k.str();
}

void TownGround::buildMesh(MeshBuilder& b) const {
    const float E = std::max(extent, 1.0f), c = std::max(cell, 1.0f);
    ShapeRandom rnd(static_cast<std::uint32_t>(seed));
    b.surface = Surface::Grass;
    // Fine patches inside the middle third, coarse ones beyond.
    std::vector<float> cuts;
    // With extent 600 and cell 16, steps are 64 wide until a cut falls within 200 of the centre,
    // then 16. The small margin avoids a sliver before the final cut at E.
    for (float t = -E; t < E - 0.01f;) {
        cuts.push_back(t);
        t += std::fabs(t) < E / 3 ? c : c * 4;
    }
    cuts.push_back(E);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
            const float x0 = cuts[i], x1 = cuts[i + 1], z0 = cuts[j], z1 = cuts[j + 1];
            // d is the patch centre's distance as a share of E, along the larger axis. The mix
            // stays at color up to 0.125 and reaches farColor at 0.75.
            const float d = std::max(std::fabs(x0 + x1), std::fabs(z0 + z1)) / (2 * E);
            b.color = shade(mix(color, farColor, clamp01(d * 1.6f - 0.2f)), rnd.range(0.93f, 1.06f));
            // Nothing under the town itself: its streets and blocks cover it.
            const float h = std::max(hole, 0.0f);
            std::vector<float> xs{x0}, zs{z0};
            for (float c : {-h, h}) {
                if (c > x0 && c < x1) xs.push_back(c);
                if (c > z0 && c < z1) zs.push_back(c);
            }
            xs.push_back(x1);
            zs.push_back(z1);
            for (std::size_t a = 0; a + 1 < xs.size(); ++a)
                for (std::size_t c = 0; c + 1 < zs.size(); ++c) {
                    const float px0 = xs[a], px1 = xs[a + 1], pz0 = zs[c], pz1 = zs[c + 1];
                    // After the split no piece straddles an edge, so this test drops exactly the
                    // opening.
                    if (h > 0 && px0 >= -h && px1 <= h && pz0 >= -h && pz1 <= h) continue;
                    b.quad({px0, 0, pz0}, {px0, 0, pz1}, {px1, 0, pz1}, {px1, 0, pz0}, Vector3::up());
                }
        }
}

}  // namespace dd
