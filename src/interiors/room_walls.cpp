/*
 * Makes a rectangular room: floor, up to four walls with openings, glass and skirting boards, plus
 * matching box colliders. sideBoxes() cuts a wall into solid and glass boxes, and both buildMesh()
 * and Awake() work from its result, so what is seen and what is bumped into agree. The room is
 * centred on its origin with the floor at y 0. Sides 0 to 3 face +z, +x, -z and -x, and bit n of
 * `walls` switches side n on.
 */
#include "interiors/room_walls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/type_builder.h"
#include "platform/physics/box_collider.h"

namespace dd {

DD_REGISTER(WallOpening) {
    t.field("side", &WallOpening::side);
    t.field("offset", &WallOpening::offset);
    t.field("width", &WallOpening::width);
    t.field("height", &WallOpening::height);
    t.field("sill", &WallOpening::sill);
}

DD_REGISTER(RoomWalls) {
    t.field("size", &RoomWalls::size);
    t.field("thickness", &RoomWalls::thickness);
    t.field("wallColor", &RoomWalls::wallColor);
    t.field("wallSurface", &RoomWalls::wallSurface);
    t.field("floorColor", &RoomWalls::floorColor);
    t.field("floorSurface", &RoomWalls::floorSurface);
    t.field("trimColor", &RoomWalls::trimColor);
    t.field("walls", &RoomWalls::walls);
    t.field("floor", &RoomWalls::floor);
    t.field("openings", &RoomWalls::openings);
    t.field("solid", &RoomWalls::solid);
    t.field("floorSolid", &RoomWalls::floorSolid);
    t.field("colliderLayer", &RoomWalls::colliderLayer);
}

// The collider settings are left out because they don't change the mesh.
std::string RoomWalls::meshKey() const {
    MeshKey k("room");
    k << size << thickness << wallColor << static_cast<int>(wallSurface) << floorColor << static_cast<int>(floorSurface)
      << trimColor << walls << floor;
    for (const WallOpening& o : openings) k << o.side << o.offset << o.width << o.height << o.sill;
    return k.str();
}

void RoomWalls::sideBoxes(int side, std::vector<std::pair<Vector3, Vector3>>& solidParts,
                          std::vector<std::pair<Vector3, Vector3>>& glass) const {
    const float w = size.x, h = size.y, d = size.z, t = thickness;
    const bool alongX = side == 0 || side == 2;
    const float length = alongX ? w : d;
    // The wall's middle line, a half thickness inside the room's edge.
    const float across = (alongX ? d : w) / 2 - t / 2;
    const float sign = (side == 0 || side == 1) ? 1.0f : -1.0f;
    auto place = [&](float a0, float a1, float y0, float y1, std::vector<std::pair<Vector3, Vector3>>& out, float thick) {
        // Drops empty and reversed ranges, so callers need no tests of their own: a sill of 0 adds
        // no wall below, and an opening up to the ceiling no lintel.
        if (a1 - a0 < 1e-3f || y1 - y0 < 1e-3f) return;
        const float mid = (a0 + a1) / 2, len = a1 - a0;
        const Vector3 c = alongX ? Vector3{mid, (y0 + y1) / 2, sign * across} : Vector3{sign * across, (y0 + y1) / 2, mid};
        const Vector3 s = alongX ? Vector3{len, y1 - y0, thick} : Vector3{thick, y1 - y0, len};
        out.push_back({c, s});
    };
    std::vector<WallOpening> cuts;
    for (const WallOpening& o : openings)
        if (o.side == side) cuts.push_back(o);
    std::sort(cuts.begin(), cuts.end(), [](const WallOpening& a, const WallOpening& b) { return a.offset < b.offset; });
    // `at` is how far along the wall the work has got, which is why the cuts are sorted. In a wall
    // 6 long, a door 1 wide at offset 1 gives solid wall from -3 to 0.5 and from 1.5 to 3.
    float at = -length / 2;
    for (const WallOpening& o : cuts) {
        // Clamped to the wall's end and to the previous opening, so overlapping openings don't
        // build the same stretch twice.
        const float a0 = std::max(at, o.offset - o.width / 2), a1 = std::min(length / 2, o.offset + o.width / 2);
        place(at, a0, 0, h, solidParts, t);
        place(a0, a1, 0, o.sill, solidParts, t);
        place(a0, a1, std::min(h, o.sill + o.height), h, solidParts, t);
        // A raised sill is what makes an opening a window; a doorway gets no glass.
        if (o.sill > 0) place(a0, a1, o.sill, std::min(h, o.sill + o.height), glass, 0.03f);
        // The maximum keeps `at` from moving back when a narrow opening lies within a wider one.
        at = std::max(at, a1);
    }
    place(at, length / 2, 0, h, solidParts, t);
}

void RoomWalls::buildMesh(MeshBuilder& b) const {
    using F = MeshBuilder::Face;
    const float w = size.x, d = size.z, t = thickness;
    if (floor) {
        b.surface = floorSurface;
        b.color = floorColor;
        // A hair above the ground it stands on, so the floor wins over the lawn beneath.
        b.box({-w / 2, -0.04f, -d / 2}, {w / 2, 0.02f, d / 2}, F::Top);
    }
    b.shadeHeight = 1.2f;
    b.groundShade = 0.8f;
    for (int side = 0; side < 4; ++side) {
        if (!(walls & (1 << side))) continue;
        std::vector<std::pair<Vector3, Vector3>> parts, glass;
        sideBoxes(side, parts, glass);
        b.surface = wallSurface;
        b.color = wallColor;
        for (auto& [c, s] : parts) b.boxAt(c, s, F::AllFaces & ~F::Bottom);
        b.surface = Surface::Glass;
        b.color = Color{0.62f, 0.78f, 0.88f, 1};
        for (auto& [c, s] : glass) b.boxAt(c, s, F::Sides);
        // A skirting board along the inside of the solid parts that reach the floor, and frames
        // round the openings.
        b.surface = Surface::Trim;
        b.color = trimColor;
        const bool alongX = side == 0 || side == 2;
        const float inward = (side == 0 || side == 1) ? -1.0f : 1.0f;
        for (auto& [c, s] : parts) {
            // Skips lintels, so no board crosses a doorway, while the wall under a window gets
            // one.
            if (c.y - s.y / 2 > 0.01f) continue;
            // Half the board's thickness is 0.0125, so an offset of 0.012 sinks its back slightly
            // into the wall and leaves no gap.
            const Vector3 off = alongX ? Vector3{0, 0, inward * (t / 2 + 0.012f)} : Vector3{inward * (t / 2 + 0.012f), 0, 0};
            const Vector3 sz = alongX ? Vector3{s.x, 0.12f, 0.025f} : Vector3{0.025f, 0.12f, s.z};
            b.boxAt(Vector3{c.x, 0.06f, c.z} + off, sz, F::AllFaces & ~F::Bottom);
        }
    }
    b.shadeHeight = 0;
}

void RoomWalls::Awake() {
    TownMesh::Awake();
    // A child named "Wall" means the colliders are there already, so they aren't added twice.
    if (!solid || transform().find("Wall")) return;
    if (floorSolid) {
        GameObject& go = GameObject::create("Floor");
        go.transform().setParent(&transform(), false);
        auto& box = go.addComponent<BoxCollider>();
        // 0.3 thick and centred at -0.15, which puts its top at y 0.
        box.center = {0, -0.15f, 0};
        box.size = {size.x, 0.3f, size.z};
    }
    for (int side = 0; side < 4; ++side) {
        if (!(walls & (1 << side))) continue;
        std::vector<std::pair<Vector3, Vector3>> parts, glass;
        sideBoxes(side, parts, glass);
        // Window panes block movement like the wall around them.
        parts.insert(parts.end(), glass.begin(), glass.end());
        for (auto& [c, s] : parts) {
            // Lintels over doorways are out of anyone's reach.
            if (c.y - s.y / 2 > 1.9f) continue;
            GameObject& go = GameObject::create("Wall");
            go.setLayer(colliderLayer);
            go.transform().setParent(&transform(), false);
            auto& box = go.addComponent<BoxCollider>();
            box.center = c;
            // Glass is 0.03 thick, and fast bodies can pass through so thin a box within one
            // physics step, hence the minimum of 0.12.
            box.size = {std::max(s.x, 0.12f), s.y, std::max(s.z, 0.12f)};
        }
    }
}

}  // namespace dd
