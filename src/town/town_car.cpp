/*
 * Builds the mesh of a car from its kind and paint colour, once in full and once in a lighter
 * shape. Both builds take their width, height and length from size(), so the drawn body and the
 * measurements offered for a collider agree. The builder holds the current surface and colour, and
 * shapes added later use them, so those assignments must stay ahead of the shapes they belong to.
 * The belt height and the cabin outline are written out in both builds; change them together, or
 * the car alters its proportions when one shape replaces the other.
 */
#include "town/town_car.h"

#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(TownCar) {
    t.field("kind", &TownCar::kind);
    t.field("bodyColor", &TownCar::bodyColor);
    t.op("size", &TownCar::size);
}

// The key names the two fields the builds read; all measurements follow from kind. A new field
// that changes the shape or its colours must be added here, or two different cars would get equal
// keys.
std::string TownCar::meshKey() const {
    MeshKey k("c");
    k << static_cast<int>(kind) << bodyColor;
    return k.str();
}

// Here x is the width, y the height and z the length. Mirrors and number plates lie slightly
// outside these bounds.
Vector3 TownCar::size() const {
    switch (kind) {
        case CarKind::Hatch: return {1.72f, 1.45f, 3.9f};
        case CarKind::Sedan: return {1.8f, 1.42f, 4.6f};
        case CarKind::Van: return {1.95f, 2.1f, 4.9f};
    }
    // Reached only if kind holds a value outside the three named ones.
    return {1.8f, 1.5f, 4.4f};
}

void TownCar::buildMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    const Vector3 s = size();
    const float hw = s.x / 2, hl = s.z / 2, top = s.y;
    const bool van = kind == CarKind::Van;
    const float sill = 0.3f, belt = van ? 1.05f : 0.85f;
    const Color glass{0.18f, 0.24f, 0.3f, 1}, dark{0.1f, 0.1f, 0.11f, 1}, chrome{0.75f, 0.77f, 0.8f, 1};
    // Cabin outline along z: rear and front of the roof and of the belt line.
    float rb = -hl + 0.35f, rt = -hl + 0.75f, ft = hl - 1.65f, fb = hl - 1.1f;
    // The commas keep all three assignments under the one condition. For a hatch hl is 1.95, so
    // the roof runs from -1.5 to 0.4 and the rear glass, starting at -1.6, is nearly upright.
    if (kind == CarKind::Hatch) rt = -hl + 0.45f, ft = hl - 1.55f, fb = hl - 1.0f;
    if (van) rb = -hl + 0.05f, rt = -hl + 0.1f, ft = hl - 1.15f, fb = hl - 0.55f;

    b.surface = Surface::Paint;
    b.color = bodyColor;
    // The body stops 0.08 short of each end; the bumpers below fill the rest of the length.
    b.box({-hw, sill, -hl + 0.08f}, {hw, belt, hl - 0.08f}, F::AllFaces);
    // Cabin: glass sides leaning in, painted roof.
    const float inset = 0.1f, ri = hw - inset;
    // The cabin's lower corners lie 0.02 inside the body sides and the upper ones 0.1 inside,
    // which makes the side glass lean in by 0.08.
    const Vector3 bl{-hw + 0.02f, belt, rb}, br{hw - 0.02f, belt, rb}, fl{-hw + 0.02f, belt, fb}, fr{hw - 0.02f, belt, fb};
    const Vector3 tbl{-ri, top - 0.05f, rt}, tbr{ri, top - 0.05f, rt}, tfl{-ri, top - 0.05f, ft}, tfr{ri, top - 0.05f, ft};
    b.surface = Surface::Glass;
    b.color = glass;
    b.quad(bl, tbl, tfl, fl, Vector3::left());
    b.quad(br, tbr, tfr, fr, Vector3::right());
    b.quad(fl, tfl, tfr, fr, Vector3(0, 0.6f, 1));
    b.quad(bl, tbl, tbr, br, Vector3(0, 0.6f, -1));
    b.surface = Surface::Paint;
    b.color = bodyColor;
    // The roof slab overlaps the top edges of the glass by 0.02 all round, so no gap shows there.
    b.box({-ri - 0.02f, top - 0.05f, rt - 0.02f}, {ri + 0.02f, top, ft + 0.02f}, F::AllFaces);
    // Pillars between the side windows (and the van's panelled load space).
    const float pz = van ? -0.2f : (rb + fb) / 2 - 0.1f;
    // Each pillar is an upright box wide enough to contain the leaning glass from belt to roof.
    // Its face towards the cabin is left out.
    b.box({-hw + 0.01f, belt, pz - 0.07f}, {-ri + 0.02f, top - 0.05f, pz + 0.07f}, F::Left | F::Front | F::Back);
    b.box({ri - 0.02f, belt, pz - 0.07f}, {hw - 0.01f, top - 0.05f, pz + 0.07f}, F::Right | F::Front | F::Back);
    if (van) {
        // The panels cover the glass behind the pillar, from its rear edge back to the tail. They
        // stand 0.005 outside the foot of the glass, so the painted side hides it.
        b.box({-hw + 0.015f, belt, rb + 0.05f}, {-ri + 0.03f, top - 0.06f, pz - 0.07f}, F::Left);
        b.box({ri - 0.03f, belt, rb + 0.05f}, {hw - 0.015f, top - 0.06f, pz - 0.07f}, F::Right);
        b.box({-ri + 0.05f, belt, rb - 0.01f}, {ri - 0.05f, top - 0.08f, rb + 0.05f}, F::Back);
    }
    // Bumpers, lights, mirrors, number plates.
    b.surface = Surface::Trim;
    b.color = dark;
    b.box({-hw + 0.05f, sill - 0.05f, hl - 0.12f}, {hw - 0.05f, sill + 0.2f, hl}, F::AllFaces);
    b.box({-hw + 0.05f, sill - 0.05f, -hl}, {hw - 0.05f, sill + 0.2f, -hl + 0.12f}, F::AllFaces);
    b.box({-hw - 0.1f, belt - 0.02f, fb - 0.1f}, {-hw, belt + 0.12f, fb}, F::Sides | F::Top);
    b.box({hw, belt - 0.02f, fb - 0.1f}, {hw + 0.1f, belt + 0.12f, fb}, F::Sides | F::Top);
    b.color = Color{0.95f, 0.95f, 0.9f, 1};
    // Plates stand 0.01 proud of the bumpers and need only their outward face; lying in the same
    // plane, the two would flicker.
    b.box({-0.26f, sill + 0.03f, hl}, {0.26f, sill + 0.15f, hl + 0.01f}, F::Front);
    b.box({-0.26f, sill + 0.03f, -hl - 0.01f}, {0.26f, sill + 0.15f, -hl}, F::Back);
    b.surface = Surface::Glow;
    b.color = Color{1.0f, 0.97f, 0.85f, 1};
    // The lamps sit 0.01 in front of the body's end face, which is at hl - 0.08, and above the
    // bumper's top edge.
    for (float sx : {-1.0f, 1.0f}) b.box({sx * (hw - 0.35f) - 0.2f, belt - 0.2f, hl - 0.08f}, {sx * (hw - 0.35f) + 0.2f, belt - 0.06f, hl - 0.07f}, F::Front);
    b.color = Color{0.85f, 0.1f, 0.08f, 1};
    for (float sx : {-1.0f, 1.0f}) b.box({sx * (hw - 0.2f) - 0.14f, belt - 0.25f, -hl + 0.07f}, {sx * (hw - 0.2f) + 0.14f, belt - 0.06f, -hl + 0.08f}, F::Back);
    // Wheels with hubs.
    const float r = 0.33f, wz = hl - 0.85f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // The wheel centre is one radius above the ground, so the tyre touches y 0. The
            // quarter turn about z lays the cylinder along x and sends its low end towards +x. The
            // outer end is therefore the low one on the right and the high one on the left, which
            // is why caps and hub offset depend on sx.
            b.push({sx * (hw - 0.13f), r, sz * wz}, Quaternion::euler(0, 0, 90));
            b.surface = Surface::Trim;
            b.color = dark;
            b.cylinder({0, -0.12f, 0}, r, 0.24f, 8, sx < 0, sx > 0);
            b.color = chrome;
            b.cylinder({0, sx > 0 ? -0.13f : 0.11f, 0}, r * 0.55f, 0.02f, 6, sx < 0, sx > 0);
            b.pop();
        }
}

}  // namespace dd

namespace dd {

// From afar: the body, the glass cabin and its roof, dark blocks for wheels and bumpers.
bool TownCar::buildLightMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    const Vector3 s = size();
    const float hw = s.x / 2, hl = s.z / 2, top = s.y;
    const bool van = kind == CarKind::Van;
    const float sill = 0.3f, belt = van ? 1.05f : 0.85f;
    const Color glass{0.18f, 0.24f, 0.3f, 1}, dark{0.1f, 0.1f, 0.11f, 1};
    float rb = -hl + 0.35f, rt = -hl + 0.75f, ft = hl - 1.65f, fb = hl - 1.1f;
    if (kind == CarKind::Hatch) rt = -hl + 0.45f, ft = hl - 1.55f, fb = hl - 1.0f;
    if (van) rb = -hl + 0.05f, rt = -hl + 0.1f, ft = hl - 1.15f, fb = hl - 0.55f;
    b.surface = Surface::Paint;
    b.color = bodyColor;
    b.box({-hw, sill, -hl + 0.08f}, {hw, belt, hl - 0.08f}, F::Sides | F::Top);
    const float ri = hw - 0.1f;
    const Vector3 bl{-hw + 0.02f, belt, rb}, br{hw - 0.02f, belt, rb}, fl{-hw + 0.02f, belt, fb}, fr{hw - 0.02f, belt, fb};
    const Vector3 tbl{-ri, top - 0.05f, rt}, tbr{ri, top - 0.05f, rt}, tfl{-ri, top - 0.05f, ft}, tfr{ri, top - 0.05f, ft};
    b.surface = Surface::Glass;
    b.color = glass;
    b.quad(bl, tbl, tfl, fl, Vector3::left());
    b.quad(br, tbr, tfr, fr, Vector3::right());
    b.quad(fl, tfl, tfr, fr, Vector3(0, 0.6f, 1));
    b.quad(bl, tbl, tbr, br, Vector3(0, 0.6f, -1));
    b.surface = Surface::Paint;
    b.color = bodyColor;
    b.quad(tbl, {tfl.x, top, tfl.z}, {tfr.x, top, tfr.z}, tbr, Vector3::up());
    b.surface = Surface::Trim;
    b.color = dark;
    b.box({-hw + 0.05f, sill - 0.05f, hl - 0.12f}, {hw - 0.05f, sill + 0.2f, hl}, F::Sides | F::Top);
    b.box({-hw + 0.05f, sill - 0.05f, -hl}, {hw - 0.05f, sill + 0.2f, -hl + 0.12f}, F::Sides | F::Top);
    const float r = 0.33f, wz = hl - 0.85f;
    // Each wheel becomes a block 0.24 wide and 2 * r high, flush with the body side. The
    // conditions keep the smaller x in the first corner on both sides: -hw to -hw + 0.24 on the
    // left, hw - 0.24 to hw on the right.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.box({sx * hw - (sx > 0 ? 0.24f : 0.0f), 0, sz * wz - r}, {sx * hw + (sx > 0 ? 0.0f : 0.24f), 2 * r, sz * wz + r},
                  (sx > 0 ? F::Right : F::Left) | F::Front | F::Back);
    return true;
}

}  // namespace dd
