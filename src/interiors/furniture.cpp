/*
 * Builds the mesh of one piece of furniture out of boxes, with a few cylinders, discs and a blob,
 * in metres around a centre on the floor. measures() settles the dimensions first, and both
 * meshKey() and buildMesh() start from its result, so the key describes the same inputs the
 * geometry is made from. buildMesh() then picks a recipe by kind and adds parts through the
 * helpers part(), legs() and goods(). Surface and colour are state on the builder: what one call
 * sets stays in force for the shapes after it. Variation comes from the seed, so equal inputs give
 * an equal shape.
 */
#include "interiors/furniture.h"

#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Furniture) {
    t.field("kind", &Furniture::kind);
    t.field("size", &Furniture::size);
    t.field("color", &Furniture::color);
    t.field("accentColor", &Furniture::accentColor);
    t.field("seed", &Furniture::seed);
}

namespace {

using F = MeshBuilder::Face;
const Color kMetal{0.72f, 0.74f, 0.77f, 1};
const Color kDark{0.16f, 0.17f, 0.19f, 1};
const Color kWhite{0.95f, 0.95f, 0.93f, 1};
// The default for part(), since the underside of a box resting on the floor or on another part is
// hidden. Parts that hang free pass F::AllFaces instead.
constexpr unsigned kNoBottom = F::AllFaces & ~F::Bottom;

// mn and mx are the lowest and highest corners, not centre and size, so each component of mn must
// stay below that of mx. The surface and colour remain set on the builder afterwards, and a direct
// b.box() that follows takes them over unless it sets its own.
void part(MeshBuilder& b, Surface s, Color c, Vector3 mn, Vector3 mx, unsigned faces = kNoBottom) {
    b.surface = s;
    b.color = c;
    b.box(mn, mx, faces);
}
// Four legs under a top of w × d, inset by `in`, legs of `t` square.
void legs(MeshBuilder& b, Surface s, Color c, float w, float d, float h, float t, float in) {
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // `in` is measured from the edge to the leg's middle, so it must be at least t / 2 to
            // keep the leg under the top. A table 1.6 wide with `in` 0.08 and t 0.06 has its right
            // legs from x 0.69 to 0.75, 0.05 short of the edge.
            const float x = sx * (w / 2 - in), z = sz * (d / 2 - in);
            part(b, s, c, {x - t / 2, 0, z - t / 2}, {x + t / 2, h, z + t / 2}, F::Sides);
        }
}
// Goods on a shelf: a row of boxes and tins in a spread of colours.
void goods(MeshBuilder& b, float w, float y, float z0, float z1, ShapeRandom& r) {
    // Goods line up with their fronts at z1 and differ in how far they reach back towards z0. The
    // caller's random stream is advanced, so successive shelves get different goods, and a change
    // in the number or order of draws alters all that comes later for the same seed.
    static const Color palette[] = {{0.86f, 0.25f, 0.2f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.25f, 0.55f, 0.85f, 1},
                                    {0.35f, 0.7f, 0.35f, 1}, {0.95f, 0.95f, 0.9f, 1}, {0.85f, 0.45f, 0.2f, 1},
                                    {0.6f, 0.3f, 0.6f, 1}};
    float x = -w / 2 + 0.04f;
    while (x < w / 2 - 0.12f) {
        const float gw = r.range(0.08f, 0.22f), gh = r.range(0.12f, 0.3f), gd = (z1 - z0) * r.range(0.6f, 0.9f);
        // The width is drawn before it is known to fit, so the row ends at the first piece that
        // would come within 0.03 of the end, even if a narrower one had fitted.
        if (x + gw > w / 2 - 0.03f) break;
        b.surface = Surface::Paint;
        // The cast cuts 0 to 6.99 down to an index from 0 to 6, one for each of the seven colours.
        // A longer or shorter palette needs another upper bound.
        b.color = palette[static_cast<int>(r.range(0, 6.99f))];
        b.box({x, y, z1 - gd}, {x + gw, y + gh, z1}, kNoBottom);
        x += gw + r.range(0.01f, 0.04f);
    }
}

}  // namespace

// Width, height, depth per kind. What the height stands for depends on the recipe: the top of the
// duvet for a bed, of the back rest for a chair, of the board without its frame for a blackboard.
Vector3 Furniture::usualSize(FurnitureKind k) {
    switch (k) {
        case FurnitureKind::Bed: return {1.0f, 0.55f, 2.05f};
        case FurnitureKind::DoubleBed: return {1.6f, 0.55f, 2.1f};
        case FurnitureKind::Bedside: return {0.45f, 0.5f, 0.4f};
        case FurnitureKind::Wardrobe: return {1.2f, 2.0f, 0.6f};
        case FurnitureKind::Dresser: return {1.1f, 0.85f, 0.5f};
        case FurnitureKind::Table: return {1.6f, 0.75f, 0.9f};
        case FurnitureKind::Chair: return {0.45f, 0.9f, 0.45f};
        case FurnitureKind::Sofa: return {2.0f, 0.85f, 0.9f};
        case FurnitureKind::Armchair: return {0.9f, 0.85f, 0.85f};
        case FurnitureKind::Rug: return {2.0f, 0.02f, 1.4f};
        case FurnitureKind::Bookcase: return {1.0f, 1.9f, 0.35f};
        case FurnitureKind::Lamp: return {0.4f, 1.6f, 0.4f};
        case FurnitureKind::Plant: return {0.5f, 1.1f, 0.5f};
        case FurnitureKind::Tv: return {1.2f, 1.1f, 0.45f};
        case FurnitureKind::KitchenCounter: return {2.4f, 0.92f, 0.62f};
        case FurnitureKind::Fridge: return {0.7f, 1.8f, 0.68f};
        case FurnitureKind::Cooker: return {0.6f, 0.92f, 0.62f};
        case FurnitureKind::Sink: return {0.9f, 0.92f, 0.62f};
        case FurnitureKind::Desk: return {1.5f, 0.75f, 0.75f};
        case FurnitureKind::OfficeChair: return {0.55f, 1.0f, 0.55f};
        case FurnitureKind::SchoolDesk: return {1.1f, 0.7f, 0.55f};
        case FurnitureKind::Blackboard: return {3.2f, 1.2f, 0.06f};
        case FurnitureKind::Shelves: return {2.4f, 1.8f, 0.55f};
        case FurnitureKind::Till: return {1.6f, 1.0f, 0.7f};
        case FurnitureKind::Picture: return {0.8f, 0.6f, 0.04f};
        case FurnitureKind::Clock: return {0.35f, 0.35f, 0.05f};
        case FurnitureKind::Window: return {1.2f, 1.3f, 0.06f};
        case FurnitureKind::Door: return {0.9f, 2.05f, 0.05f};
        case FurnitureKind::Crate: return {0.6f, 0.45f, 0.45f};
        case FurnitureKind::Cabinet: return {0.9f, 1.1f, 0.45f};
    }
    // Reached when k holds a number outside the enum. Leaving out a default label lets a compiler
    // warn when a new kind has no case here.
    return {1, 1, 1};
}

Vector3 Furniture::measures() const {
    const Vector3 u = usualSize(kind);
    // Decided per component, and a negative one counts as unset too: a Table with size {2, 0, 0}
    // measures {2, 0.75, 0.9}.
    return {size.x > 0 ? size.x : u.x, size.y > 0 ? size.y : u.y, size.z > 0 ? size.z : u.z};
}

std::string Furniture::meshKey() const {
    MeshKey k("furn");
    // Uses measures() rather than `size`, so a Table left at zero and one set to {1.6, 0.75, 0.9}
    // get the same key. Any new field that buildMesh() reads belongs in here as well, or pieces of
    // different shape would share a key.
    k << static_cast<int>(kind) << measures() << color << accentColor << seed;
    return k.str();
}

// Many details have fixed lengths while the outline follows w, h and d, so a custom size stretches
// the body but not handles, boards or seat heights. Some parts reach beyond the measures, which
// matters when a collider is fitted to them.
void Furniture::buildMesh(MeshBuilder& b) const {
    const Vector3 m = measures();
    const float w = m.x, h = m.y, d = m.z;
    const Color c = color, a = accentColor;
    // Drawn from by Bookcase, Shelves, Blackboard and Crate. Plant hands the seed itself to its
    // blob.
    ShapeRandom r(static_cast<std::uint32_t>(seed));
    switch (kind) {
        case FurnitureKind::Bed:
        case FurnitureKind::DoubleBed: {
            // Frame, mattress, duvet over the foot end, pillows at the head (-z), a headboard.
            part(b, Surface::Wood, c, {-w / 2, 0, -d / 2}, {w / 2, 0.3f, d / 2});
            part(b, Surface::Fabric, kWhite, {-w / 2 + 0.04f, 0.3f, -d / 2 + 0.05f}, {w / 2 - 0.04f, 0.46f, d / 2 - 0.04f});
            // Starts at 0.4, below the mattress top at 0.46, and is 0.02 wider on either side, so
            // it wraps the mattress instead of lying on it. It needs h above 0.46 to show. Its
            // head end, 0.55 from -z, leaves the pillows clear, which end at 0.48.
            part(b, Surface::Fabric, a, {-w / 2 + 0.02f, 0.4f, -d / 2 + 0.55f}, {w / 2 - 0.02f, h, d / 2 - 0.02f});
            const int pillows = kind == FurnitureKind::DoubleBed ? 2 : 1;
            for (int i = 0; i < pillows; ++i) {
                // The width inside 0.1 margins is shared out: a double bed of 1.6 gives two slots
                // of 0.7, and 0.03 off either side of a slot leaves pillows 0.64 wide.
                const float pw = (w - 0.2f) / static_cast<float>(pillows);
                const float x0 = -w / 2 + 0.1f + pw * static_cast<float>(i);
                part(b, Surface::Fabric, kWhite, {x0 + 0.03f, 0.46f, -d / 2 + 0.08f}, {x0 + pw - 0.03f, 0.58f, -d / 2 + 0.48f});
            }
            // Stands behind the measured depth, from -d / 2 to 0.06 further back, with a fixed
            // height of 1.05.
            part(b, Surface::Wood, shade(c, 0.9f), {-w / 2, 0, -d / 2 - 0.06f}, {w / 2, 1.05f, -d / 2});
            break;
        }
        case FurnitureKind::Bedside:
        case FurnitureKind::Dresser:
        case FurnitureKind::Cabinet: {
            // Raised by 0.06, the height of the legs added next.
            part(b, Surface::Wood, c, {-w / 2, 0.06f, -d / 2}, {w / 2, h, d / 2});
            legs(b, Surface::Wood, shade(c, 0.7f), w, d, 0.06f, 0.05f, 0.04f);
            const int drawers = kind == FurnitureKind::Bedside ? 2 : 3;
            for (int i = 0; i < drawers; ++i) {
                // Splits the front from 0.1 up to h - 0.04 into equal slots and ends a drawer 0.03
                // short of its slot as the gap. For a Dresser of 0.85 a slot is 0.71 / 3, about
                // 0.237: the lowest drawer runs from 0.1 to 0.307 and the next starts at 0.337.
                const float y0 = 0.1f + (h - 0.14f) * static_cast<float>(i) / static_cast<float>(drawers);
                const float y1 = 0.1f + (h - 0.14f) * static_cast<float>(i + 1) / static_cast<float>(drawers) - 0.03f;
                part(b, Surface::Wood, a, {-w / 2 + 0.04f, y0, d / 2}, {w / 2 - 0.04f, y1, d / 2 + 0.015f});
                // Centred on the drawer's height and starting at its front face, 0.015 out, so it
                // stands 0.02 proud of it.
                part(b, Surface::Metal, kMetal, {-0.06f, (y0 + y1) / 2 - 0.012f, d / 2 + 0.015f}, {0.06f, (y0 + y1) / 2 + 0.012f, d / 2 + 0.035f});
            }
            if (kind == FurnitureKind::Bedside) {  // a little lamp
                part(b, Surface::Metal, kDark, {-0.03f, h, -0.03f}, {0.03f, h + 0.22f, 0.03f}, F::Sides);
                b.surface = Surface::Glow;
                b.color = Color{1.0f, 0.9f, 0.65f, 1};
                // Its base lies 0.02 below the end of the stem, so no gap shows between them.
                b.cylinder({0, h + 0.2f, 0}, 0.12f, 0.16f, 10, true, true, 0.08f);
            }
            break;
        }
        case FurnitureKind::Wardrobe:
        case FurnitureKind::Bookcase:
        case FurnitureKind::Shelves: {
            // The front is left open so that the shelves and what is on them can be seen; on a
            // wardrobe the doors close it.
            part(b, Surface::Wood, c, {-w / 2, 0, -d / 2}, {w / 2, h, d / 2}, kNoBottom & ~F::Front);
            if (kind == FurnitureKind::Wardrobe) {
                for (float sx : {-1.0f, 1.0f}) {
                    // The two doors stop 0.01 either side of the middle, which leaves a dark line
                    // of 0.02 between them.
                    part(b, Surface::Wood, a, {sx < 0 ? -w / 2 + 0.03f : 0.01f, 0.05f, d / 2 - 0.02f},
                         {sx < 0 ? -0.01f : w / 2 - 0.03f, h - 0.05f, d / 2 + 0.01f}, F::Front | F::Top | F::Left | F::Right);
                    // Both handles sit 0.06 from the middle, where the doors meet, and their
                    // height follows h: 0.9 to 1.2 on a wardrobe 2.0 tall.
                    part(b, Surface::Metal, kMetal, {sx * 0.06f - 0.015f, h * 0.45f, d / 2 + 0.01f}, {sx * 0.06f + 0.015f, h * 0.6f, d / 2 + 0.04f});
                }
            } else {
                // The inside back, shelves, and what stands on them.
                part(b, Surface::Wood, shade(c, 0.75f), {-w / 2 + 0.03f, 0.02f, -d / 2 + 0.02f}, {w / 2 - 0.03f, h - 0.03f, -d / 2 + 0.03f}, F::Front);
                const int shelves = kind == FurnitureKind::Shelves ? 4 : 5;
                for (int i = 0; i < shelves; ++i) {
                    // Shelves 1.8 tall have boards (1.8 - 0.16) / 4 = 0.41 apart, at 0.08, 0.49,
                    // 0.9 and 1.31. Goods and books can be 0.3 tall on a board 0.03 thick, so a
                    // spacing under 0.33 would push them through the board above.
                    const float y = 0.08f + (h - 0.16f) * static_cast<float>(i) / static_cast<float>(shelves);
                    part(b, Surface::Wood, shade(c, 1.05f), {-w / 2 + 0.02f, y, -d / 2 + 0.02f}, {w / 2 - 0.02f, y + 0.03f, d / 2 - 0.01f});
                    if (kind == FurnitureKind::Shelves) goods(b, w - 0.04f, y + 0.03f, -d / 2 + 0.05f, d / 2 - 0.04f, r);
                    else {
                        // books: a row of spines
                        float x = -w / 2 + 0.05f;
                        // No test for the end is needed inside the loop: a book starts before w /
                        // 2 - 0.1 and is at most 0.07 wide, so it ends before w / 2 - 0.03.
                        while (x < w / 2 - 0.1f) {
                            const float bw = r.range(0.03f, 0.07f), bh = r.range(0.18f, 0.3f);
                            // The accent colour is blended with a random one, which keeps the
                            // spines varied but related. Values in braces are evaluated left to
                            // right, so red, green and blue take their draws in a fixed order.
                            part(b, Surface::Paint, mix(a, Color{0.3f + r.next() * 0.6f, 0.2f + r.next() * 0.5f, 0.2f + r.next() * 0.6f, 1}, 0.6f),
                                 {x, y + 0.03f, -d / 2 + 0.06f}, {x + bw, y + 0.03f + bh, d / 2 - 0.06f});
                            x += bw + 0.006f;
                        }
                    }
                }
            }
            break;
        }
        case FurnitureKind::Table:
        case FurnitureKind::Desk: {
            // The underside is included because the top hangs free between its legs.
            part(b, Surface::Wood, c, {-w / 2, h - 0.05f, -d / 2}, {w / 2, h, d / 2}, F::AllFaces);
            legs(b, Surface::Wood, shade(c, 0.8f), w, d, h - 0.05f, 0.06f, 0.08f);
            if (kind == FurnitureKind::Desk) {  // drawers on the right, a monitor and keyboard
                // Reaches from the floor gap of 0.05 to the underside of the top, and so hides the
                // right-hand legs in part.
                part(b, Surface::Wood, shade(c, 0.9f), {w / 2 - 0.45f, 0.05f, -d / 2 + 0.05f}, {w / 2 - 0.05f, h - 0.05f, d / 2 - 0.05f});
                // Stands near the back edge, so that the screen faces the sitter at +z.
                part(b, Surface::Metal, kDark, {-0.3f, h, -d / 2 + 0.12f}, {0.3f, h + 0.38f, -d / 2 + 0.16f});
                b.surface = Surface::Glow;
                b.color = Color{0.55f, 0.75f, 0.95f, 1};
                // The glowing panel ends 0.005 in front of the casing; in the same plane the two
                // would flicker.
                b.box({-0.27f, h + 0.05f, -d / 2 + 0.16f}, {0.27f, h + 0.36f, -d / 2 + 0.165f}, F::Front);
                part(b, Surface::Metal, kDark, {-0.22f, h, -0.05f}, {0.22f, h + 0.02f, 0.1f});
            } else if (a.a > 0.5f) {  // a tablecloth runner
                // An accent alpha of 0.5 or less leaves the table bare. The cloth lies 0.006 above
                // the wood to keep the planes apart, and its 0.25 margins front and back need a
                // depth over 0.5: at 0.9 it is 0.4 deep.
                part(b, Surface::Fabric, a, {-w / 2 + 0.1f, h, -d / 2 + 0.25f}, {w / 2 - 0.1f, h + 0.006f, d / 2 - 0.25f}, F::Top);
            }
            break;
        }
        case FurnitureKind::Chair:
        case FurnitureKind::OfficeChair: {
            // The seat height is fixed; h is the top of the back rest and has to be greater than
            // 0.46.
            const float seat = 0.46f;
            part(b, kind == FurnitureKind::Chair ? Surface::Wood : Surface::Fabric, c, {-w / 2, seat - 0.05f, -d / 2}, {w / 2, seat, d / 2}, F::AllFaces);
            if (kind == FurnitureKind::Chair) {
                legs(b, Surface::Wood, shade(c, 0.8f), w, d, seat - 0.05f, 0.04f, 0.04f);
            } else {
                // The column ends at the underside of the seat, 0.41, and stands on two crossed
                // bars that form the foot.
                part(b, Surface::Metal, kDark, {-0.03f, 0.08f, -0.03f}, {0.03f, seat - 0.05f, 0.03f}, F::Sides);
                part(b, Surface::Metal, kDark, {-w / 2 + 0.05f, 0.02f, -0.03f}, {w / 2 - 0.05f, 0.08f, 0.03f});
                part(b, Surface::Metal, kDark, {-0.03f, 0.02f, -d / 2 + 0.05f}, {0.03f, 0.08f, d / 2 - 0.05f});
            }
            // the back rest, behind the seat (-z)
            part(b, kind == FurnitureKind::Chair ? Surface::Wood : Surface::Fabric, shade(c, 0.92f), {-w / 2, seat, -d / 2}, {w / 2, h, -d / 2 + 0.05f}, F::AllFaces);
            break;
        }
        case FurnitureKind::Sofa:
        case FurnitureKind::Armchair: {
            part(b, Surface::Fabric, c, {-w / 2, 0.05f, -d / 2}, {w / 2, 0.42f, d / 2});
            // The back rises from the same level as the base and fills the rear 0.22 of the depth;
            // h is its top, while the arms stop at 0.62.
            part(b, Surface::Fabric, shade(c, 0.9f), {-w / 2, 0.05f, -d / 2}, {w / 2, h, -d / 2 + 0.22f});
            for (float sx : {-1.0f, 1.0f})
                part(b, Surface::Fabric, shade(c, 0.95f), {sx < 0 ? -w / 2 : w / 2 - 0.18f, 0.05f, -d / 2}, {sx < 0 ? -w / 2 + 0.18f : w / 2, 0.62f, d / 2});
            const int cushions = kind == FurnitureKind::Sofa ? 2 : 1;
            // 0.36 is the two arms of 0.18. A sofa 2.0 wide has 1.64 between them, so two cushions
            // get 0.82 each, less 0.02 at either side.
            const float cw = (w - 0.36f) / static_cast<float>(cushions);
            for (int i = 0; i < cushions; ++i) {
                const float x0 = -w / 2 + 0.18f + cw * static_cast<float>(i);
                part(b, Surface::Fabric, a, {x0 + 0.02f, 0.42f, -d / 2 + 0.24f}, {x0 + cw - 0.02f, 0.52f, d / 2 - 0.03f});
            }
            legs(b, Surface::Wood, kDark, w, d, 0.05f, 0.05f, 0.06f);
            break;
        }
        case FurnitureKind::Rug: {
            // Both layers have fixed heights, whatever h is. The inner panel lies 0.004 above the
            // border so that they don't share a plane.
            part(b, Surface::Fabric, c, {-w / 2, 0, -d / 2}, {w / 2, 0.012f, d / 2}, F::Top);
            part(b, Surface::Fabric, a, {-w / 2 + 0.15f, 0.012f, -d / 2 + 0.15f}, {w / 2 - 0.15f, 0.016f, d / 2 - 0.15f}, F::Top);
            break;
        }
        case FurnitureKind::Lamp: {
            part(b, Surface::Metal, kDark, {-0.15f, 0, -0.15f}, {0.15f, 0.03f, 0.15f});
            part(b, Surface::Metal, kDark, {-0.015f, 0.03f, -0.015f}, {0.015f, h - 0.3f, 0.015f}, F::Sides);
            b.surface = Surface::Glow;
            b.color = Color{1.0f, 0.88f, 0.62f, 1};
            // Starts at h - 0.32 and is 0.32 tall, so its top is at h; the pole runs 0.02 into it.
            // The width sets the size of the shade, and the depth is not used.
            b.cylinder({0, h - 0.32f, 0}, w / 2, 0.32f, 12, true, true, w / 2 * 0.6f);
            break;
        }
        case FurnitureKind::Plant: {
            b.surface = Surface::Paint;
            // An accent alpha of 0.5 or less gives the pot its own clay colour.
            b.color = a.a > 0.5f ? a : Color{0.78f, 0.45f, 0.3f, 1};
            b.cylinder({0, 0, 0}, w * 0.32f, h * 0.32f, 10, true, false, w * 0.4f);
            b.surface = Surface::Leaves;
            b.color = c;
            // Centred at 0.62 h with a half height of 0.36 h, so before any unevenness the leaves
            // begin at 0.26 h, below the pot's rim at 0.32 h, and seem to grow out of it.
            b.blob({0, h * 0.62f, 0}, {w / 2, h * 0.36f, d / 2}, 4, 7, 0.25f, static_cast<std::uint32_t>(seed));
            break;
        }
        case FurnitureKind::Tv: {
            // a low unit with the set on it, its screen facing +z
            part(b, Surface::Wood, c, {-w / 2, 0, -d / 2}, {w / 2, 0.45f, d / 2});
            part(b, Surface::Metal, kDark, {-w * 0.42f, 0.5f, -0.04f}, {w * 0.42f, h, 0.02f});
            b.surface = Surface::Glow;
            b.color = Color{0.35f, 0.55f, 0.75f, 1};
            // Lies 0.005 in front of the casing and 0.03 inside it at top and bottom, so h has to
            // exceed 0.56 for any screen to remain.
            b.box({-w * 0.4f, 0.53f, 0.02f}, {w * 0.4f, h - 0.03f, 0.025f}, F::Front);
            // The foot bridges the gap between the unit's top at 0.45 and the set's lower edge at
            // 0.5.
            part(b, Surface::Metal, kDark, {-0.1f, 0.45f, -0.06f}, {0.1f, 0.5f, 0.04f});
            break;
        }
        case FurnitureKind::KitchenCounter:
        case FurnitureKind::Sink:
        case FurnitureKind::Cooker: {
            part(b, Surface::Wood, c, {-w / 2, 0.08f, -d / 2}, {w / 2, h - 0.04f, d / 2});
            part(b, Surface::Stone, a, {-w / 2 - 0.01f, h - 0.04f, -d / 2}, {w / 2 + 0.01f, h, d / 2 + 0.02f}, F::AllFaces);
            // The plinth is set back 0.06 from the front and fills the space under the body, which
            // starts at 0.08.
            part(b, Surface::Wood, kDark, {-w / 2 + 0.02f, 0, -d / 2 + 0.02f}, {w / 2 - 0.02f, 0.08f, d / 2 - 0.06f}, F::Front);
            // One door for about 0.6 of width: 2.4 gives 4. A width of 0.2 would round to 0, and
            // the lower bound still gives it one door.
            const int doors = std::max(1, static_cast<int>(std::round(w / 0.6f)));
            for (int i = 0; i < doors; ++i) {
                const float x0 = -w / 2 + w * static_cast<float>(i) / static_cast<float>(doors);
                const float x1 = -w / 2 + w * static_cast<float>(i + 1) / static_cast<float>(doors);
                part(b, Surface::Wood, shade(c, 1.06f), {x0 + 0.02f, 0.12f, d / 2}, {x1 - 0.02f, h - 0.08f, d / 2 + 0.015f}, F::Front | F::Top);
                part(b, Surface::Metal, kMetal, {(x0 + x1) / 2 - 0.05f, h - 0.18f, d / 2 + 0.015f}, {(x0 + x1) / 2 + 0.05f, h - 0.15f, d / 2 + 0.035f});
            }
            if (kind == FurnitureKind::Sink) {
                // A flat plate just above the worktop stands for the basin; no hole is cut.
                part(b, Surface::Metal, kMetal, {-0.25f, h - 0.01f, -0.15f}, {0.25f, h + 0.005f, 0.18f}, F::Top);
                part(b, Surface::Metal, kMetal, {-0.02f, h, -d / 2 + 0.05f}, {0.02f, h + 0.3f, -d / 2 + 0.09f}, F::Sides | F::Top);
            } else if (kind == FurnitureKind::Cooker) {
                // At 0.02 out, this panel covers the door fronts added above, which end at 0.015.
                // Their handles reach 0.035 and still show, as the oven's.
                part(b, Surface::Metal, kWhite, {-w / 2 + 0.02f, 0.12f, d / 2}, {w / 2 - 0.02f, h - 0.08f, d / 2 + 0.02f}, F::Front);
                b.surface = Surface::Metal;
                b.color = kDark;
                // Four rings at 0.22 of the width and depth from the middle, raised 0.004 off the
                // worktop to stay visible.
                for (float sx : {-1.0f, 1.0f})
                    for (float sz : {-1.0f, 1.0f}) b.disc({sx * w * 0.22f, h + 0.004f, sz * d * 0.22f}, 0.09f, 10);
            }
            break;
        }
        case FurnitureKind::Fridge: {
            part(b, Surface::Metal, c, {-w / 2, 0, -d / 2}, {w / 2, h, d / 2});
            // A thin darker strip marks the seam between the two doors, and the handles below keep
            // to either side of it: 0.3 to 0.55 of h and 0.68 to 0.85.
            part(b, Surface::Metal, shade(c, 0.85f), {-w / 2 + 0.02f, h * 0.62f, d / 2}, {w / 2 - 0.02f, h * 0.625f, d / 2 + 0.01f}, F::Front);
            part(b, Surface::Metal, kDark, {w / 2 - 0.1f, h * 0.3f, d / 2}, {w / 2 - 0.07f, h * 0.55f, d / 2 + 0.04f});
            part(b, Surface::Metal, kDark, {w / 2 - 0.1f, h * 0.68f, d / 2}, {w / 2 - 0.07f, h * 0.85f, d / 2 + 0.04f});
            break;
        }
        case FurnitureKind::SchoolDesk: {
            part(b, Surface::Wood, c, {-w / 2, h - 0.04f, -d / 2}, {w / 2, h, d / 2}, F::AllFaces);
            // One post at either end, midway in depth, joined at the floor by the low plate that
            // follows.
            part(b, Surface::Metal, a, {-w / 2 + 0.05f, 0, -0.02f}, {-w / 2 + 0.09f, h - 0.04f, 0.02f}, F::Sides);
            part(b, Surface::Metal, a, {w / 2 - 0.09f, 0, -0.02f}, {w / 2 - 0.05f, h - 0.04f, 0.02f}, F::Sides);
            part(b, Surface::Metal, a, {-w / 2 + 0.05f, 0, -d / 2 + 0.05f}, {w / 2 - 0.05f, 0.03f, d / 2 - 0.05f}, F::Top | F::Sides);
            // books and a pencil case
            part(b, Surface::Paint, Color{0.85f, 0.3f, 0.25f, 1}, {-0.3f, h, -0.1f}, {-0.08f, h + 0.03f, 0.15f});
            // The things on the desk have fixed places from x -0.3 to 0.32, so they don't follow a
            // narrower top.
            part(b, Surface::Paint, Color{0.25f, 0.55f, 0.85f, 1}, {0.12f, h, -0.08f}, {0.32f, h + 0.02f, 0.12f});
            break;
        }
        case FurnitureKind::Blackboard: {
            // hung on a wall: its back at z 0, 0.9 m off the floor
            part(b, Surface::Wood, c, {-w / 2 - 0.06f, 0.84f, 0}, {w / 2 + 0.06f, 0.9f + h + 0.06f, d});
            b.surface = Surface::Paint;
            b.color = Color{0.16f, 0.3f, 0.24f, 1};
            b.box({-w / 2, 0.9f, d}, {w / 2, 0.9f + h, d + 0.005f}, F::Front);
            // The surface is still Paint from the board, so a new colour is enough for the chalk.
            b.color = Color{0.92f, 0.92f, 0.9f, 1};
            for (int i = 0; i < 4; ++i) {  // chalk lines of writing
                // The lines go down from 0.8 of the board's height in steps of 0.18; with h 1.2
                // they lie at 1.86, 1.64, 1.43 and 1.21.
                const float y = 0.9f + h * (0.8f - 0.18f * static_cast<float>(i));
                const float len = w * r.range(0.35f, 0.7f);
                b.box({-w / 2 + 0.15f, y, d + 0.005f}, {-w / 2 + 0.15f + len, y + 0.025f, d + 0.008f}, F::Front);
            }
            part(b, Surface::Wood, c, {-w / 2, 0.84f, d}, {w / 2, 0.87f, d + 0.08f});
            break;
        }
        case FurnitureKind::Till: {
            // the shop counter with the till on it, the shopkeeper's side at -z
            part(b, Surface::Wood, c, {-w / 2, 0, -d / 2}, {w / 2, h, d / 2});
            part(b, Surface::Stone, a, {-w / 2 - 0.02f, h, -d / 2 - 0.02f}, {w / 2 + 0.02f, h + 0.04f, d / 2 + 0.02f}, F::AllFaces);
            // Rests on the slab, whose top is h + 0.04, so the counter is a little higher than its
            // measured height.
            part(b, Surface::Metal, kDark, {0.1f, h + 0.04f, -0.2f}, {0.5f, h + 0.2f, 0.1f});
            b.surface = Surface::Glow;
            b.color = Color{0.45f, 0.9f, 0.6f, 1};
            // The display faces +z, the customer's side.
            b.box({0.15f, h + 0.2f, -0.18f}, {0.45f, h + 0.3f, -0.16f}, F::Front);
            break;
        }
        case FurnitureKind::Picture:
        case FurnitureKind::Window:
        case FurnitureKind::Clock: {
            // on a wall, the back at z 0; pictures and clocks hang at eye height
            const float y0 = kind == FurnitureKind::Window ? 0.95f : 1.45f;
            if (kind == FurnitureKind::Clock) {
                b.surface = Surface::Trim;
                b.color = c;
                // A cylinder stands along y, so a quarter turn about x lays it down with its face
                // towards +z. The pop() has to come before the hands, which are given in unturned
                // coordinates.
                b.push({0, y0 + h / 2, d}, Quaternion::euler(90, 0, 0));
                b.cylinder({0, 0, 0}, w / 2, 0.02f, 16, true, false);
                b.pop();
                b.surface = Surface::Paint;
                b.color = kDark;
                // The hands are fixed, the longer one pointing up. They lie at d + 0.03, in front
                // of the face at d + 0.02, and at 0.35 and 0.25 of w stay inside its radius of
                // half w.
                b.box({-0.01f, y0 + h / 2, d + 0.03f}, {0.01f, y0 + h / 2 + w * 0.35f, d + 0.035f}, F::Front);
                b.box({-0.01f, y0 + h / 2 - 0.01f, d + 0.03f}, {w * 0.25f, y0 + h / 2 + 0.01f, d + 0.035f}, F::Front);
                break;
            }
            part(b, Surface::Trim, c, {-w / 2, y0, 0}, {w / 2, y0 + h, d});
            b.surface = kind == FurnitureKind::Window ? Surface::Glass : Surface::Paint;
            b.color = kind == FurnitureKind::Window ? Color{0.7f, 0.85f, 0.95f, 1} : a;
            // Inset by 0.05 all round, so that the box behind it shows as a frame.
            b.box({-w / 2 + 0.05f, y0 + 0.05f, d}, {w / 2 - 0.05f, y0 + h - 0.05f, d + 0.004f}, F::Front);
            if (kind == FurnitureKind::Picture) {  // a simple landscape: sky over a hill
                b.color = Color{0.45f, 0.7f, 0.4f, 1};
                // The accent panel serves as the sky; this strip lies one small step further out
                // and covers it up to 0.45 of h.
                b.box({-w / 2 + 0.05f, y0 + 0.05f, d + 0.004f}, {w / 2 - 0.05f, y0 + h * 0.45f, d + 0.007f}, F::Front);
            }
            break;
        }
        // The panel is centred on its own origin, so swinging it on its hinge means turning it
        // about x = -w / 2.
        case FurnitureKind::Door: {
            // a door panel hanging in a doorway, its hinge side at -x
            part(b, Surface::Wood, c, {-w / 2, 0, -d / 2}, {w / 2, h, d / 2}, F::AllFaces);
            part(b, Surface::Metal, kMetal, {w / 2 - 0.12f, 1.0f, d / 2}, {w / 2 - 0.05f, 1.03f, d / 2 + 0.05f});
            // The same handle again on the back, since a door is seen from both sides.
            part(b, Surface::Metal, kMetal, {w / 2 - 0.12f, 1.0f, -d / 2 - 0.05f}, {w / 2 - 0.05f, 1.03f, -d / 2});
            break;
        }
        case FurnitureKind::Crate: {
            part(b, Surface::Wood, c, {-w / 2, 0, -d / 2}, {w / 2, h, d / 2});
            // The crate is a closed box and the goods stand on its top, so they rise up to 0.3
            // above h.
            goods(b, w - 0.04f, h, -d / 2 + 0.04f, d / 2 - 0.04f, r);
            break;
        }
    }
}

}  // namespace dd
