/*
 * Turns a kind, a length and a height into a straight run of fence, wall or hedge. The full build
 * divides the length into equal parts to place posts, pillars or leafy clumps; the light build
 * keeps just the continuous pieces. Both raise length and height to at least 0.2 and set the
 * ground shading before adding shapes. Walls and hedges take their depth from thickness(), so the
 * drawn run follows the same figure a collider can use. Sizes of the sheets, walls and copings
 * appear in both builds and have to be changed in step.
 */
#include "town/town_fence.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

using namespace mathf;

DD_REGISTER(TownFence) {
    t.field("kind", &TownFence::kind);
    t.field("length", &TownFence::length);
    t.field("height", &TownFence::height);
    t.field("color", &TownFence::color);
    t.field("capColor", &TownFence::capColor);
}

// Length and height are part of the key because they are built into the vertices and texture
// coordinates, not applied as a scale.
std::string TownFence::meshKey() const {
    MeshKey k("f");
    k << static_cast<int>(kind) << length << height << color << capColor;
    return k.str();
}

float TownFence::thickness() const {
    switch (kind) {
        case FenceKind::Picket: return 0.12f;
        case FenceKind::Railing: return 0.1f;
        case FenceKind::LowWall: return 0.45f;
        case FenceKind::Wall: return 0.35f;
        case FenceKind::Hedge: return 0.9f;
    }
    return 0.2f;
}

void TownFence::buildMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    // x0 is the left end and is negative, so -x0 is the right end throughout.
    const float L = std::max(length, 0.2f), H = std::max(height, 0.2f), x0 = -L / 2;
    // Everything except the underside, which rests on the ground.
    const unsigned faceless = F::Front | F::Back | F::Left | F::Right | F::Top;
    b.shadeHeight = std::min(H, 1.0f);
    b.groundShade = 0.72f;
    // Divides the run into n equal gaps and sets n + 1 posts, one at each end. The spacing is only
    // a target: 7 m at 2 m gives round(3.5) = 4 gaps of 1.75 m. At least one gap is kept, so a
    // very short run never divides by zero.
    auto posts = [&](float spacing, float w, float h, unsigned faces) {
        const int n = std::max(1, static_cast<int>(std::round(L / spacing)));
        for (int i = 0; i <= n; ++i) {
            const float x = x0 + L * static_cast<float>(i) / static_cast<float>(n);
            b.box({x - w / 2, 0, -w / 2}, {x + w / 2, h, w / 2}, faces);
        }
    };
    switch (kind) {
        case FenceKind::Picket:
        case FenceKind::Railing: {
            // Posts, and between them one cut-out sheet of boards (or bars) seen from both sides.
            const bool picket = kind == FenceKind::Picket;
            b.surface = picket ? Surface::Wood : Surface::Metal;
            b.color = picket ? shade(color, 0.95f) : color;
            posts(picket ? 2.0f : 2.5f, picket ? 0.1f : 0.08f, H + (picket ? 0.05f : 0.08f), faceless);
            b.surface = picket ? Surface::Pickets : Surface::Railings;
            b.color = picket ? color : capColor;
            // Post faces lie at 0.05, so boards at 0.06 pass just in front of them. Railings run
            // through the middle of their posts.
            const float z = picket ? 0.06f : 0.0f;
            const Vector3 p0{x0, 0, z}, p1{x0, H, z}, p2{-x0, H, z}, p3{-x0, 0, z};
            // Along the run the texture coordinate is in metres, so a longer fence repeats the
            // pattern instead of stretching it. Upwards it covers 0 to 1 whatever the height.
            const Vector2 t0{0, 0}, t1{0, 1}, t2{L, 1}, t3{L, 0};
            // The same corners are added twice with opposite facings, to show the sheet from both
            // sides.
            b.quadUV(p0, p1, p2, p3, t0, t1, t2, t3, Vector3::forward());
            b.quadUV(p0, p1, p2, p3, t0, t1, t2, t3, Vector3::back());
            break;
        }
        case FenceKind::LowWall:
        case FenceKind::Wall: {
            // Takes off the coping's overhang of 0.05 on each side, so the coping is as wide as
            // thickness(): a low wall has a 0.35 body under a 0.45 coping.
            const float t = thickness() - 0.1f;
            b.surface = kind == FenceKind::Wall ? Surface::Brick : Surface::Stone;
            b.color = color;
            // The body ends where the coping starts, so it needs neither top nor underside.
            b.box({x0, 0, -t / 2}, {-x0, H - 0.08f, t / 2}, F::Front | F::Back | F::Left | F::Right);
            b.surface = Surface::Stone;
            b.color = capColor;
            b.box({x0 - 0.04f, H - 0.08f, -t / 2 - 0.05f}, {-x0 + 0.04f, H, t / 2 + 0.05f}, F::AllFaces);
            // Pillars every few metres.
            const float spacing = kind == FenceKind::Wall ? 4.0f : 3.0f;
            b.surface = kind == FenceKind::Wall ? Surface::Brick : Surface::Stone;
            b.color = shade(color, 0.92f);
            const int n = std::max(1, static_cast<int>(std::round(L / spacing)));
            for (int i = 0; i <= n; ++i) {
                // Moves the end pillars in by half their width to finish flush with the wall. A 10
                // m high wall has three gaps, with pillars at -4.75, -1.67, 1.67 and 4.75.
                const float x = std::clamp(x0 + L * static_cast<float>(i) / static_cast<float>(n), x0 + 0.25f, -x0 - 0.25f);
                // Pillars stand 0.01 further out than the coping and 0.08 higher, so they break
                // through it visibly.
                b.box({x - 0.25f, 0, -t / 2 - 0.06f}, {x + 0.25f, H + 0.08f, t / 2 + 0.06f}, faceless);
            }
            break;
        }
        case FenceKind::Hedge: {
            const float t = thickness();
            b.shadeHeight = H;
            b.groundShade = 0.6f;
            b.surface = Surface::Leaves;
            b.color = color;
            // The box stops at 0.85 of the height and leaves the uneven top to the clumps added
            // below.
            b.box({x0, 0, -t / 2}, {-x0, H * 0.85f, t / 2}, F::Front | F::Back | F::Left | F::Right | F::Top);
            const int n = std::max(1, static_cast<int>(L / 1.1f));
            // Seeding from the length gives the same tints each time the same hedge is built.
            ShapeRandom rnd(static_cast<std::uint32_t>(L * 10));
            for (int i = 0; i < n; ++i) {
                const float x = x0 + (static_cast<float>(i) + 0.5f) * L / static_cast<float>(n);
                b.color = shade(color, rnd.range(0.94f, 1.08f));
                b.blob({x, H * 0.8f, 0}, {L / static_cast<float>(n) * 0.62f, H * 0.22f, t * 0.56f}, 2, 6, 0.1f,
                       static_cast<std::uint32_t>(i + 3), false);
            }
            break;
        }
    }
}

}  // namespace dd

namespace dd {

// From afar: the run without its posts and pillars, and a hedge as one trimmed box.
bool TownFence::buildLightMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    const float L = std::max(length, 0.2f), H = std::max(height, 0.2f), x0 = -L / 2;
    b.shadeHeight = std::min(H, 1.0f);
    b.groundShade = 0.72f;
    switch (kind) {
        case FenceKind::Picket:
        case FenceKind::Railing: {
            const bool picket = kind == FenceKind::Picket;
            b.surface = picket ? Surface::Pickets : Surface::Railings;
            b.color = picket ? color : capColor;
            const float z = picket ? 0.06f : 0.0f;
            const Vector3 p0{x0, 0, z}, p1{x0, H, z}, p2{-x0, H, z}, p3{-x0, 0, z};
            const Vector2 t0{0, 0}, t1{0, 1}, t2{L, 1}, t3{L, 0};
            b.quadUV(p0, p1, p2, p3, t0, t1, t2, t3, Vector3::forward());
            b.quadUV(p0, p1, p2, p3, t0, t1, t2, t3, Vector3::back());
            return true;
        }
        case FenceKind::LowWall:
        case FenceKind::Wall: {
            const float t = thickness() - 0.1f;
            b.surface = kind == FenceKind::Wall ? Surface::Brick : Surface::Stone;
            b.color = color;
            b.box({x0, 0, -t / 2}, {-x0, H - 0.08f, t / 2}, F::Front | F::Back | F::Left | F::Right);
            b.surface = Surface::Stone;
            b.color = capColor;
            b.box({x0 - 0.04f, H - 0.08f, -t / 2 - 0.05f}, {-x0 + 0.04f, H, t / 2 + 0.05f}, F::Sides | F::Top);
            return true;
        }
        case FenceKind::Hedge: {
            const float t = thickness();
            b.shadeHeight = H;
            b.groundShade = 0.6f;
            b.surface = Surface::Leaves;
            b.color = color;
            // One box, taller than the full build's, stands in for both the box and its clumps.
            b.box({x0, 0, -t / 2}, {-x0, H * 0.95f, t / 2}, F::Sides | F::Top);
            return true;
        }
    }
    // Reached only for a kind outside the named ones, with no shape added.
    return false;
}

}  // namespace dd
