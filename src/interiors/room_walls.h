// RoomWalls: one room of an interior — its floor and its four walls, cut by doorways and
// windows (glazed), with a skirting board along the inside. Local space: the floor at y 0,
// the room centred, its walls standing inside the rectangle `size` (width along x, height,
// depth along z) so two rooms side by side share a double wall. Openings name a side (0 the
// +z wall, 1 +x, 2 -z, 3 -x) and an offset along it from its middle. When it wakes it also
// puts up box colliders for the solid parts (children "Wall", on `colliderLayer`), so a
// player walks through the doorways only. No ceiling: the interiors are seen from above.
// Depends on town_mesh, physics.
#pragma once
#include "platform/core/list.h"
#include "town/town_mesh.h"

namespace dd {

struct WallOpening {
    DD_STRUCT(WallOpening)
    int side = 0;
    float offset = 0;
    float width = 1.0f;
    float height = 2.1f;
    /// Height of the opening's bottom: 0 for a doorway, about 0.9 for a window.
    float sill = 0;
    bool operator==(const WallOpening&) const = default;
};

class RoomWalls : public TownMesh {
    DD_OBJECT(RoomWalls, TownMesh)
public:
    Vector3 size{4, 2.7f, 4};
    float thickness = 0.14f;
    Color wallColor{0.93f, 0.9f, 0.84f, 1};
    Surface wallSurface = Surface::Plaster;
    Color floorColor{0.62f, 0.45f, 0.3f, 1};
    Surface floorSurface = Surface::Wood;
    Color trimColor{0.96f, 0.95f, 0.92f, 1};
    /// Which walls stand: bit i for side i (15: all four).
    int walls = 15;
    bool floor = true;
    List<WallOpening> openings;
    bool solid = true;
    /// A collider under the floor too (a floor above the ground, which nothing else holds up).
    bool floorSolid = false;
    int colliderLayer = 8;

    void Awake() override;

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;

private:
    /// The solid boxes of one side (centre and size, local), as the mesh and the colliders take them.
    void sideBoxes(int side, std::vector<std::pair<Vector3, Vector3>>& solidParts,
                   std::vector<std::pair<Vector3, Vector3>>& glass) const;
};

}  // namespace dd
