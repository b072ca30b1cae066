// TownFence: a straight run of boundary — a white picket fence, metal railings, a low wall
// (low enough to jump onto), a high wall, or a trimmed hedge. Local space: the run is centred
// on the origin along x, `length` long, standing on y 0. Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

enum class FenceKind { Picket, Railing, LowWall, Wall, Hedge };
DD_ENUM(FenceKind, {"Picket", 0}, {"Railing", 1}, {"LowWall", 2}, {"Wall", 3}, {"Hedge", 4})

class TownFence : public TownMesh {
    DD_OBJECT(TownFence, TownMesh)
public:
    FenceKind kind = FenceKind::Picket;
    float length = 10;
    float height = 1;
    Color color{0.96f, 0.95f, 0.92f, 1};
    /// Coping of walls and pillars, rails of railings.
    Color capColor{0.80f, 0.78f, 0.74f, 1};

    /// The thickness of the run (for its collider).
    float thickness() const;

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
};

}  // namespace dd
