/*
 * Builds a whole building as boxes, quads and triangles from a few measures, colours and a seed.
 * The three mesh builders all run the same routine with a detail level of 0, 1 or 2, which decides
 * what is flattened or left out. The routine clamps the measures, lays plinth and walls, dresses
 * each wall in that wall's own frame, then adds the roof in the building's frame. The mesh builder
 * carries the current surface, colour and frame from step to step, so these are set again after
 * each helper that changes them, and every push needs its pop.
 */
#include "town/town_building.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/type_builder.h"

namespace dd {

using namespace mathf;

DD_REGISTER(TownBuilding) {
    t.field("kind", &TownBuilding::kind);
    t.field("roof", &TownBuilding::roof);
    t.field("width", &TownBuilding::width);
    t.field("depth", &TownBuilding::depth);
    t.field("storeys", &TownBuilding::storeys);
    t.field("storeyHeight", &TownBuilding::storeyHeight);
    t.field("roofPitch", &TownBuilding::roofPitch);
    t.field("roofOverhang", &TownBuilding::roofOverhang);
    t.field("wallSurface", &TownBuilding::wallSurface);
    t.field("wallColor", &TownBuilding::wallColor);
    t.field("roofColor", &TownBuilding::roofColor);
    t.field("trimColor", &TownBuilding::trimColor);
    t.field("doorColor", &TownBuilding::doorColor);
    t.field("accentColor", &TownBuilding::accentColor);
    t.field("windowWidth", &TownBuilding::windowWidth);
    t.field("windowHeight", &TownBuilding::windowHeight);
    t.field("windowSpacing", &TownBuilding::windowSpacing);
    t.field("doorOffset", &TownBuilding::doorOffset);
    t.field("chimney", &TownBuilding::chimney);
    t.field("porch", &TownBuilding::porch);
    t.field("shutters", &TownBuilding::shutters);
    t.field("seed", &TownBuilding::seed);
}

// Holds every registered field, the seed too, because it decides curtains and roof plant. A new
// field that changes the shape must be added here as well. Values go in unclamped: widths of 1 and
// 1.5 both build as 2 but are written differently.
std::string TownBuilding::meshKey() const {
    MeshKey k("b");
    k << static_cast<int>(kind) << static_cast<int>(roof) << width << depth << storeys << storeyHeight << roofPitch
      << roofOverhang << static_cast<int>(wallSurface) << wallColor << roofColor << trimColor << doorColor << accentColor
      << windowWidth << windowHeight << windowSpacing << doorOffset << chimney << porch << shutters << seed;
    return k.str();
}

namespace {

using F = MeshBuilder::Face;
// For parts that stand out from a wall: the back face lies against the wall and is left out.
constexpr unsigned kProud = F::Front | F::Left | F::Right | F::Top | F::Bottom;
// Window frames and sills: their undersides are never looked at.
constexpr unsigned kFrame = F::Front | F::Left | F::Right | F::Top;

const Color kGlass{0.30f, 0.40f, 0.50f, 1};
const Color kGlassSky{0.62f, 0.74f, 0.84f, 1};
const Color kCurtain{0.93f, 0.80f, 0.56f, 1};
const Color kStone{0.62f, 0.60f, 0.57f, 1};
const Color kMetal{0.55f, 0.58f, 0.60f, 1};

// One wall, seen from outside: x runs along it, z points out of it, y up from the ground.
struct Wall {
    // Foot of the wall at the middle of its length, so x runs from -length / 2 to length / 2.
    Vector3 origin;
    // Degrees about the vertical that turn local z to point away from the building.
    float yaw;
    float length;
    // The back wall has both flags false; door, shop front and balconies ask for front.
    bool front;
    bool side;
};

// The glass of a window or a pane, upper part catching the sky.
void pane(MeshBuilder& b, float x0, float x1, float y0, float y1, float z, bool curtain) {
    b.surface = Surface::Glass;
    // The split lies at 58% of the height: glass from 0.9 to 2.4 changes colour at 0.9 + 1.5 *
    // 0.58 = 1.77. Surface and colour stay changed on return, so the caller must set its own again
    // before adding more parts.
    const float ym = y0 + (y1 - y0) * 0.58f;
    b.color = curtain ? kCurtain : kGlass;
    b.quad({x0, y0, z}, {x0, ym, z}, {x1, ym, z}, {x1, y0, z}, Vector3::forward());
    b.color = kGlassSky;
    b.quad({x0, ym, z}, {x0, y1, z}, {x1, y1, z}, {x1, ym, z}, Vector3::forward());
}

// The same window as one flat pane of its mean colour.
void flatPane(MeshBuilder& b, float x0, float x1, float y0, float y1, float z, bool curtain) {
    b.surface = Surface::Glass;
    // The weight 0.42 is the share of the height that the sky colour takes in the two-part pane (1
    // - 0.58), so the average colour holds when the looks switch.
    b.color = mix(curtain ? kCurtain : kGlass, kGlassSky, 0.42f);
    b.quad({x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}, Vector3::forward());
}

}  // namespace

void TownBuilding::buildMesh(MeshBuilder& b) const { build(b, 0); }

// From afar: the same walls, roof and openings, with frames, bars, sills and shutters as flat
// faces on the wall, and the small parts (door handles, letters, mullions) left out.
bool TownBuilding::buildLightMesh(MeshBuilder& b) const {
    build(b, 1);
    return true;
}

// From farthest: the same again with every window one pane of its mean colour, no frames,
// sills or door steps.
bool TownBuilding::buildFarMesh(MeshBuilder& b) const {
    build(b, 2);
    return true;
}

// Detail 0 is the full shape, 1 flattens or drops small parts, 2 also makes most glazing single
// panes. The far flag implies the light one, so a test for light covers both lower levels.
void TownBuilding::build(MeshBuilder& b, int detail) const {
    const bool light = detail >= 1, far = detail >= 2;
    // The lower limits keep zero or negative fields from turning boxes inside out; everything
    // below must use these clamped values and not the fields.
    const float W = std::max(width, 2.0f), D = std::max(depth, 2.0f);
    const int floors = std::max(storeys, 1);
    const float sh = std::max(storeyHeight, 2.4f);
    const float H = static_cast<float>(floors) * sh;
    // One sequence serves the whole building, walls first and roof last. Adding, removing or
    // reordering a draw changes every later curtain, letter and roof unit for the same seed.
    ShapeRandom rnd(static_cast<std::uint32_t>(seed));
    const bool office = kind == BuildingKind::Office, school = kind == BuildingKind::School;
    const bool shop = kind == BuildingKind::Shop, flats = kind == BuildingKind::Apartment;
    const bool garage = kind == BuildingKind::Garage;
    const bool homely = kind == BuildingKind::House || kind == BuildingKind::Terrace;

    b.shadeHeight = 1.6f;
    b.groundShade = 0.74f;

    // Plinth and walls.
    b.surface = Surface::Stone;
    b.color = mix(wallColor, kStone, 0.7f);
    // Stands 6 cm out from the walls on all sides; the wall box starts at 0 behind it, so no gap
    // can open between them.
    b.box({-W / 2 - 0.06f, 0, -D / 2 - 0.06f}, {W / 2 + 0.06f, 0.45f, D / 2 + 0.06f}, F::Sides | F::Top);
    b.surface = wallSurface;
    b.color = wallColor;
    // The box has no top or bottom; the roof part below has to close it.
    b.box({-W / 2, 0, -D / 2}, {W / 2, H, D / 2}, F::Sides);

    // Storey bands and a cornice on the taller kinds.
    if (flats || school || shop || office || kind == BuildingKind::Terrace) {
        b.surface = Surface::Trim;
        b.color = trimColor;
        // Bands mark only the lines between storeys: three storeys of 3 m get them centred at 3
        // and 6 m, and a single storey gets none.
        for (int s = 1; s < floors; ++s) {
            const float y = static_cast<float>(s) * sh;
            b.box({-W / 2 - 0.05f, y - 0.08f, -D / 2 - 0.05f}, {W / 2 + 0.05f, y + 0.08f, D / 2 + 0.05f},
                  light ? F::Sides : F::Sides | F::Top | F::Bottom);
        }
    }

    const float dw = (school || office) ? 1.9f : (garage ? std::max(2.4f, W - 1.2f) : 1.05f);
    const float dh = garage ? 2.3f : 2.2f;
    // Keeps the door, with 0.4 m to spare, inside the front wall. With W = 8 and a 1.05 m door the
    // limits are -3.075 and 3.075, so an offset of 5 becomes 3.075.
    const float doorX = clamp(doorOffset, -W / 2 + dw / 2 + 0.4f, W / 2 - dw / 2 - 0.4f);
    // Wide windows give way to the spacing, but the limit never falls under 0.6. A spacing of 0.8
    // allows 0.6 m windows, and the step used further down then grows to 1.0 to keep 0.4 m between
    // them.
    const float ww = std::min(windowWidth, std::max(0.6f, windowSpacing - 0.5f));
    // Leaves room for the sill below and wall above: in a 2.4 m storey the window is at most 1.1 m
    // high and ends 0.4 m under the next floor on the ground storey.
    const float wh = std::min(windowHeight, sh - 1.3f);
    // Front, back, right and left, each turned to face outwards. The order matters, since the
    // walls draw their random numbers in turn.
    const Wall walls[4] = {{{0, 0, D / 2}, 0, W, true, false},
                           {{0, 0, -D / 2}, 180, W, false, false},
                           {{W / 2, 0, 0}, 90, D, false, true},
                           {{-W / 2, 0, 0}, -90, D, false, true}};

    for (const Wall& wall : walls) {
        // Terraced houses share their side walls with the neighbours: no windows there.
        if (wall.side && kind == BuildingKind::Terrace) continue;
        // From here to the matching pop, coordinates are those of the wall: z = 0 is its face and
        // a positive z stands out from it.
        b.push(wall.origin, wall.yaw);
        const float L = wall.length;
        // Office: a glass band round every storey with mullions.
        if (office) {
            for (int s = 0; s < floors; ++s) {
                const float y0 = static_cast<float>(s) * sh;
                const bool lobby = s == 0 && wall.front;
                // The front ground storey is glazed almost to the floor, the others from 0.85 m
                // above theirs. With 3.5 m storeys the lobby glass runs from 0.3 to 3.3.
                const float g0 = lobby ? 0.3f : y0 + 0.85f, g1 = y0 + sh - 0.2f;
                if (far) flatPane(b, -L / 2 + 0.5f, L / 2 - 0.5f, g0, g1, 0.03f, false);
                else pane(b, -L / 2 + 0.5f, L / 2 - 0.5f, g0, g1, 0.03f, false);
                b.surface = Surface::Trim;
                b.color = trimColor;
                // In the lighter looks -1 makes the loop run zero times, so the division by n is
                // never reached. Otherwise n is at least 1: a 12 m wall gives 11 / 1.6, cut to 6
                // bays and so 7 mullions.
                const int n = light ? -1 : std::max(1, static_cast<int>((L - 1.0f) / 1.6f));
                for (int i = 0; i <= n; ++i) {
                    const float x = -L / 2 + 0.5f + (L - 1.0f) * static_cast<float>(i) / static_cast<float>(n);
                    b.box({x - 0.06f, g0, 0}, {x + 0.06f, g1, 0.14f}, kProud);
                }
                b.box({-L / 2 + 0.45f, g1, 0}, {L / 2 - 0.45f, g1 + 0.1f, 0.1f}, light ? F::Front : kProud);
            }
            if (wall.front) {
                // Entrance: glass doors under a deep canopy.
                b.surface = Surface::Metal;
                b.color = shade(doorColor, 0.9f);
                b.box({doorX - dw / 2 - 0.1f, 0, 0}, {doorX + dw / 2 + 0.1f, dh + 0.1f, 0.08f}, light ? F::Front : kProud);
                // The glass lies 2 cm in front of the metal backing, whose face is at 0.08, so the
                // two never share a plane.
                pane(b, doorX - dw / 2, doorX + dw / 2, 0.05f, dh, 0.1f, false);
                b.surface = Surface::Trim;
                b.color = trimColor;
                b.box({doorX - 3.0f, 3.3f, 0}, {doorX + 3.0f, 3.55f, 2.8f}, kProud);
                b.color = shade(trimColor, 0.85f);
                b.box({doorX - 2.9f, 0, 2.55f}, {doorX - 2.7f, 3.3f, 2.75f}, light ? F::Front | F::Left | F::Right : F::Sides);
                b.box({doorX + 2.7f, 0, 2.55f}, {doorX + 2.9f, 3.3f, 2.75f}, light ? F::Front | F::Left | F::Right : F::Sides);
            }
            // This branch skips the pop at the end of the loop body, so it has to undo the wall's
            // frame itself.
            b.pop();
            continue;
        }

        for (int s = 0; s < floors; ++s) {
            const float y0 = static_cast<float>(s) * sh;
            const bool ground = s == 0;
            // Shop front: display windows, door, bulkhead, awning and sign.
            if (shop && ground && wall.front) {
                b.surface = Surface::Trim;
                b.color = accentColor;
                b.box({-L / 2 + 0.2f, 0, 0}, {L / 2 - 0.2f, 0.55f, 0.1f}, light ? F::Front : kProud);
                // Cuts the front into equal bays of at least 2.4 m where it is wide enough, and
                // one bay otherwise: a 10 m wall has 9.4 m to share, giving 3 bays of 3.13 m.
                const int n = std::max(1, static_cast<int>((L - 0.6f) / 2.4f));
                const float span = (L - 0.6f) / static_cast<float>(n);
                for (int i = 0; i < n; ++i) {
                    const float x0 = -L / 2 + 0.3f + span * static_cast<float>(i), x1 = x0 + span;
                    const bool door = doorX > x0 && doorX < x1;
                    // The door bay takes no random number. Bays are the same at every detail
                    // level, so the display windows show the same curtains in all three looks.
                    const bool curtain = !door && rnd.next() < 0.3f;
                    if (far) flatPane(b, x0 + 0.1f, x1 - 0.1f, door ? 0.05f : 0.55f, 2.55f, 0.06f, curtain);
                    else pane(b, x0 + 0.1f, x1 - 0.1f, door ? 0.05f : 0.55f, 2.55f, 0.06f, curtain);
                    if (light) continue;
                    b.surface = Surface::Trim;
                    b.color = trimColor;
                    b.box({x0 - 0.08f, 0, 0}, {x0 + 0.08f, 2.65f, 0.12f}, kProud);
                    if (door) {
                        b.surface = Surface::Wood;
                        b.color = doorColor;
                        b.box({x0 + 0.1f, 0, 0.04f}, {x0 + 0.2f, 2.5f, 0.1f}, kProud);
                        b.box({x1 - 0.2f, 0, 0.04f}, {x1 - 0.1f, 2.5f, 0.1f}, kProud);
                    }
                }
                b.surface = Surface::Trim;
                b.color = trimColor;
                // Each bay draws only the post at its left edge; this one closes the row at the
                // right end of the last bay, L / 2 - 0.3.
                if (!light) b.box({L / 2 - 0.38f, 0, 0}, {L / 2 - 0.22f, 2.65f, 0.12f}, kProud);
                b.box({-L / 2 + 0.2f, 2.55f, 0}, {L / 2 - 0.2f, 2.7f, 0.12f}, light ? F::Front : kProud);
                // Striped awning sloping out over the pavement.
                const float out = 1.3f, drop = 0.45f, a = std::atan2(drop, out) * Rad2Deg;
                const int stripes = std::max(2, static_cast<int>((L - 0.4f) / 0.5f));
                const float sw = (L - 0.4f) / static_cast<float>(stripes);
                b.surface = Surface::Fabric;
                b.push({0, 2.95f - drop / 2, out / 2}, Quaternion::euler(a, 0, 0));
                for (int i = 0; i < stripes; ++i) {
                    b.color = i % 2 ? Color{0.97f, 0.96f, 0.92f, 1} : accentColor;
                    const float x0 = -L / 2 + 0.2f + sw * static_cast<float>(i);
                    b.box({x0, -0.03f, -std::hypot(out, drop) / 2}, {x0 + sw, 0.03f, std::hypot(out, drop) / 2},
                          light ? F::Top | F::Front : F::Top | F::Bottom | F::Front);
                }
                b.pop();
                // Sign board with a row of letters.
                b.surface = Surface::Trim;
                b.color = shade(accentColor, 0.75f);
                b.box({-L / 2 + 0.4f, 3.0f, 0}, {L / 2 - 0.4f, 3.6f, 0.12f}, light ? F::Front : kProud);
                // Ends this storey only; the storeys above still get their windows.
                if (light) continue;
                b.color = Color{0.98f, 0.96f, 0.88f, 1};
                // The row is centred and at most 4.8 m wide. On a wall of 2 m both ends are 0 and
                // no letter is drawn.
                float x = -std::min(L / 2 - 1.0f, 2.4f);
                const float end = -x;
                while (x < end) {
                    const float lw = rnd.range(0.16f, 0.34f);
                    // The last letter is cut at the end of the row, so the sign stays symmetric
                    // whatever widths were drawn.
                    b.box({x, 3.12f, 0.12f}, {std::min(x + lw, end), 3.48f, 0.15f}, F::Front | F::Top);
                    x += lw + 0.1f;
                }
                continue;
            }
            // Garage: a roller door on the front.
            if (garage && wall.front) {
                b.surface = Surface::Trim;
                b.color = trimColor;
                b.box({doorX - dw / 2 - 0.12f, 0, 0}, {doorX + dw / 2 + 0.12f, dh + 0.12f, 0.06f}, light ? F::Front : kProud);
                b.surface = Surface::Metal;
                b.color = doorColor;
                // Slats are 0.27 high every 0.3, and the trim behind shows through the gaps. With
                // dh = 2.3 there are eight, the last cut to 2.1 to 2.3; the 0.01 margin stops
                // rounding from adding a sliver at the top.
                if (light) b.box({doorX - dw / 2, 0, 0.06f}, {doorX + dw / 2, dh, 0.1f}, F::Front);
                else for (float y = 0; y < dh - 0.01f; y += 0.3f)
                    b.box({doorX - dw / 2, y, 0.06f}, {doorX + dw / 2, std::min(y + 0.27f, dh), 0.1f}, kProud);
                continue;
            }

            const bool bigWindows = school;
            const float wy = y0 + (ground ? 0.9f : 0.85f);
            const float spacing = std::max(windowSpacing, ww + 0.4f);
            // Counts the windows that fit, then centres the row. For L = 10 and a spacing of 2.2,
            // 8.6 / 2.2 is cut to 3, plus 1 makes 4, at x = -3.3, -1.1, 1.1 and 3.3.
            const int n = std::max(0, static_cast<int>((L - 1.4f) / spacing) + 1);
            for (int i = 0; i < n; ++i) {
                const float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * spacing;
                // Drops a window that comes within 0.5 m of a corner, as a 1.1 m window on a 2 m
                // wall would.
                if (x - ww / 2 < -L / 2 + 0.5f || x + ww / 2 > L / 2 - 0.5f) continue;
                // Keeps 0.35 m of wall beside the door. A 1.05 m door and 1.1 m windows need 1.425
                // m between centres, so in that row, with the door at 0, the two at 1.1 m go and
                // the outer two stay.
                if (ground && wall.front && std::fabs(x - doorX) < dw / 2 + ww / 2 + 0.35f) continue;
                const bool balcony = flats && wall.front && !ground;
                // A window on a balcony becomes a glazed door, from 5 cm to 2.25 m above the
                // floor, whatever the window height.
                const float y1 = balcony ? y0 + 2.25f : wy + wh;
                const float yb = balcony ? y0 + 0.05f : wy;
                // Frame, glass, glazing bars, sill.
                b.surface = Surface::Trim;
                b.color = trimColor;
                if (!far) b.box({x - ww / 2 - 0.09f, yb - 0.09f, 0}, {x + ww / 2 + 0.09f, y1 + 0.09f, 0.05f}, light ? F::Front : kFrame);
                // Drawn before the detail levels part ways, and only for windows that were not
                // skipped, so a house has the same curtains in each look.
                const bool curtain = rnd.next() < 0.22f;
                // Without a frame around it, the flat pane is made 5 cm larger on every side to
                // cover part of the frame's area.
                if (far) flatPane(b, x - ww / 2 - 0.05f, x + ww / 2 + 0.05f, yb - 0.05f, y1 + 0.05f, 0.055f, curtain);
                else pane(b, x - ww / 2, x + ww / 2, yb, y1, 0.055f, curtain);
                // The glass helpers left their own surface and colour on the builder.
                b.surface = Surface::Trim;
                b.color = trimColor;
                if ((homely || bigWindows) && !light) {
                    b.box({x - 0.03f, yb, 0.05f}, {x + 0.03f, y1, 0.09f}, F::Front);
                    b.box({x - ww / 2, yb + (y1 - yb) * 0.62f - 0.03f, 0.05f}, {x + ww / 2, yb + (y1 - yb) * 0.62f + 0.03f, 0.09f},
                          F::Front);
                    if (bigWindows) {
                        b.box({x - ww / 4 - 0.03f, yb, 0.05f}, {x - ww / 4 + 0.03f, y1, 0.09f}, F::Front);
                        b.box({x + ww / 4 - 0.03f, yb, 0.05f}, {x + ww / 4 + 0.03f, y1, 0.09f}, F::Front);
                    }
                }
                if (!balcony && !far) {
                    b.surface = Surface::Stone;
                    b.color = mix(trimColor, kStone, 0.35f);
                    b.box({x - ww / 2 - 0.15f, yb - 0.16f, 0}, {x + ww / 2 + 0.15f, yb - 0.07f, 0.16f}, light ? F::Front | F::Top : kFrame);
                }
                if (shutters && homely) {
                    b.surface = Surface::Wood;
                    b.color = accentColor;
                    // Starts 0.12 from the glass, just clear of the 0.09 frame, and is 0.38 wide.
                    b.box({x - ww / 2 - 0.5f, yb, 0}, {x - ww / 2 - 0.12f, y1, 0.06f}, light ? F::Front : kProud);
                    b.box({x + ww / 2 + 0.12f, yb, 0}, {x + ww / 2 + 0.5f, y1, 0.06f}, light ? F::Front : kProud);
                }
                if (balcony) {
                    b.surface = Surface::Stone;
                    b.color = mix(trimColor, kStone, 0.3f);
                    b.box({x - ww / 2 - 0.5f, y0 - 0.12f, 0}, {x + ww / 2 + 0.5f, y0 + 0.02f, 1.1f}, light ? F::Front | F::Top : kProud);
                    b.surface = Surface::Metal;
                    b.color = accentColor;
                    b.box({x - ww / 2 - 0.5f, y0 + 0.02f, 1.05f}, {x + ww / 2 + 0.5f, y0 + 0.95f, 1.1f},
                          light ? F::Front | F::Top | F::Left | F::Right : F::AllFaces);
                    // The lighter looks keep only the front panel of the railing; the side panels
                    // are near detail.
                    if (!light) {
                        b.box({x - ww / 2 - 0.5f, y0 + 0.02f, 0}, {x - ww / 2 - 0.45f, y0 + 0.95f, 1.05f}, F::Left | F::Right | F::Top);
                        b.box({x + ww / 2 + 0.45f, y0 + 0.02f, 0}, {x + ww / 2 + 0.5f, y0 + 0.95f, 1.05f}, F::Left | F::Right | F::Top);
                    }
                }
            }

            // The front door with its frame, step and canopy or porch.
            if (ground && wall.front) {
                b.surface = Surface::Trim;
                b.color = trimColor;
                if (!far) b.box({doorX - dw / 2 - 0.12f, 0, 0}, {doorX + dw / 2 + 0.12f, dh + 0.12f, 0.06f}, light ? F::Front : kProud);
                b.surface = Surface::Wood;
                b.color = doorColor;
                if (school) {
                    b.box({doorX - dw / 2, 0.05f, 0.06f}, {doorX - 0.02f, dh, 0.1f}, light ? F::Front : kProud);
                    b.box({doorX + 0.02f, 0.05f, 0.06f}, {doorX + dw / 2, dh, 0.1f}, light ? F::Front : kProud);
                    // Glass at 0.105 clears the door leaf, whose face is at 0.1, by 5 mm.
                    pane(b, doorX - dw / 2 + 0.15f, doorX - 0.17f, 1.1f, dh - 0.2f, 0.105f, false);
                    pane(b, doorX + 0.17f, doorX + dw / 2 - 0.15f, 1.1f, dh - 0.2f, 0.105f, false);
                } else {
                    b.box({doorX - dw / 2, 0.05f, 0.06f}, {doorX + dw / 2, dh, 0.1f}, light ? F::Front : kProud);
                    pane(b, doorX - dw / 2 + 0.2f, doorX + dw / 2 - 0.2f, dh - 0.65f, dh - 0.2f, 0.105f, false);
                }
                b.surface = Surface::Metal;
                b.color = Color{0.85f, 0.75f, 0.35f, 1};
                if (!light) b.box({doorX + dw / 2 - 0.2f, 1.0f, 0.1f}, {doorX + dw / 2 - 0.12f, 1.08f, 0.16f}, kProud);
                b.surface = Surface::Stone;
                b.color = kStone;
                // Sets the step's depth and, with it, the posts and roof of the porch: at 1.6 the
                // posts take 1.45 to 1.6 and the roof reaches 1.7. A porch takes precedence over
                // the school's depth.
                const float pd = porch ? 1.6f : (school ? 2.2f : 0.6f);
                if (!far) b.box({doorX - dw / 2 - 0.4f, 0, 0}, {doorX + dw / 2 + 0.4f, 0.18f, pd}, F::Front | F::Left | F::Right | F::Top);
                b.surface = Surface::Trim;
                b.color = trimColor;
                if (porch || school) {
                    const float cw = dw / 2 + (school ? 1.4f : 0.8f), cy = dh + (school ? 0.9f : 0.4f);
                    b.box({doorX - cw, cy, 0}, {doorX + cw, cy + 0.16f, pd + 0.1f}, kProud);
                    b.color = shade(trimColor, 0.92f);
                    b.box({doorX - cw + 0.05f, 0.18f, pd - 0.15f}, {doorX - cw + 0.2f, cy, pd}, F::Sides);
                    b.box({doorX + cw - 0.2f, 0.18f, pd - 0.15f}, {doorX + cw - 0.05f, cy, pd}, F::Sides);
                } else {
                    b.box({doorX - dw / 2 - 0.3f, dh + 0.2f, 0}, {doorX + dw / 2 + 0.3f, dh + 0.3f, 0.7f}, kProud);
                }
            }
        }
        // The school's clock above the entrance.
        if (school && wall.front) {
            const float cy = H - 1.3f;
            b.surface = Surface::Trim;
            b.color = trimColor;
            // A second frame inside the wall's turns the cylinder's axis outwards. The dial starts
            // at 0.05 and is 0.08 thick, so the hands, drawn after the pop in the wall's frame,
            // start at 0.13.
            b.push({doorX, cy, 0.05f}, Quaternion::euler(90, 0, 0));
            b.cylinder({0, 0, 0}, 0.75f, 0.08f, light ? 8 : 16, true, false);
            b.pop();
            b.color = Color{0.15f, 0.15f, 0.18f, 1};
            b.box({doorX - 0.03f, cy, 0.13f}, {doorX + 0.03f, cy + 0.55f, 0.16f}, F::Front);
            b.box({doorX, cy - 0.03f, 0.13f}, {doorX + 0.4f, cy + 0.03f, 0.16f}, F::Front);
        }
        b.pop();
    }

    // Roof.
    const float ov = std::max(roofOverhang, 0.0f);
    // The limits keep the tangent finite and the cosine well above zero, as the slope lengths
    // divide by it.
    const float pitch = clamp(roofPitch, 10.0f, 60.0f) * Deg2Rad;
    if (roof == RoofKind::Flat) {
        b.surface = Surface::Stone;
        b.color = roofColor;
        b.quad({-W / 2, H, -D / 2}, {-W / 2, H, D / 2}, {W / 2, H, D / 2}, {W / 2, H, -D / 2}, Vector3::up());
        // Parapet with a coping.
        const float pt = 0.25f, ph = office ? 0.9f : 0.7f;
        b.surface = wallSurface;
        b.color = shade(wallColor, 0.96f);
        b.box({-W / 2, H, D / 2 - pt}, {W / 2, H + ph, D / 2}, F::Sides);
        b.box({-W / 2, H, -D / 2}, {W / 2, H + ph, -D / 2 + pt}, F::Sides);
        // The side parapets fit between the front and back ones, so their end faces would be
        // hidden and are left out.
        b.box({-W / 2, H, -D / 2 + pt}, {-W / 2 + pt, H + ph, D / 2 - pt}, F::Left | F::Right);
        b.box({W / 2 - pt, H, -D / 2 + pt}, {W / 2, H + ph, D / 2 - pt}, F::Left | F::Right);
        b.surface = Surface::Trim;
        b.color = trimColor;
        b.box({-W / 2 - 0.06f, H + ph, -D / 2 - 0.06f}, {W / 2 + 0.06f, H + ph + 0.1f, D / 2 + 0.06f}, F::Sides | F::Top);
        // Plant on the roof of the bigger kinds.
        if (office || flats || school || shop) {
            b.surface = Surface::Metal;
            const int units = office ? 3 : (W > 10 ? 2 : 1);
            for (int i = 0; i < units; ++i) {
                b.color = shade(kMetal, rnd.range(0.9f, 1.15f));
                // Spreads the units evenly and then shifts each by up to half a metre: three on a
                // 15 m roof start from -5, 0 and 5. The shade, x and z are drawn in separate
                // statements, which fixes their order.
                const float x = -W / 2 + W * (static_cast<float>(i) + 0.5f) / static_cast<float>(units) + rnd.range(-0.5f, 0.5f);
                const float z = rnd.range(-D / 4, D / 4);
                b.boxAt({x, H + 0.5f, z}, {1.4f, 1.0f, 1.0f}, F::Sides | F::Top);
            }
            if (office || flats) {
                b.surface = wallSurface;
                b.color = shade(wallColor, 0.92f);
                b.box({W / 2 - 4.2f, H, -D / 2 + 1.0f}, {W / 2 - 1.2f, H + 2.6f, -D / 2 + 3.5f}, F::Sides | F::Top);
            }
        }
    } else {
        // Roofs are built with the ridge along local x; a deep house turns the frame.
        const bool turned = D > W;
        // L is the longer side and S the shorter, so the ridge follows the long side: W = 8 and D
        // = 12 give L = 12, S = 8 and a quarter turn. A square building is not turned.
        const float L = turned ? D : W, S = turned ? W : D;
        if (turned) b.push(Vector3::zero(), 90);
        const float h = S / 2 * std::tan(pitch);
        b.surface = wallSurface;
        b.color = wallColor;
        b.shadeHeight = 0;
        if (roof == RoofKind::Gabled) {
            for (float sx : {-1.0f, 1.0f})
                b.tri({sx * L / 2, H, -S / 2}, {sx * L / 2, H + h, 0}, {sx * L / 2, H, S / 2}, Vector3(sx, 0, 0));
            // Length along the slope from ridge to eaves, plus 5 cm so that the slabs overlap at
            // the ridge. S = 8, an overhang of 0.5 and 45 degrees give run = 4.5 and slope = 6.41.
            const float t = 0.16f, run = S / 2 + ov, slope = run / std::cos(pitch) + 0.05f;
            b.surface = Surface::RoofTiles;
            b.color = roofColor;
            for (float side : {-1.0f, 1.0f}) {
                const Vector3 mid(0, H + h - run / 2 * std::tan(pitch), side * run / 2);
                const Vector3 n(0, std::cos(pitch), side * std::sin(pitch));
                // Lowers the slab by half its thickness along its normal, so its upper face, and
                // not its middle, lies on the line from ridge to eaves that the gable triangles
                // follow.
                b.push(mid - n * (t / 2), Quaternion::euler(side * pitch * Rad2Deg, 0, 0));
                b.boxAt(Vector3::zero(), {L + 2 * ov, t, slope});
                b.pop();
            }
            b.color = shade(roofColor, 0.78f);
            b.boxAt({0, H + h + 0.03f, 0}, {L + 2 * ov + 0.04f, 0.14f, 0.32f}, F::Sides | F::Top);
        } else {
            // The eaves drop below the wall top by what the slope falls over the overhang, so the
            // pitch is unbroken out to the edge.
            const float ye = H - ov * std::tan(pitch), yr = H + h;
            // Half the ridge length. Taking (L - S) / 2 gives the end slopes the same run as the
            // long ones, and so the same pitch: 12 by 8 leaves a 4 m ridge, a square none, which
            // makes a pyramid.
            const float lx = L / 2 + ov, sz = S / 2 + ov, r = std::max(0.0f, L - S) / 2;
            b.surface = Surface::RoofTiles;
            b.color = roofColor;
            for (float side : {-1.0f, 1.0f}) {
                b.quad({-lx, ye, side * sz}, {-r, yr, 0}, {r, yr, 0}, {lx, ye, side * sz},
                       Vector3(0, std::cos(pitch), side * std::sin(pitch)));
                b.tri({side * lx, ye, -sz}, {side * r, yr, 0}, {side * lx, ye, sz},
                      Vector3(side * std::sin(pitch), std::cos(pitch), 0));
            }
            if (r > 0.01f) {
                b.color = shade(roofColor, 0.78f);
                b.boxAt({0, yr + 0.03f, 0}, {2 * r + 0.2f, 0.14f, 0.3f}, F::Sides | F::Top);
            }
            b.surface = Surface::Trim;
            b.color = trimColor;
            // The slopes are single faces, so this closes the roof from below and is what shows
            // under the overhang.
            b.quad({-lx, ye, -sz}, {lx, ye, -sz}, {lx, ye, sz}, {-lx, ye, sz}, Vector3::down());
            b.box({-lx, ye - 0.2f, -sz}, {lx, ye, sz}, F::Sides);
        }
        if (chimney && homely) {
            const float cx = L / 2 - std::min(1.4f, L / 4), cz = -S / 4;
            // The long slope stands S / 4 * tan(pitch) above the wall top at this z; the stack
            // starts 0.3 lower. With S = 8 and 45 degrees that is H + 1.7, and the top ends 0.7
            // above the ridge.
            const float base = H + S / 4 * std::tan(pitch) - 0.3f;
            b.surface = Surface::Brick;
            b.color = Color{0.62f, 0.33f, 0.27f, 1};
            b.box({cx - 0.35f, base, cz - 0.35f}, {cx + 0.35f, H + h + 0.7f, cz + 0.35f}, F::Sides);
            b.surface = Surface::Trim;
            b.color = Color{0.45f, 0.44f, 0.42f, 1};
            b.box({cx - 0.42f, H + h + 0.7f, cz - 0.42f}, {cx + 0.42f, H + h + 0.82f, cz + 0.42f}, F::Sides | F::Top);
        }
        // The chimney is placed along the ridge, so the turned frame must last until after it.
        if (turned) b.pop();
    }
}

}  // namespace dd
