/*
 * Builds trees out of cylinders, cones and rough blobs at three levels of detail. buildTree()
 * makes the full tree and buildLightTree() a coarse one with the same general proportions, while
 * farCard() has the full tree drawn into two pictures and hands out stretched copies of them.
 * Random choices depend on kind and variant but not on size, so trees of one look keep the same
 * arrangement at different sizes; the shared pictures rely on this.
 */
#include "town/town_tree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/type_builder.h"

namespace dd {

using namespace mathf;

DD_REGISTER(TownTree) {
    t.field("kind", &TownTree::kind);
    t.field("height", &TownTree::height);
    t.field("canopy", &TownTree::canopy);
    t.field("trunkColor", &TownTree::trunkColor);
    t.field("leafColor", &TownTree::leafColor);
    t.field("variant", &TownTree::variant);
}

// Takes in the same six values as shape(). A new field that alters the geometry belongs in both.
std::string TownTree::meshKey() const {
    MeshKey k("t");
    k << static_cast<int>(kind) << height << canopy << trunkColor << leafColor << variant;
    return k.str();
}

TreeShape TownTree::shape() const { return {kind, height, canopy, trunkColor, leafColor, variant}; }

void TownTree::buildMesh(MeshBuilder& b) const { buildTree(b, shape()); }

void buildTree(MeshBuilder& b, const TreeShape& t) {
    const TreeKind kind = t.kind;
    const float height = t.height, canopy = t.canopy;
    const Color trunkColor = t.trunkColor, leafColor = t.leafColor;
    const int variant = t.variant;
    // Lower limits keep a zero or negative size from collapsing the shape. farCard() repeats the
    // same two numbers.
    const float H = std::max(height, 0.5f), R = std::max(canopy, 0.3f);
    // Drawn from in a fixed order, so an additional draw reshapes the parts that come after it.
    // The blobs get separate seeds of their own.
    ShapeRandom rnd(static_cast<std::uint32_t>(variant * 7919 + static_cast<int>(kind) * 104729 + 17));
    // Leaves darken from the crown down to the trunk: a cheap stand-in for self-shade.
    b.shadeHeight = H;
    b.groundShade = 0.55f;
    auto trunk = [&](float top, float r) {
        b.surface = Surface::Bark;
        b.color = trunkColor;
        b.cylinder(Vector3::zero(), r, top, 6, false, false, r * 0.65f);
    };
    // Draws nothing itself: it sets surface and colour for the pieces that follow, so it has to
    // come before them.
    auto leaves = [&](float k) {
        b.surface = Surface::Leaves;
        b.color = shade(leafColor, k);
    };
    switch (kind) {
        case TreeKind::Broadleaf: {
            // The trunk ends inside the crown. At height 7.5 and canopy 2.6 it reaches 4.65, while
            // the main blob spans roughly 3.2 to 7.4.
            trunk(H * 0.62f, std::max(0.12f, R * 0.08f));
            // A branch fork under the crown.
            b.color = trunkColor;
            const float lean = rnd.range(0, 360);
            // Tilts the branch by 28 degrees and turns it to a random heading. The pop below must
            // come before the crown, or the crown would tilt too.
            b.push({0, H * 0.42f, 0}, Quaternion::euler(0, lean, 28));
            b.cylinder(Vector3::zero(), R * 0.05f, H * 0.28f, 5, false, false, R * 0.03f);
            b.pop();
            const float cy = H - R * 0.85f;
            leaves(1.0f);
            b.blob({0, cy, 0}, {R, R * 0.8f, R}, 4, 7, 0.14f, static_cast<std::uint32_t>(variant * 3 + 1));
            const int extra = 3;
            for (int i = 0; i < extra; ++i) {
                // A third of a turn apart plus up to a fifth of a turn of jitter, so neighbours
                // are between 48 and 192 degrees apart and do not coincide.
                const float a = (static_cast<float>(i) / extra + rnd.range(0, 0.2f)) * 2 * PI;
                const float d = R * rnd.range(0.45f, 0.65f);
                const float r = R * rnd.range(0.5f, 0.65f);
                leaves(rnd.range(0.92f, 1.1f));
                b.blob({std::cos(a) * d, cy + rnd.range(-0.25f, 0.35f) * R, std::sin(a) * d}, {r, r * 0.85f, r}, 3, 6, 0.15f,
                       static_cast<std::uint32_t>(variant * 11 + i + 5));
            }
            // A smaller, lighter blob tops the crown. Before its roughness it reaches cy + R,
            // which is 0.15 R above the nominal height.
            leaves(1.12f);
            b.blob({rnd.range(-0.2f, 0.2f) * R, cy + R * 0.55f, rnd.range(-0.2f, 0.2f) * R}, {R * 0.55f, R * 0.45f, R * 0.55f},
                   3, 6, 0.12f, static_cast<std::uint32_t>(variant * 13 + 9));
            break;
        }
        case TreeKind::Conifer: {
            trunk(H * 0.3f, std::max(0.1f, R * 0.09f));
            const int tiers = 3;
            for (int i = 0; i < tiers; ++i) {
                const float f = static_cast<float>(i) / tiers;
                // Tiers start at 0.18, 0.42 and 0.66 of the height and end at 0.68, 0.85 and 1.02,
                // so each begins below the tip of the one before and no gap opens between them.
                const float base = H * (0.18f + 0.24f * static_cast<float>(i));
                const float r = R * (1.0f - 0.28f * static_cast<float>(i)) * rnd.range(0.92f, 1.05f);
                leaves(0.9f + 0.12f * f);
                // Every tier gets its own turn, which keeps the facets of the three cones from
                // lining up.
                b.push({0, 0, 0}, rnd.range(0, 60));
                b.cone({0, base, 0}, r, H * (0.5f - 0.07f * static_cast<float>(i)), 8, true);
                b.pop();
            }
            break;
        }
        case TreeKind::Poplar: {
            trunk(H * 0.35f, std::max(0.1f, R * 0.12f));
            leaves(1.0f);
            // Spans 0.16 to 1.0 of the height, so the trunk's end at 0.35 is hidden inside.
            b.blob({0, H * 0.58f, 0}, {R, H * 0.42f, R}, 5, 7, 0.1f, static_cast<std::uint32_t>(variant * 5 + 3));
            leaves(1.1f);
            // A lighter mass set off to one side breaks the symmetry; it stays within the main
            // blob's radius, at 0.2 R + 0.7 R.
            b.blob({R * 0.2f, H * 0.75f, 0}, {R * 0.7f, H * 0.22f, R * 0.7f}, 3, 6, 0.12f, static_cast<std::uint32_t>(variant + 2));
            break;
        }
        case TreeKind::Bush: {
            b.shadeHeight = H * 1.2f;
            const int n = 3;
            for (int i = 0; i < n; ++i) {
                const float a = (static_cast<float>(i) / n + rnd.range(0, 0.15f)) * 2 * PI;
                // The first dome stands in the centre at full height; the other two lean out
                // around it at 0.78 of the height.
                const float d = i == 0 ? 0 : R * 0.45f;
                const float r = R * (i == 0 ? 0.8f : rnd.range(0.55f, 0.7f));
                leaves(rnd.range(0.92f, 1.08f));
                // Domes rising from the ground; their lower halves would only be buried.
                b.blob({std::cos(a) * d, -0.05f, std::sin(a) * d}, {r, H * (i == 0 ? 1.0f : 0.78f), r}, 4, 7, 0.16f,
                       static_cast<std::uint32_t>(variant * 17 + i + 1), false);
            }
            break;
        }
    }
}

}  // namespace dd

namespace dd {

// Leaves the builder untouched and reports that no light mesh was made. The coarse geometry is in
// buildLightTree(), a free function that works from a TreeShape alone.
bool TownTree::buildLightMesh(MeshBuilder&) const { return false; }

// From afar: the trunk and the main mass of the crown (or of the bush), fewer facets.
void buildLightTree(MeshBuilder& b, const TreeShape& t) {
    const TreeKind kind = t.kind;
    const float height = t.height, canopy = t.canopy;
    const Color trunkColor = t.trunkColor, leafColor = t.leafColor;
    const int variant = t.variant;
    const float H = std::max(height, 0.5f), R = std::max(canopy, 0.3f);
    b.shadeHeight = H;
    b.groundShade = 0.55f;
    auto leaves = [&](float k) {
        b.surface = Surface::Leaves;
        b.color = shade(leafColor, k);
    };
    if (kind != TreeKind::Bush) {
        // The same trunk heights as in buildTree(), so the trunk does not change length between
        // the two.
        const float top = kind == TreeKind::Broadleaf ? H * 0.62f : (kind == TreeKind::Conifer ? H * 0.3f : H * 0.35f);
        const float r = std::max(kind == TreeKind::Conifer ? 0.1f : 0.12f, R * (kind == TreeKind::Poplar ? 0.12f : 0.08f));
        b.surface = Surface::Bark;
        b.color = trunkColor;
        b.cylinder(Vector3::zero(), r, top, 4, false, false, r * 0.65f);
    }
    const std::uint32_t seed = static_cast<std::uint32_t>(variant * 3 + 1);
    switch (kind) {
        case TreeKind::Broadleaf: {
            // The near crown's blobs reach about 1.4 radii out and half a radius higher.
            const float cy = H - R * 0.85f;
            leaves(1.03f);
            // One blob stands for the five of the near crown, hence wider and set slightly higher
            // than the near main blob.
            b.blob({0, cy + R * 0.12f, 0}, {R * 1.3f, R * 0.98f, R * 1.3f}, 3, 6, 0.12f, seed);
            break;
        }
        case TreeKind::Conifer:
            for (int i = 0; i < 2; ++i) {
                // Two cones replace three: 0.18 to 0.68 and 0.54 to 0.94 of the height, still
                // overlapping.
                const float base = H * (0.18f + 0.36f * static_cast<float>(i));
                leaves(0.92f + 0.12f * static_cast<float>(i));
                b.cone({0, base, 0}, R * (1.0f - 0.35f * static_cast<float>(i)), H * (0.5f - 0.1f * static_cast<float>(i)), 6, true);
            }
            break;
        case TreeKind::Poplar:
            leaves(1.04f);
            b.blob({0, H * 0.6f, 0}, {R, H * 0.42f, R}, 3, 6, 0.1f, seed);
            break;
        case TreeKind::Bush:
            b.shadeHeight = H * 1.2f;
            leaves(1.0f);
            // 1.15 R is as far as the near bush's outer domes reach: 0.45 R out plus a radius of
            // up to 0.7 R.
            b.blob({0, -0.05f, 0}, {R * 1.15f, H, R * 1.15f}, 4, 6, 0.14f, seed, false);
            break;
    }
}

}  // namespace dd

namespace dd {

// Trees of a look (kind, variant, colours) share one pair of pictures, drawn from a tree of
// the kind's usual size; a card is stretched to its own tree's height and crown.
bool TownTree::farCard(TownCard& card) const {
    struct Look {
        TownCard card;
        float height, canopy;
    };
    static auto* looks = new std::map<std::string, Look>();  // lives for the whole run, like the atlas's pages
    static auto* atlas = new ImpostorAtlas("Town/TreeCards/");
    MeshKey k("card");
    // Height and canopy are left out on purpose of sharing: trees differing in size alone find the
    // same entry.
    k << static_cast<int>(kind) << trunkColor << leafColor << variant;
    auto it = looks->find(k.str());
    if (it == looks->end()) {
        static const float sizes[4][2] = {{7.5f, 2.6f}, {10.5f, 3.3f}, {7.5f, 2.5f}, {1.4f, 1.4f}};
        // Rows are picked by the kind's number, and the clamp keeps an unexpected one inside the
        // table.
        const auto* sz = sizes[std::clamp(static_cast<int>(kind), 0, 3)];
        TreeShape ref = shape();
        ref.height = sz[0];
        ref.canopy = sz[1];
        MeshBuilder b = townBuilder();
        buildTree(b, ref);
        // Painted as the near tree is: its vertex colours on its textures.
        std::vector<ImpostorPaint> paints;
        // One paint for each surface the builder used, in the order townSurfaces() lists them.
        for (Surface s : townSurfaces(b)) {
            const Ref<Material> mat = townMaterial(s);
            paints.push_back({mat->color(), mat->mainTexture(), mat->mainTextureScale});
        }
        Ref<Mesh> m = b.build("tree card");
        Look look;
        // Two views a quarter turn apart. The mesh is needed until both are taken and is destroyed
        // afterwards.
        look.card.front = atlas->add(*m, paints, 0);
        look.card.side = atlas->add(*m, paints, 90);
        look.height = ref.height;
        look.canopy = ref.canopy;
        Mesh::destroyAsset(m);
        // The entry is stored even if a page is missing, so later trees of this look get the same
        // false result without another attempt.
        it = looks->emplace(k.str(), look).first;
    }
    card = it->second.card;
    // Tree size over pictured size, width first. A tree 9 high with canopy 2.6, pictured at 7.5
    // and 2.6, gets {1, 1.2}. The scale is set on the caller's copy, so the stored card stays
    // neutral for the next tree.
    card.scale = {std::max(canopy, 0.3f) / it->second.canopy, std::max(height, 0.5f) / it->second.height};
    return card.front.page && card.side.page;
}

}  // namespace dd
