// TownStall: a market stall — a counter on four posts under a striped canopy, with crates of
// produce on the counter and boxes stacked beside it. Local space: footprint centred, the
// customers' side facing +z. Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

class TownStall : public TownMesh {
    DD_OBJECT(TownStall, TownMesh)
public:
    float width = 3;
    float depth = 2;
    Color canopyColor{0.85f, 0.2f, 0.2f, 1};
    Color stripeColor{0.98f, 0.96f, 0.9f, 1};
    Color woodColor{0.66f, 0.48f, 0.3f, 1};
    /// Picks the produce on show.
    int seed = 1;

    bool drawsAsInstances() const override { return true; }

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
};

}  // namespace dd
