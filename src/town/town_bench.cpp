/*
 * Builds a bench from plain boxes, in a full shape and in a lighter one for a distance. Both
 * builders clamp the length alike and share their main measures, so the outline hardly shifts
 * between looks. Surface and colour are set on the builder before the boxes they apply to, metal
 * ends first and then the wood.
 */
#include "town/town_bench.h"

#include <algorithm>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(TownBench) {
    t.field("length", &TownBench::length);
    t.field("woodColor", &TownBench::woodColor);
    t.field("metalColor", &TownBench::metalColor);
}

std::string TownBench::meshKey() const {
    MeshKey k("n");
    k << length << woodColor << metalColor;
    return k.str();
}

void TownBench::buildMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    // Below 0.6 m the bench stops shrinking; the ends then stand at x = -0.15 and 0.15, still
    // clear of each other.
    const float L = std::max(length, 0.6f), x = L / 2;
    b.surface = Surface::Metal;
    b.color = metalColor;
    for (float s : {-1.0f, 1.0f}) {
        // Cast ends: front leg rising into the armrest, back leg into the backrest.
        const float ex = s * (x - 0.15f);
        b.box({ex - 0.04f, 0, 0.16f}, {ex + 0.04f, 0.64f, 0.24f}, F::Sides);
        b.box({ex - 0.04f, 0, -0.26f}, {ex + 0.04f, 0.88f, -0.18f}, F::Sides | F::Top);
        b.box({ex - 0.04f, 0.4f, -0.26f}, {ex + 0.04f, 0.46f, 0.24f}, F::Sides | F::Top | F::Bottom);
        b.box({ex - 0.05f, 0.62f, -0.2f}, {ex + 0.05f, 0.67f, 0.3f}, F::AllFaces);
    }
    b.surface = Surface::Wood;
    for (int i = 0; i < 4; ++i) {
        b.color = shade(woodColor, 0.95f + 0.03f * static_cast<float>(i % 2));
        // Centres step back 0.12 from 0.22 and each slat is 0.1 deep, which leaves 2 cm gaps.
        const float z = 0.22f - 0.12f * static_cast<float>(i);
        b.box({-x, 0.46f, z - 0.05f}, {x, 0.5f, z + 0.05f});
    }
    for (int i = 0; i < 3; ++i) {
        b.color = shade(woodColor, 0.97f);
        const float y = 0.58f + 0.11f * static_cast<float>(i);
        b.box({-x, y, -0.25f}, {x, y + 0.08f, -0.21f});
    }
}

}  // namespace dd

namespace dd {

// From afar: a seat, a back and two ends.
bool TownBench::buildLightMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    const float L = std::max(length, 0.6f), x = L / 2;
    b.surface = Surface::Metal;
    b.color = metalColor;
    for (float s : {-1.0f, 1.0f}) {
        const float ex = s * (x - 0.15f);
        b.box({ex - 0.04f, 0, -0.26f}, {ex + 0.04f, 0.64f, 0.24f}, F::Left | F::Right);
    }
    b.surface = Surface::Wood;
    b.color = woodColor;
    b.box({-x, 0.46f, -0.2f}, {x, 0.5f, 0.27f}, F::Sides | F::Top);
    // One box covers the three back slats, from 0.58 up to 0.58 + 0.22 + 0.08 = 0.88.
    b.box({-x, 0.58f, -0.25f}, {x, 0.88f, -0.21f}, F::Front | F::Back | F::Top);
    return true;
}

}  // namespace dd
