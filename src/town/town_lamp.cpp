/*
 * Builds a lamp post standing on y 0, either with an arm and head reaching towards +z or with a
 * lantern on top. Heights are measured down from H, which both builds hold at 1.5 or more so the
 * parts keep their order. The light build leaves out the foot and small fittings but keeps the
 * glowing parts at the same height, so the light does not jump when the shapes are exchanged.
 */
#include "town/town_lamp.h"

#include <algorithm>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(TownLamp) {
    t.field("kind", &TownLamp::kind);
    t.field("height", &TownLamp::height);
    t.field("poleColor", &TownLamp::poleColor);
    t.field("glowColor", &TownLamp::glowColor);
}

std::string TownLamp::meshKey() const {
    MeshKey k("l");
    k << static_cast<int>(kind) << height << poleColor << glowColor;
    return k.str();
}

void TownLamp::buildMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    const float H = std::max(height, 1.5f);
    b.surface = Surface::Metal;
    b.color = poleColor;
    b.cylinder(Vector3::zero(), 0.16f, 0.5f, 8, true);
    if (kind == LampKind::Street) {
        b.cylinder({0, 0.5f, 0}, 0.09f, H - 0.5f, 8, true, false, 0.065f);
        // Arm over the road and the head with its glowing underside.
        b.box({-0.04f, H - 0.12f, 0}, {0.04f, H - 0.04f, 1.35f}, F::AllFaces);
        b.box({-0.03f, H - 0.55f, 0.02f}, {0.03f, H - 0.12f, 0.08f}, F::Sides);
        // The head has no underside; the glowing quad closes it, leaving a 0.04 border.
        b.box({-0.22f, H - 0.2f, 1.1f}, {0.22f, H, 1.85f}, F::Sides | F::Top);
        b.surface = Surface::Glow;
        b.color = glowColor;
        b.quad({-0.18f, H - 0.2f, 1.14f}, {0.18f, H - 0.2f, 1.14f}, {0.18f, H - 0.2f, 1.81f}, {-0.18f, H - 0.2f, 1.81f},
               Vector3::down());
    } else {
        // The pole ends inside the plate that carries the lantern. With H at 4 it stops at 3.55,
        // the glass runs from 3.56 to 3.9 and the cap starts there, so the tip rises above H.
        b.cylinder({0, 0.5f, 0}, 0.07f, H - 0.95f, 8, false);
        b.boxAt({0, H - 0.47f, 0}, {0.3f, 0.06f, 0.3f});
        b.surface = Surface::Glow;
        b.color = glowColor;
        b.cylinder({0, H - 0.44f, 0}, 0.16f, 0.34f, 6, false, false, 0.2f);
        b.surface = Surface::Metal;
        b.color = poleColor;
        b.cone({0, H - 0.1f, 0}, 0.27f, 0.22f, 6, true);
        b.boxAt({0, H + 0.14f, 0}, {0.06f, 0.12f, 0.06f}, F::Sides | F::Top);
    }
}

}  // namespace dd

namespace dd {

// From afar: a four-sided pole, the arm and the head (or the lantern).
bool TownLamp::buildLightMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    const float H = std::max(height, 1.5f);
    b.surface = Surface::Metal;
    b.color = poleColor;
    if (kind == LampKind::Street) {
        b.cylinder(Vector3::zero(), 0.12f, H, 4, false, false, 0.065f);
        b.box({-0.04f, H - 0.12f, 0}, {0.04f, H - 0.04f, 1.35f}, F::Sides | F::Top);
        b.box({-0.22f, H - 0.2f, 1.1f}, {0.22f, H, 1.85f}, F::Sides | F::Top);
        b.surface = Surface::Glow;
        b.color = glowColor;
        b.quad({-0.18f, H - 0.2f, 1.14f}, {0.18f, H - 0.2f, 1.14f}, {0.18f, H - 0.2f, 1.81f}, {-0.18f, H - 0.2f, 1.81f},
               Vector3::down());
    } else {
        // Without the plate, the pole runs right up to the foot of the glass.
        b.cylinder(Vector3::zero(), 0.1f, H - 0.44f, 4, false);
        b.surface = Surface::Glow;
        b.color = glowColor;
        b.cylinder({0, H - 0.44f, 0}, 0.16f, 0.34f, 4, false, false, 0.2f);
        b.surface = Surface::Metal;
        b.color = poleColor;
        b.cone({0, H - 0.1f, 0}, 0.27f, 0.22f, 4, true);
    }
    return true;
}

}  // namespace dd
