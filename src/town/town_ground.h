// TownGround: the open land the town stands in — a wide grass plane broken into patches of
// slightly different greens so it does not read as one flat sheet, fading to meadow colour
// towards the edge, open in the middle where the town's blocks and streets lie. Local space: centred, at y 0. Its collider and walkable area are authored
// beside it. Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

class TownGround : public TownMesh {
    DD_OBJECT(TownGround, TownMesh)
public:
    /// Half the size of the plane.
    float extent = 600;
    /// Patch size near the middle; patches grow towards the edge.
    float cell = 16;
    Color color{0.42f, 0.62f, 0.30f, 1};
    /// The colour the far patches lean towards.
    Color farColor{0.55f, 0.66f, 0.36f, 1};
    int seed = 3;
    /// Half the size of the square in the middle left open, where the town's own ground lies; 0: none.
    float hole = 0;

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool castsShadows() const override { return false; }
};

}  // namespace dd
