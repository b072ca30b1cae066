// TownMap: the flat top-down picture of the town that the minimap and big-map cameras look
// down on — grass, blocks, buildings, parks, water and roads as coloured shapes, unlit, each
// kind on its own level a little above the one below. It sits under the map plane on its own
// layer, so only the map cameras (culling to that layer) draw it. Local space: the map's
// ground at y 0, x and z as in the town. Depends on town_mesh.
#pragma once
#include "platform/core/list.h"
#include "town/town_mesh.h"

namespace dd {

struct TownMapShape {
    DD_STRUCT(TownMapShape)
    /// Centre and extent on the map (x, z).
    Vector2 center;
    Vector2 size{1, 1};
    /// Turn about the vertical, degrees.
    float angle = 0;
    Color color = Color::white();
    /// An ellipse inside the extent instead of a rectangle.
    bool round = false;
    /// Level above the map's ground, in steps: higher levels cover lower ones.
    int layer = 0;
};

class TownMap : public TownMesh {
    DD_OBJECT(TownMap, TownMesh)
public:
    List<TownMapShape> shapes;
    /// Height of one level.
    float step = 0.02f;

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool castsShadows() const override { return false; }
};

}  // namespace dd
