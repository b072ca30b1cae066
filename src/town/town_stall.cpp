/*
 * Builds a market stall as a mesh: four posts, a counter facing +z, a sloping striped canopy,
 * crates of produce and spare boxes behind. The public fields drive everything; the key is made
 * from them, and both builders read them without changing them. The full build draws its variation
 * from a generator seeded by the seed field, so equal fields give an equal stall. The light build
 * uses no randomness and repeats the same clamps, post positions and stripe arithmetic, so the two
 * outlines must be edited together.
 */
#include "town/town_stall.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

using namespace mathf;

DD_REGISTER(TownStall) {
    t.field("width", &TownStall::width);
    t.field("depth", &TownStall::depth);
    t.field("canopyColor", &TownStall::canopyColor);
    t.field("stripeColor", &TownStall::stripeColor);
    t.field("woodColor", &TownStall::woodColor);
    t.field("seed", &TownStall::seed);
}

// Covers each field the builders read. A new field that alters the shape or colours belongs here
// too, or stalls that differ would get equal keys.
std::string TownStall::meshKey() const {
    MeshKey k("s");
    k << width << depth << canopyColor << stripeColor << woodColor << seed;
    return k.str();
}

void TownStall::buildMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    // Zero or negative sizes fall back to a 1.2 by 1 stall; x and z are half extents, so the stall
    // is centred on the origin.
    const float W = std::max(width, 1.2f), D = std::max(depth, 1.0f), x = W / 2, z = D / 2;
    ShapeRandom rnd(static_cast<std::uint32_t>(seed));
    static const Color produce[] = {{0.86f, 0.16f, 0.12f, 1}, {0.98f, 0.58f, 0.1f, 1}, {0.95f, 0.85f, 0.2f, 1},
                                    {0.35f, 0.65f, 0.2f, 1},  {0.55f, 0.2f, 0.45f, 1}, {0.75f, 0.55f, 0.35f, 1}};
    b.shadeHeight = 1.0f;
    b.groundShade = 0.75f;
    // Posts and counter.
    b.surface = Surface::Wood;
    b.color = shade(woodColor, 0.85f);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) b.box({sx * x - 0.05f, 0, sz * z - 0.05f}, {sx * x + 0.05f, 2.3f + (sz < 0 ? 0.25f : 0), sz * z + 0.05f}, F::Sides);
    b.color = woodColor;
    b.box({-x + 0.05f, 0, z - 0.8f}, {x - 0.05f, 0.9f, z - 0.05f}, F::Sides | F::Top);
    b.color = shade(woodColor, 1.1f);
    b.box({-x, 0.9f, z - 0.85f}, {x, 0.96f, z + 0.05f});
    // Canopy: stripes sloping down towards the customers.
    b.surface = Surface::Fabric;
    // The slope falls 0.25 over the depth plus 0.3 of overhang: a depth of 1 gives about 10.9
    // degrees. The back posts are 0.25 taller to follow it.
    const float a = std::atan2(0.25f, D + 0.3f) * Rad2Deg;
    // At least three stripes: width 2.4 gives 5, each (2.4 + 0.3) / 5 = 0.54 wide, while width 1.2
    // would give 2 and is raised to 3.
    const int n = std::max(3, static_cast<int>(W / 0.45f));
    // Stripes and valance are placed in this tilted frame; the pop must come before the crates,
    // which stand level.
    b.push({0, 2.42f, 0}, Quaternion::euler(a, 0, 0));
    for (int i = 0; i < n; ++i) {
        b.color = i % 2 ? stripeColor : canopyColor;
        const float x0 = -x - 0.15f + (W + 0.3f) * static_cast<float>(i) / static_cast<float>(n);
        const float x1 = -x - 0.15f + (W + 0.3f) * static_cast<float>(i + 1) / static_cast<float>(n);
        b.box({x0, -0.03f, -z - 0.15f}, {x1, 0.03f, z + 0.2f}, F::Top | F::Bottom | F::Front | F::Back);
        // Scalloped valance along the front.
        b.box({x0, -0.3f, z + 0.17f}, {x1, -0.03f, z + 0.2f}, F::Front | F::Back | F::Bottom);
    }
    b.pop();
    // Crates of produce on the counter.
    const int crates = std::max(1, static_cast<int>(W / 0.75f));
    for (int i = 0; i < crates; ++i) {
        // Centres each crate in its equal share of the counter: width 2.4 gives 3 crates, at
        // -0.67, 0 and 0.67.
        const float cx = -x + 0.2f + (W - 0.4f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(crates);
        b.surface = Surface::Wood;
        b.color = shade(woodColor, rnd.range(0.95f, 1.2f));
        b.box({cx - 0.3f, 0.96f, z - 0.7f}, {cx + 0.3f, 1.12f, z - 0.2f}, F::Sides);
        b.surface = Surface::Leaves;
        // The remainder keeps the index inside the six colours even if the draw came out as 1.
        // Adding or reordering draws in this loop changes how existing seeds look.
        const Color c = produce[static_cast<int>(rnd.next() * 6) % 6];
        for (int j = 0; j < 3; ++j) {
            b.color = shade(c, rnd.range(0.9f, 1.1f));
            // With j below 3, the step of 7 per crate gives each heap in the stall its own seed.
            b.blob({cx - 0.15f + 0.15f * static_cast<float>(j), 1.12f, z - 0.45f + rnd.range(-0.08f, 0.08f)},
                   {0.14f, 0.09f, 0.2f}, 2, 5, 0.2f, static_cast<std::uint32_t>(i * 7 + j + seed), false);
        }
    }
    // Spare boxes stacked at the back.
    b.surface = Surface::Wood;
    b.color = shade(woodColor, 0.9f);
    b.box({-x + 0.1f, 0, -z + 0.1f}, {-x + 0.7f, 0.45f, -z + 0.6f}, F::Sides | F::Top);
    b.box({-x + 0.15f, 0.45f, -z + 0.15f}, {-x + 0.65f, 0.85f, -z + 0.55f}, F::Sides | F::Top);
}

}  // namespace dd

namespace dd {

// From afar: posts, the counter with its produce as one band of colour, the striped canopy.
bool TownStall::buildLightMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    const float W = std::max(width, 1.2f), D = std::max(depth, 1.0f), x = W / 2, z = D / 2;
    b.shadeHeight = 1.0f;
    b.groundShade = 0.75f;
    b.surface = Surface::Wood;
    b.color = shade(woodColor, 0.85f);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.box({sx * x - 0.05f, 0, sz * z - 0.05f}, {sx * x + 0.05f, 2.3f + (sz < 0 ? 0.25f : 0), sz * z + 0.05f}, F::Front | F::Back);
    b.color = woodColor;
    // One box replaces the counter body and its top, keeping the top's outline and the 0.96
    // height.
    b.box({-x, 0, z - 0.85f}, {x, 0.96f, z + 0.05f}, F::Sides | F::Top);
    b.surface = Surface::Leaves;
    b.color = Color{0.8f, 0.45f, 0.2f, 1};
    // A single band stands in for the crates and heaps, in one fixed colour whatever the seed.
    b.box({-x + 0.2f, 0.96f, z - 0.7f}, {x - 0.2f, 1.18f, z - 0.2f}, F::Sides | F::Top);
    b.surface = Surface::Fabric;
    const float a = std::atan2(0.25f, D + 0.3f) * mathf::Rad2Deg;
    const int n = std::max(3, static_cast<int>(W / 0.45f));
    b.push({0, 2.42f, 0}, Quaternion::euler(a, 0, 0));
    for (int i = 0; i < n; ++i) {
        b.color = i % 2 ? stripeColor : canopyColor;
        const float x0 = -x - 0.15f + (W + 0.3f) * static_cast<float>(i) / static_cast<float>(n);
        const float x1 = -x - 0.15f + (W + 0.3f) * static_cast<float>(i + 1) / static_cast<float>(n);
        b.box({x0, -0.03f, -z - 0.15f}, {x1, 0.03f, z + 0.2f}, F::Top | F::Bottom);
        b.box({x0, -0.3f, z + 0.17f}, {x1, -0.03f, z + 0.2f}, F::Front);
    }
    b.pop();
    return true;
}

}  // namespace dd
