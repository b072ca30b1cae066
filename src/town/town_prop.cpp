/*
 * Builds the mesh of a street or park prop by switching on its kind, once in full detail and once
 * as a simpler outline for far views. Surface and colour are set on the builder and hold for the
 * shapes that follow, so the order of statements within a case matters. Variation comes from a
 * generator started with the seed, drawn in a fixed order. Where the two versions have random
 * placement in common, they draw the same numbers first, so the outline stays put when one
 * replaces the other. Kinds without a simpler outline report false and keep the full mesh.
 */
#include "town/town_prop.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

using namespace mathf;

DD_REGISTER(TownProp) {
    t.field("kind", &TownProp::kind);
    t.field("size", &TownProp::size);
    t.field("color", &TownProp::color);
    t.field("accentColor", &TownProp::accentColor);
    t.field("seed", &TownProp::seed);
}

std::string TownProp::meshKey() const {
    MeshKey k("p");
    // The seed counts for every kind, even those that draw no random numbers, so two equal barrels
    // with different seeds get separate meshes. Giving such pieces one seed lets them share.
    k << static_cast<int>(kind) << size << color << accentColor << seed;
    return k.str();
}

namespace {

using F = MeshBuilder::Face;
// These colours are not in the mesh key because no field changes them.
const Color kStone{0.66f, 0.64f, 0.6f, 1};
const Color kDark{0.16f, 0.17f, 0.19f, 1};
const Color kWhite{0.95f, 0.95f, 0.93f, 1};

// c is the middle of the crate's base, not its centre: the box runs from c.y to c.y + s.y. The
// underside is left out because a crate stands on the ground or on other crates.
void crate(MeshBuilder& b, Vector3 c, Vector3 s, Color col) {
    b.surface = Surface::Wood;
    b.color = col;
    b.box({c.x - s.x / 2, c.y, c.z - s.z / 2}, {c.x + s.x / 2, c.y + s.y, c.z + s.z / 2}, F::Sides | F::Top);
    b.color = shade(col, 0.78f);
    // Two bands run round the crate, one starting 4 cm above the base and one ending 4 cm below
    // the top, both 1.5 cm proud of the boards.
    for (float y : {c.y + 0.04f, c.y + s.y - 0.14f})
        b.box({c.x - s.x / 2 - 0.015f, y, c.z - s.z / 2 - 0.015f}, {c.x + s.x / 2 + 0.015f, y + 0.1f, c.z + s.z / 2 + 0.015f},
              F::Sides | F::Top | F::Bottom);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // The posts are set in by 5 cm with a half width of 6.5 cm, so they stand out 1.5 cm,
            // level with the bands.
            const float x = c.x + sx * (s.x / 2 - 0.05f), z = c.z + sz * (s.z / 2 - 0.05f);
            b.box({x - 0.065f, c.y, z - 0.065f}, {x + 0.065f, c.y + s.y, z + 0.065f}, F::Sides);
        }
}

// Quads between two rings of n points, the front facing `out` (+1 outward, -1 inward).
void ring(MeshBuilder& b, float r0, float y0, float r1, float y1, int n, float out) {
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 2 * PI * static_cast<float>(i + 1) / static_cast<float>(n);
        const float am = (a0 + a1) / 2;
        // A ring whose two heights match is flat and faces up whatever out says. Otherwise the
        // hint points along the middle of the segment, away from the axis for +1 and towards it
        // for -1.
        const Vector3 hint = (std::fabs(y1 - y0) < 1e-4f) ? Vector3::up() : Vector3(std::cos(am) * out, 0, std::sin(am) * out);
        b.quad({std::cos(a0) * r0, y0, std::sin(a0) * r0}, {std::cos(a0) * r1, y1, std::sin(a0) * r1},
               {std::cos(a1) * r1, y1, std::sin(a1) * r1}, {std::cos(a1) * r0, y0, std::sin(a1) * r0}, hint);
    }
}

}  // namespace

void TownProp::buildMesh(MeshBuilder& b) const {
    // Sizes below 5 cm, including zero and negative ones, are raised to it, so no box turns inside
    // out from the size alone.
    const Vector3 s = Vector3::max(size, Vector3(0.05f, 0.05f, 0.05f));
    ShapeRandom rnd(static_cast<std::uint32_t>(seed));
    // buildLightMesh sets the same two values; change them together so both shapes are built under
    // the same settings.
    b.shadeHeight = std::min(s.y, 1.2f);
    b.groundShade = 0.72f;
    switch (kind) {
        case TownPropKind::Crate: crate(b, Vector3::zero(), s, color); break;
        case TownPropKind::CrateStack: {
            // The lower crates sit 0.52 of a width either side of the middle, which leaves a slit
            // of 4% of the width: 4 cm for crates 1 m wide.
            crate(b, {-s.x * 0.52f, 0, 0}, s, color);
            crate(b, {s.x * 0.52f, 0, rnd.range(-0.1f, 0.1f)}, s, shade(color, 0.92f));
            // The third crate is built at the origin of a pushed frame, lifted by one crate
            // height, shifted by up to a fifth of the width and turned by up to 20 degrees. Each
            // push needs its pop, or later shapes would inherit the frame.
            b.push({rnd.range(-0.2f, 0.2f) * s.x, s.y, 0}, rnd.range(-20, 20));
            crate(b, Vector3::zero(), s, shade(color, 1.06f));
            b.pop();
            break;
        }
        case TownPropKind::Barrel: {
            // Only size.x sets the thickness; size.z has no effect on a barrel.
            const float r = s.x / 2;
            b.surface = Surface::Metal;
            b.color = color;
            b.cylinder(Vector3::zero(), r, s.y, 10, true);
            b.color = shade(color, 0.7f);
            for (float y : {0.12f * s.y, 0.82f * s.y}) b.cylinder({0, y, 0}, r + 0.015f, 0.06f, 10, true, true);
            b.color = shade(color, 0.85f);
            // Raised 5 mm so that it does not lie in the same plane as the barrel's top.
            b.disc({0, s.y + 0.005f, 0}, r * 0.85f, 10);
            break;
        }
        case TownPropKind::Bin: {
            b.surface = Surface::Metal;
            b.color = color;
            // The body starts 8 cm up to leave room for the wheels and ends where the lid begins.
            b.box({-s.x / 2, 0.08f, -s.z / 2}, {s.x / 2, s.y - 0.06f, s.z / 2}, F::Sides);
            b.color = accentColor;
            // The lid overhangs by 3 cm, but by 5 cm on the -z side, where the wheels are.
            b.box({-s.x / 2 - 0.03f, s.y - 0.06f, -s.z / 2 - 0.05f}, {s.x / 2 + 0.03f, s.y, s.z / 2 + 0.03f});
            b.color = kDark;
            for (float sx : {-1.0f, 1.0f}) {
                // The quarter turn lays the cylinder's axis along x. The wheel's centre is at
                // 0.09, equal to its radius, so it just touches the ground.
                b.push({sx * (s.x / 2 - 0.08f), 0.09f, -s.z / 2 + 0.08f}, Quaternion::euler(0, 0, 90));
                b.cylinder({0, -0.03f, 0}, 0.09f, 0.06f, 8, true, true);
                b.pop();
            }
            break;
        }
        case TownPropKind::Skip: {
            b.surface = Surface::Metal;
            b.color = color;
            b.box({-s.x / 2, 0.15f, -s.z / 2}, {s.x / 2, s.y - 0.1f, s.z / 2}, F::Sides);
            b.color = shade(color, 0.8f);
            // A collar 10 cm high round the body, 5 cm proud of it; its top face is left out.
            b.box({-s.x / 2 - 0.05f, s.y - 0.3f, -s.z / 2 - 0.05f}, {s.x / 2 + 0.05f, s.y - 0.2f, s.z / 2 + 0.05f}, F::Sides | F::Bottom);
            b.color = shade(color, 0.9f);
            // The lids tilt about the middle of the top, so one long edge rises and the other
            // sinks. At a depth of 1.5 m that is about 8 cm each way.
            b.push({0, s.y - 0.1f, 0}, Quaternion::euler(-6, 0, 0));
            b.box({-s.x / 2, 0, -s.z / 2}, {0, 0.06f, s.z / 2});
            // Starts 2 cm from the middle so the two lid halves read as separate.
            b.box({0.02f, 0, -s.z / 2}, {s.x / 2, 0.06f, s.z / 2});
            b.pop();
            b.color = kDark;
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) b.boxAt({sx * (s.x / 2 - 0.2f), 0.08f, sz * (s.z / 2 - 0.2f)}, {0.16f, 0.16f, 0.16f}, F::Sides);
            break;
        }
        case TownPropKind::PostBox: {
            b.surface = Surface::Metal;
            b.color = kDark;
            // All dimensions here are fixed, so size does not change the box's shape. The parts
            // stack up: the base ends at 0.12, where the body starts, and the body ends at 0.12 +
            // 1.15 = 1.27, where the dome is centred.
            b.cylinder(Vector3::zero(), 0.28f, 0.12f, 10, true);
            b.color = color;
            b.cylinder({0, 0.12f, 0}, 0.25f, 1.15f, 10, false);
            b.blob({0, 1.27f, 0}, {0.27f, 0.16f, 0.27f}, 4, 10, 0, 1, false);
            b.color = kDark;
            // The slot reaches z 0.27 and the plate below 0.26, just past the body's radius of
            // 0.25, so both show on its curved front.
            b.box({-0.12f, 0.98f, 0.2f}, {0.12f, 1.03f, 0.27f}, F::Front | F::Top | F::Bottom);
            b.color = kWhite;
            b.box({-0.09f, 0.72f, 0.21f}, {0.09f, 0.86f, 0.26f}, F::Front);
            break;
        }
        case TownPropKind::Planter: {
            b.surface = Surface::Stone;
            b.color = color;
            b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, s.y, s.z / 2}, F::Sides);
            // The rim is 6 cm high and overhangs by 5 cm; its top also closes the planter, as the
            // walls have no top face.
            b.box({-s.x / 2 - 0.05f, s.y, -s.z / 2 - 0.05f}, {s.x / 2 + 0.05f, s.y + 0.06f, s.z / 2 + 0.05f}, F::Sides | F::Top);
            b.surface = Surface::Leaves;
            // About one shrub per 0.7 m, and at least one. A planter 2 m long gets 2, centred at x
            // -0.5 and 0.5.
            const int n = std::max(1, static_cast<int>(s.x / 0.7f));
            for (int i = 0; i < n; ++i) {
                b.color = shade(accentColor, rnd.range(0.9f, 1.1f));
                const float x = -s.x / 2 + s.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
                // The width is capped at 0.45 so that long spacings do not swell the shrubs, and
                // the seed is offset by i so that neighbours differ in shape.
                b.blob({x, s.y, 0}, {std::min(0.45f, s.x / static_cast<float>(n) * 0.65f), 0.45f, s.z * 0.42f}, 3, 6, 0.15f,
                       static_cast<std::uint32_t>(seed + i), false);
            }
            break;
        }
        case TownPropKind::FlowerBed: {
            b.surface = Surface::Stone;
            b.color = kStone;
            // The kerb is 16 cm high whatever size.y is; only the length and width of the bed
            // follow the size.
            b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, 0.16f, s.z / 2}, F::Sides);
            b.surface = Surface::Soil;
            b.color = Color{0.36f, 0.25f, 0.17f, 1};
            // The soil lies 3 cm below the kerb's top and is inset by 8 cm, the kerb's thickness.
            b.quad({-s.x / 2 + 0.08f, 0.13f, -s.z / 2 + 0.08f}, {-s.x / 2 + 0.08f, 0.13f, s.z / 2 - 0.08f},
                   {s.x / 2 - 0.08f, 0.13f, s.z / 2 - 0.08f}, {s.x / 2 - 0.08f, 0.13f, -s.z / 2 + 0.08f}, Vector3::up());
            b.surface = Surface::Stone;
            b.color = kStone;
            // Four strips form the kerb's top. The first two take the full length and the others
            // fit between them, so the corners are covered once.
            b.box({-s.x / 2, 0.13f, -s.z / 2}, {s.x / 2, 0.16f, -s.z / 2 + 0.08f}, F::Top);
            b.box({-s.x / 2, 0.13f, s.z / 2 - 0.08f}, {s.x / 2, 0.16f, s.z / 2}, F::Top);
            b.box({-s.x / 2, 0.13f, -s.z / 2 + 0.08f}, {-s.x / 2 + 0.08f, 0.16f, s.z / 2 - 0.08f}, F::Top);
            b.box({s.x / 2 - 0.08f, 0.13f, -s.z / 2 + 0.08f}, {s.x / 2, 0.16f, s.z / 2 - 0.08f}, F::Top);
            static const Color petals[] = {{0.95f, 0.3f, 0.35f, 1}, {0.98f, 0.85f, 0.2f, 1}, {0.75f, 0.45f, 0.9f, 1},
                                           {0.98f, 0.98f, 0.95f, 1}, {1.0f, 0.55f, 0.2f, 1}};
            b.surface = Surface::Leaves;
            // Three plants per square metre and at least three in all: a bed of 2 by 1 gets 6.
            const int n = std::max(3, static_cast<int>(s.x * s.z * 3));
            for (int i = 0; i < n; ++i) {
                // Plants keep 20 cm from the outer edge, so the kerb stays visible.
                const float x = rnd.range(-s.x / 2 + 0.2f, s.x / 2 - 0.2f), z = rnd.range(-s.z / 2 + 0.2f, s.z / 2 - 0.2f);
                // Roughly a third of the plants are foliage, which is wider and lower than the
                // flowers.
                const bool leaf = rnd.next() < 0.35f;
                // The remainder keeps the index within the five colours even if the draw were to
                // reach 1.
                b.color = leaf ? shade(accentColor, rnd.range(0.85f, 1.1f)) : petals[static_cast<int>(rnd.next() * 5) % 5];
                const float r = leaf ? 0.22f : 0.13f;
                b.blob({x, 0.13f, z}, {r, leaf ? 0.25f : 0.32f, r}, 2, 5, 0.2f, static_cast<std::uint32_t>(i + seed * 31), false);
            }
            break;
        }
        case TownPropKind::Fountain: {
            // size.x is the radius here, not the width: a value of 2 gives a fountain 4 m across.
            const float r = s.x, rim = 0.3f;
            const int n = 20;
            b.surface = Surface::Stone;
            b.color = color;
            // Three rings make the basin: the outer wall, the flat rim 0.3 wide, and the inner
            // wall, which faces the axis and goes down only to the water at 0.45.
            ring(b, r, 0, r, 0.6f, n, 1);
            ring(b, r - rim, 0.6f, r, 0.6f, n, 1);
            ring(b, r - rim, 0.45f, r - rim, 0.6f, n, -1);
            b.surface = Surface::Water;
            b.color = accentColor;
            b.disc({0, 0.45f, 0}, r - rim, n);
            b.surface = Surface::Stone;
            b.color = shade(color, 0.95f);
            // The column ends at 0.45 + 1.3 = 1.75, inside the upper bowl, which spans 1.55 to
            // 1.8. The spout starts at that same 1.75.
            b.cylinder({0, 0.45f, 0}, 0.3f, 1.3f, 10, false);
            b.cylinder({0, 1.55f, 0}, 0.25f, 0.25f, 10, true, true, r * 0.4f);
            b.cylinder({0, 1.75f, 0}, 0.15f, 0.55f, 8, true);
            b.surface = Surface::Water;
            b.color = shade(accentColor, 1.25f);
            // The upper water lies 1 cm above the bowl's top at 1.8, and is slightly narrower so
            // that a rim shows round it.
            b.disc({0, 1.81f, 0}, r * 0.36f, 12);
            b.blob({0, 2.35f, 0}, {0.16f, 0.3f, 0.16f}, 3, 6, 0.2f, 5);
            break;
        }
        case TownPropKind::Pond: {
            // Water with a ragged stony rim, reeds and lily pads; size.x and size.z are the radii.
            const int n = 24;
            // One factor per corner, drawn once and used by the bank, water, stones and reeds, so
            // they all follow the same ragged line. buildLightMesh relies on these being the first
            // numbers drawn.
            std::vector<float> k(n);
            for (float& v : k) v = rnd.range(0.9f, 1.08f);
            // Gives the shoreline at corner i, moved outwards by grow metres or inwards when it is
            // negative. The remainder makes corner n equal corner 0, which closes the loop without
            // a seam.
            auto edge = [&](int i, float grow) {
                const float a = 2 * PI * static_cast<float>(i % n) / static_cast<float>(n);
                return Vector3(std::cos(a) * (s.x * k[i % n] + grow), 0, std::sin(a) * (s.z * k[i % n] + grow));
            };
            b.surface = Surface::Soil;
            b.color = Color{0.45f, 0.42f, 0.3f, 1};
            for (int i = 0; i < n; ++i) {
                const Vector3 a0 = edge(i, 0), a1 = edge(i + 1, 0), b0 = edge(i, 0.9f), b1 = edge(i + 1, 0.9f);
                // The bank starts at 0.025, just under the water's 0.03, so the two do not share a
                // plane where they meet.
                b.quad(a0 + Vector3(0, 0.025f, 0), b0 + Vector3(0, 0.02f, 0), b1 + Vector3(0, 0.02f, 0), a1 + Vector3(0, 0.025f, 0),
                       Vector3::up());
            }
            b.surface = Surface::Water;
            b.color = color;
            for (int i = 0; i < n; ++i) b.tri({0, 0.03f, 0}, edge(i, 0) + Vector3(0, 0.03f, 0), edge(i + 1, 0) + Vector3(0, 0.03f, 0), Vector3::up());
            b.surface = Surface::Stone;
            for (int i = 0; i < n; ++i) {
                // Centred 0.45 outside the shore, the middle of the 0.9 wide bank.
                const Vector3 p = edge(i, 0.45f);
                b.color = shade(kStone, rnd.range(0.85f, 1.1f));
                b.blob(p, {rnd.range(0.35f, 0.6f), rnd.range(0.2f, 0.35f), rnd.range(0.35f, 0.55f)}, 2, 5, 0.25f,
                       static_cast<std::uint32_t>(i + 1), false);
            }
            b.surface = Surface::Leaves;
            for (int c = 0; c < 5; ++c) {
                // Five clumps of reeds, each round a random corner and 0.4 inside the shore, so
                // they stand in the water.
                const Vector3 p = edge(static_cast<int>(rnd.next() * n), -0.4f);
                for (int j = 0; j < 6; ++j) {
                    b.color = shade(accentColor, rnd.range(0.8f, 1.1f));
                    b.cone(p + Vector3(rnd.range(-0.4f, 0.4f), 0, rnd.range(-0.4f, 0.4f)), 0.05f, rnd.range(0.8f, 1.4f), 4, false);
                }
            }
            for (int j = 0; j < 9; ++j) {
                // The shoreline factor is at least 0.9, so pads centred at up to 0.75 of the radii
                // always have their centres over water.
                const float a = rnd.range(0, 2 * PI), d = rnd.range(0.2f, 0.75f);
                b.color = shade(accentColor, rnd.range(1.0f, 1.25f));
                // At 0.045 the pads float 1.5 cm above the water, which avoids flicker between the
                // two.
                b.disc({std::cos(a) * s.x * d, 0.045f, std::sin(a) * s.z * d}, rnd.range(0.25f, 0.45f), 7);
            }
            break;
        }
        case TownPropKind::Bollard: {
            b.surface = Surface::Metal;
            b.color = color;
            // The thickness is fixed at a radius of 0.1; only the height follows size.
            b.cylinder(Vector3::zero(), 0.1f, s.y, 8, false);
            b.blob({0, s.y, 0}, {0.1f, 0.06f, 0.1f}, 2, 8, 0, 1, false);
            b.surface = Surface::Trim;
            b.color = kWhite;
            // The white band is 5 mm wider in radius than the post so that it shows, and runs from
            // 20 to 12 cm below the top.
            b.cylinder({0, s.y - 0.2f, 0}, 0.105f, 0.08f, 8, false);
            break;
        }
        case TownPropKind::BusShelter: {
            const float w = s.x / 2, h = s.y, d = s.z;
            b.surface = Surface::Metal;
            b.color = color;
            // Posts stand at z 0 and z d. The long glass pane is at z 0, so the shelter is open
            // towards +z.
            for (float x : {-w, w}) {
                b.box({x - 0.05f, 0, -0.05f}, {x + 0.05f, h, 0.05f}, F::Sides);
                b.box({x - 0.05f, 0, d - 0.05f}, {x + 0.05f, h, d + 0.05f}, F::Sides);
            }
            b.box({-w - 0.15f, h, -0.15f}, {w + 0.15f, h + 0.12f, d + 0.2f});
            b.surface = Surface::Glass;
            b.color = Color{0.55f, 0.68f, 0.75f, 1};
            // Only the two large faces are made; the pane's thin edges are left out.
            b.box({-w + 0.05f, 0.15f, -0.02f}, {w - 0.05f, h - 0.1f, 0.02f}, F::Front | F::Back);
            // The side panes stop 0.3 short of the front posts' centres.
            b.box({-w - 0.02f, 0.15f, 0.05f}, {-w + 0.02f, h - 0.1f, d - 0.3f}, F::Left | F::Right);
            b.box({w - 0.02f, 0.15f, 0.05f}, {w + 0.02f, h - 0.1f, d - 0.3f}, F::Left | F::Right);
            b.surface = Surface::Trim;
            b.color = accentColor;
            // The panel stands just inside the back pane. The bench below ends at w - 1.3, which
            // is 0.2 before the panel starts at w - 1.1.
            b.box({w - 1.1f, 0.9f, 0.03f}, {w - 0.15f, 2.0f, 0.06f}, F::Front);
            b.surface = Surface::Wood;
            b.color = Color{0.6f, 0.42f, 0.26f, 1};
            b.box({-w + 0.2f, 0.45f, 0.1f}, {w - 1.3f, 0.5f, 0.45f});
            b.surface = Surface::Metal;
            b.color = color;
            // The stop's pole is separate, half a metre beyond the shelter's +x side, and its
            // height of 2.6 does not follow size.
            b.box({w + 0.5f, 0, d - 0.04f}, {w + 0.56f, 2.6f, d + 0.02f}, F::Sides);
            // The quarter turn about x points the disc's axis along z. Starting at -0.03 with a
            // thickness of 0.06 centres it on the pole's top.
            b.push({w + 0.53f, 2.6f, d}, Quaternion::euler(90, 0, 0));
            b.color = accentColor;
            b.cylinder({0, -0.03f, 0}, 0.3f, 0.06f, 12, true, true);
            b.pop();
            break;
        }
        case TownPropKind::PicnicTable: {
            // Only the length follows size; heights and depths are fixed, so changing one of the
            // numbers below means matching the others.
            const float w = s.x / 2;
            b.surface = Surface::Wood;
            b.color = color;
            b.box({-w, 0.72f, -0.4f}, {w, 0.77f, 0.4f});
            for (float z : {-0.72f, 0.72f}) b.box({-w, 0.42f, z - 0.14f}, {w, 0.46f, z + 0.14f});
            b.color = shade(color, 0.85f);
            for (float x : {-w + 0.25f, w - 0.25f}) {
                b.box({x - 0.04f, 0, -0.35f}, {x + 0.04f, 0.72f, -0.27f}, F::Sides);
                b.box({x - 0.04f, 0, 0.27f}, {x + 0.04f, 0.72f, 0.35f}, F::Sides);
                // The crossbeam carries the seats: it ends at height 0.42, where they start, and
                // reaches 0.86 to each side, their outer edge at 0.72 + 0.14.
                b.box({x - 0.04f, 0.38f, -0.86f}, {x + 0.04f, 0.42f, 0.86f}, F::Sides | F::Bottom);
            }
            break;
        }
        case TownPropKind::Swings: {
            const float w = s.x / 2, h = s.y;
            b.surface = Surface::Metal;
            b.color = color;
            for (float x : {-w, w})
                for (float sz : {-1.0f, 1.0f}) {
                    b.push({x, 0, sz * 0.7f}, Quaternion::euler(sz * 17, 0, 0));
                    // A leg leaning 17 degrees must be longer than the frame is high to reach h:
                    // for 2.3 m it is 2.3 / 0.956, about 2.4 m.
                    b.cylinder(Vector3::zero(), 0.06f, h / std::cos(17 * Deg2Rad), 6, false);
                    b.pop();
                }
            // Turned to lie along x, the bar begins at -w - 0.1 and is 2w + 0.2 long, so it
            // overhangs the frame by 10 cm at both ends.
            b.push({0, h, 0}, Quaternion::euler(0, 0, 90));
            b.cylinder({0, -w - 0.1f, 0}, 0.07f, 2 * w + 0.2f, 6, true, true);
            b.pop();
            for (float x : {-w / 2, w / 2}) {
                b.color = kDark;
                // The two ropes run from the seat, whose top is at 0.47, up to the bar's axis at
                // h.
                b.box({x - 0.22f, 0.45f, -0.01f}, {x - 0.2f, h, 0.01f}, F::Sides);
                b.box({x + 0.2f, 0.45f, -0.01f}, {x + 0.22f, h, 0.01f}, F::Sides);
                b.surface = Surface::Trim;
                b.color = accentColor;
                b.box({x - 0.25f, 0.42f, -0.12f}, {x + 0.25f, 0.47f, 0.12f});
                // Puts Metal back for the next pass, whose ropes set only the colour and would
                // otherwise take the seat's Trim.
                b.surface = Surface::Metal;
                b.color = color;
            }
            break;
        }
        case TownPropKind::Slide: {
            const float h = s.y;
            b.surface = Surface::Metal;
            b.color = color;
            // The posts pass the platform at h and go on 0.9 m to serve as rails. size.x is not
            // used: the tower's width is fixed.
            for (float x : {-0.35f, 0.35f})
                for (float z : {-0.35f, 0.35f}) b.box({x - 0.05f, 0, z - 0.05f}, {x + 0.05f, h + 0.9f, z + 0.05f}, F::Sides | F::Top);
            b.surface = Surface::Wood;
            b.color = accentColor;
            b.box({-0.4f, h - 0.08f, -0.4f}, {0.4f, h, 0.4f});
            b.surface = Surface::Metal;
            b.color = color;
            for (float x : {-0.3f, 0.3f}) b.box({x - 0.03f, 0, -1.2f}, {x + 0.03f, h, -1.14f}, F::Sides);
            // Four rungs at fifths of the height, leaving out the ground and the top: at 1.5 m
            // they are at 0.3, 0.6, 0.9 and 1.2.
            for (int i = 1; i < 5; ++i) b.box({-0.3f, h * static_cast<float>(i) / 5, -1.19f}, {0.3f, h * static_cast<float>(i) / 5 + 0.04f, -1.15f});
            // size.z is the chute's horizontal run. With a run of 2 and a height of 1.5 the chute
            // is 2.5 long and tilted by about 37 degrees.
            const float run = s.z, len = std::hypot(run, h), a = std::atan2(h, run) * Rad2Deg;
            b.surface = Surface::Trim;
            b.color = accentColor;
            // The chute is built round its own middle, so the frame goes halfway down the slope
            // and half the run beyond the platform's edge at z 0.4.
            b.push({0, h / 2 + 0.05f, 0.4f + run / 2}, Quaternion::euler(a, 0, 0));
            b.box({-0.3f, -0.03f, -len / 2}, {0.3f, 0.03f, len / 2});
            b.box({-0.33f, 0.03f, -len / 2}, {-0.29f, 0.2f, len / 2});
            b.box({0.29f, 0.03f, -len / 2}, {0.33f, 0.2f, len / 2});
            b.pop();
            break;
        }
        case TownPropKind::Goal: {
            const float w = s.x / 2, h = s.y, d = s.z;
            b.surface = Surface::Trim;
            b.color = kWhite;
            for (float x : {-w, w}) b.box({x - 0.05f, 0, -0.05f}, {x + 0.05f, h, 0.05f}, F::Sides);
            // The crossbar's underside is at h, so size.y is the clear height of the opening. The
            // mouth is at z 0 and the net goes back to -d.
            b.box({-w - 0.05f, h, -0.05f}, {w + 0.05f, h + 0.1f, 0.05f});
            b.surface = Surface::Metal;
            b.color = Color{0.8f, 0.8f, 0.8f, 1};
            for (float x : {-w, w}) b.box({x - 0.02f, 0, -d}, {x + 0.02f, 0.04f, 0}, F::Sides | F::Top);
            b.box({-w, 0, -d - 0.02f}, {w, 0.04f, -d + 0.02f}, F::Sides | F::Top);
            // The net: sides and a sloping back, seen from both sides.
            b.surface = Surface::Net;
            b.color = Color{0.92f, 0.92f, 0.9f, 1};
            // Each net face is made twice with opposite hints, since one copy would show from one
            // side only.
            for (float x : {-w, w})
                for (float side : {-1.0f, 1.0f}) b.tri({x, 0, 0}, {x, h, 0}, {x, 0, -d}, Vector3(side, 0, 0));
            // The back slopes from the crossbar down to the ground bar, so its normal has both an
            // upward and a backward part. The hint has both as well and so picks the right side
            // for any height and depth.
            for (float side : {-1.0f, 1.0f}) b.quad({-w, h, 0}, {w, h, 0}, {w, 0, -d}, {-w, 0, -d}, Vector3(0, side, -side));
            break;
        }
        case TownPropKind::Hoop: {
            b.surface = Surface::Metal;
            b.color = color;
            b.cylinder(Vector3::zero(), 0.08f, s.y, 8, true);
            // The arm reaches z 0.6, exactly where the board begins.
            b.box({-0.04f, s.y - 0.15f, 0}, {0.04f, s.y - 0.05f, 0.6f}, F::Sides | F::Top | F::Bottom);
            b.surface = Surface::Trim;
            b.color = kWhite;
            b.box({-0.9f, s.y - 0.4f, 0.6f}, {0.9f, s.y + 0.65f, 0.66f});
            b.color = accentColor;
            b.box({-0.3f, s.y - 0.3f, 0.66f}, {0.3f, s.y + 0.15f, 0.67f}, F::Front);
            b.surface = Surface::Metal;
            b.color = Color{0.95f, 0.45f, 0.1f, 1};
            // The rim is suggested by eight separate blocks on a circle of radius 0.23. Centred at
            // z 0.92, the circle comes within 3 cm of the board's front at 0.66.
            for (int i = 0; i < 8; ++i) {
                const float a = 2 * PI * static_cast<float>(i) / 8;
                b.boxAt({std::cos(a) * 0.23f, s.y - 0.25f, 0.92f + std::sin(a) * 0.23f}, {0.07f, 0.03f, 0.07f});
            }
            break;
        }
        case TownPropKind::Sign: {
            b.surface = Surface::Metal;
            b.color = Color{0.6f, 0.62f, 0.64f, 1};
            b.cylinder(Vector3::zero(), 0.04f, s.y, 6, true);
            b.surface = Surface::Trim;
            b.color = color;
            // size.z is the board's height, not its depth: with size.y 2.2 and size.z 0.6 the
            // board spans 1.6 to 2.2. It starts at z 0.04, the pole's radius, so it sits in front
            // of the pole.
            b.box({-s.x / 2, s.y - s.z, 0.04f}, {s.x / 2, s.y, 0.08f});
            b.color = accentColor;
            // The face stands 5 mm proud and 6 cm in from the edges, which leaves a border in the
            // main colour.
            b.box({-s.x / 2 + 0.06f, s.y - s.z + 0.06f, 0.08f}, {s.x / 2 - 0.06f, s.y - 0.06f, 0.085f}, F::Front);
            break;
        }
        case TownPropKind::Rock: {
            b.surface = Surface::Stone;
            b.color = color;
            // The centre is at 0.3 of the height and the vertical radius is 0.75 of it, so a 1 m
            // rock goes nominally from 0.45 below ground to 1.05 above and looks embedded.
            b.blob({0, s.y * 0.3f, 0}, {s.x / 2, s.y * 0.75f, s.z / 2}, 3, 6, 0.28f, static_cast<std::uint32_t>(seed), false);
            break;
        }
        case TownPropKind::Parasol: {
            b.surface = Surface::Metal;
            b.color = kDark;
            b.cylinder(Vector3::zero(), 0.25f, 0.05f, 8, true);
            // The pole ends at 0.05 + 2.3 = 2.35, the peak of the canopy.
            b.cylinder({0, 0.05f, 0}, 0.03f, 2.3f, 6, true);
            b.surface = Surface::Fabric;
            for (int i = 0; i < 8; ++i) {
                // size.x is the canopy's radius. Eight panels is an even number, so the two
                // colours still alternate where the circle closes.
                const float a0 = 2 * PI * static_cast<float>(i) / 8, a1 = 2 * PI * static_cast<float>(i + 1) / 8;
                b.color = i % 2 ? kWhite : accentColor;
                b.tri({std::cos(a0) * s.x, 1.95f, std::sin(a0) * s.x}, {0, 2.35f, 0}, {std::cos(a1) * s.x, 1.95f, std::sin(a1) * s.x},
                      Vector3::up());
                // The same panel again facing down, so the canopy is also seen from beneath.
                b.tri({std::cos(a0) * s.x, 1.95f, std::sin(a0) * s.x}, {0, 2.35f, 0}, {std::cos(a1) * s.x, 1.95f, std::sin(a1) * s.x},
                      Vector3::down());
            }
            b.surface = Surface::Wood;
            b.color = color;
            // The prop's main colour goes to the table top; the canopy takes the accent colour.
            b.cylinder({0, 0.72f, 0}, 0.45f, 0.04f, 10, true, true);
            break;
        }
        case TownPropKind::Hydrant: {
            b.surface = Surface::Metal;
            b.color = color;
            // The hydrant's dimensions are all fixed, so size does not change its shape. The base
            // ends at 0.1 and the body at 0.6, where the cap is centred.
            b.cylinder(Vector3::zero(), 0.14f, 0.1f, 8, true);
            b.cylinder({0, 0.1f, 0}, 0.11f, 0.5f, 8, false);
            b.blob({0, 0.6f, 0}, {0.12f, 0.1f, 0.12f}, 2, 8, 0, 1, false);
            b.push({0, 0.42f, 0}, Quaternion::euler(0, 0, 90));
            // One cylinder through the body makes both outlets: it reaches 0.18 to each side and
            // so shows 7 cm beyond the radius of 0.11.
            b.cylinder({0, -0.18f, 0}, 0.05f, 0.36f, 6, true, true);
            b.pop();
            break;
        }
    }
}

}  // namespace dd

namespace dd {

// From afar: the outline of the kinds that are many or made of many small parts (crates,
// barrels, bins, beds of flowers, bollards, the fountain and the pond); the rest as they are.
bool TownProp::buildLightMesh(MeshBuilder& b) const {
    // The same minimum as in buildMesh, so both shapes have the same outline for tiny sizes.
    const Vector3 s = Vector3::max(size, Vector3(0.05f, 0.05f, 0.05f));
    ShapeRandom rnd(static_cast<std::uint32_t>(seed));
    b.shadeHeight = std::min(s.y, 1.2f);
    b.groundShade = 0.72f;
    // A crate without its bands and posts, placed by the middle of its base like crate.
    auto block = [&](Vector3 c, Vector3 sz, Color col) {
        b.surface = Surface::Wood;
        b.color = col;
        b.box({c.x - sz.x / 2, c.y, c.z - sz.z / 2}, {c.x + sz.x / 2, c.y + sz.y, c.z + sz.z / 2}, F::Sides | F::Top);
    };
    switch (kind) {
        case TownPropKind::Crate: block(Vector3::zero(), s, color); return true;
        case TownPropKind::CrateStack: {
            block({-s.x * 0.52f, 0, 0}, s, color);
            // The draws match those in buildMesh in ranges and order, so the three crates stand
            // exactly where the detailed ones do.
            block({s.x * 0.52f, 0, rnd.range(-0.1f, 0.1f)}, s, shade(color, 0.92f));
            b.push({rnd.range(-0.2f, 0.2f) * s.x, s.y, 0}, rnd.range(-20, 20));
            block(Vector3::zero(), s, shade(color, 1.06f));
            b.pop();
            return true;
        }
        case TownPropKind::Barrel:
            b.surface = Surface::Metal;
            b.color = color;
            // Six sides instead of ten, and no hoops.
            b.cylinder(Vector3::zero(), s.x / 2, s.y, 6, true);
            return true;
        case TownPropKind::Bin:
            b.surface = Surface::Metal;
            b.color = color;
            // The body goes down to the ground to stand in for the wheels left out here.
            b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, s.y - 0.06f, s.z / 2}, F::Sides);
            b.color = accentColor;
            b.box({-s.x / 2 - 0.03f, s.y - 0.06f, -s.z / 2 - 0.05f}, {s.x / 2 + 0.03f, s.y, s.z / 2 + 0.03f}, F::Sides | F::Top);
            return true;
        case TownPropKind::Skip:
            b.surface = Surface::Metal;
            b.color = color;
            b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, s.y - 0.1f, s.z / 2}, F::Sides);
            b.color = shade(color, 0.9f);
            // A flat top replaces the two tilted lids; it also closes the body, which has sides
            // only.
            b.quad({-s.x / 2, s.y - 0.1f, -s.z / 2}, {-s.x / 2, s.y - 0.1f, s.z / 2}, {s.x / 2, s.y - 0.1f, s.z / 2},
                   {s.x / 2, s.y - 0.1f, -s.z / 2}, Vector3::up());
            return true;
        case TownPropKind::PostBox:
            b.surface = Surface::Metal;
            b.color = color;
            // One cylinder stands for base, body and dome; its 1.4 is close to the dome's top at
            // 1.27 + 0.16.
            b.cylinder(Vector3::zero(), 0.25f, 1.4f, 6, true);
            return true;
        case TownPropKind::Planter:
            b.surface = Surface::Stone;
            b.color = color;
            // The walls take the rim's outline, so one box does for both.
            b.box({-s.x / 2 - 0.05f, 0, -s.z / 2 - 0.05f}, {s.x / 2 + 0.05f, s.y + 0.06f, s.z / 2 + 0.05f}, F::Sides | F::Top);
            b.surface = Surface::Leaves;
            b.color = accentColor;
            b.box({-s.x / 2 + 0.05f, s.y + 0.06f, -s.z * 0.38f}, {s.x / 2 - 0.05f, s.y + 0.36f, s.z * 0.38f}, F::Sides | F::Top);
            return true;
        case TownPropKind::FlowerBed: {
            b.surface = Surface::Stone;
            b.color = kStone;
            b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, 0.16f, s.z / 2}, F::Sides);
            // The flowers as patches of their colours about a metre across.
            static const Color petals[] = {{0.95f, 0.3f, 0.35f, 1}, {0.98f, 0.85f, 0.2f, 1}, {0.75f, 0.45f, 0.9f, 1},
                                           {0.98f, 0.98f, 0.95f, 1}, {1.0f, 0.55f, 0.2f, 1}};
            b.surface = Surface::Leaves;
            // Rounds down, with at least one patch each way: a bed of 3 by 1.5 gets 2 by 1
            // patches, each 1.5 m square.
            const int nx = std::max(1, static_cast<int>(s.x / 1.2f)), nz = std::max(1, static_cast<int>(s.z / 1.2f));
            for (int i = 0; i < nx; ++i)
                for (int j = 0; j < nz; ++j) {
                    const float x0 = -s.x / 2 + s.x * static_cast<float>(i) / nx, x1 = -s.x / 2 + s.x * static_cast<float>(i + 1) / nx;
                    const float z0 = -s.z / 2 + s.z * static_cast<float>(j) / nz, z1 = -s.z / 2 + s.z * static_cast<float>(j + 1) / nz;
                    // Half petal colour and half foliage, to stand for the mix of both in the
                    // detailed bed.
                    b.color = mix(shade(accentColor, 0.95f), petals[static_cast<int>(rnd.next() * 5) % 5], 0.5f);
                    b.quad({x0, 0.3f, z0}, {x0, 0.3f, z1}, {x1, 0.3f, z1}, {x1, 0.3f, z0}, Vector3::up());
                }
            return true;
        }
        case TownPropKind::Fountain: {
            const float r = s.x;
            b.surface = Surface::Stone;
            b.color = color;
            // The basin becomes a plain drum without an inner wall, so the water below is raised
            // from 0.45 to the drum's top at 0.6 and covers nearly all of it.
            b.cylinder(Vector3::zero(), r, 0.6f, 10, false);
            b.surface = Surface::Water;
            b.color = accentColor;
            b.disc({0, 0.6f, 0}, r - 0.05f, 10);
            b.surface = Surface::Stone;
            b.color = shade(color, 0.95f);
            // Ends at 0.6 + 1.15 = 1.75, the same height as the detailed column, so the bowl and
            // spout above keep their places.
            b.cylinder({0, 0.6f, 0}, 0.3f, 1.15f, 6, false);
            b.cylinder({0, 1.55f, 0}, 0.25f, 0.25f, 6, true, true, r * 0.4f);
            b.cylinder({0, 1.75f, 0}, 0.15f, 0.55f, 6, true);
            return true;
        }
        case TownPropKind::Pond: {
            const int n = 12;
            // All 24 factors are drawn although 12 are used. Corner i takes factor 2i, and its
            // angle i / 12 equals 2i / 24 of a turn, so each corner falls on one of the detailed
            // shoreline.
            std::vector<float> k(24);
            for (float& v : k) v = rnd.range(0.9f, 1.08f);
            auto edge = [&](int i, float grow) {
                const float a = 2 * mathf::PI * static_cast<float>(i % n) / static_cast<float>(n);
                return Vector3(std::cos(a) * (s.x * k[(i % n) * 2] + grow), 0, std::sin(a) * (s.z * k[(i % n) * 2] + grow));
            };
            b.surface = Surface::Stone;
            b.color = shade(kStone, 0.95f);
            for (int i = 0; i < n; ++i) {
                const Vector3 a0 = edge(i, 0), a1 = edge(i + 1, 0), b0 = edge(i, 0.9f), b1 = edge(i + 1, 0.9f);
                // The bank's inner edge is raised to 0.1 and coloured as stone, in place of the
                // separate stones.
                b.quad(a0 + Vector3(0, 0.1f, 0), b0 + Vector3(0, 0.03f, 0), b1 + Vector3(0, 0.03f, 0), a1 + Vector3(0, 0.1f, 0),
                       Vector3::up());
            }
            b.surface = Surface::Water;
            b.color = color;
            for (int i = 0; i < n; ++i) b.tri({0, 0.03f, 0}, edge(i, 0) + Vector3(0, 0.03f, 0), edge(i + 1, 0) + Vector3(0, 0.03f, 0), Vector3::up());
            return true;
        }
        case TownPropKind::Bollard:
            b.surface = Surface::Metal;
            b.color = color;
            b.cylinder(Vector3::zero(), 0.1f, s.y, 4, true);
            return true;
        case TownPropKind::Hydrant:
            b.surface = Surface::Metal;
            b.color = color;
            b.cylinder(Vector3::zero(), 0.12f, 0.66f, 4, true);
            return true;
        case TownPropKind::Rock:
            b.surface = Surface::Stone;
            b.color = color;
            // The same centre, radii and seed as the detailed rock, with fewer divisions.
            b.blob({0, s.y * 0.3f, 0}, {s.x / 2, s.y * 0.75f, s.z / 2}, 2, 5, 0.28f, static_cast<std::uint32_t>(seed), false);
            return true;
        // The remaining kinds keep their full mesh in far views, as will a new kind until it gets
        // a case here.
        default: return false;
    }
}

}  // namespace dd
