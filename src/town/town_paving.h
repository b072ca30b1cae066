// TownPaving: a flat paved or surfaced area laid on the ground — a plaza of slabs, a park
// path, a gravel yard, a driveway, a school court with its lines, a car park with its bays —
// square or round, flush or raised, with an optional border. Local space: centred, top at
// `height`. Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

enum class PavingMarks { None, Court, Parking };
DD_ENUM(PavingMarks, {"None", 0}, {"Court", 1}, {"Parking", 2})

class TownPaving : public TownMesh {
    DD_OBJECT(TownPaving, TownMesh)
public:
    /// Extent along x and z.
    Vector2 size{4, 4};
    float height = 0.03f;
    Surface surface = Surface::Paving;
    Color color{0.78f, 0.76f, 0.72f, 1};
    /// Border stones round the edge; 0 for none.
    float edgeWidth = 0;
    Color edgeColor{0.62f, 0.6f, 0.57f, 1};
    /// Size of the slabs whose shades vary; 0 for one even surface.
    float tile = 0;
    bool round = false;
    PavingMarks markings = PavingMarks::None;
    Color markingColor{0.97f, 0.97f, 0.95f, 1};
    int seed = 1;

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
    bool castsShadows() const override { return false; }

private:
    /// The shape with slabs of the given size (0: one even surface).
    void build(MeshBuilder& b, float slab) const;
};

}  // namespace dd
