// TownProp: the small things that make streets and yards feel lived in — crates and barrels
// to hide behind, bins and skips, a post box, planters and flower beds, the market fountain,
// the park pond, bollards, a bus shelter, picnic tables, the school's swings, slide, goal and
// hoop, road signs, rocks, café parasols and hydrants. `size` means what each kind says
// (most use it as width × height × depth). Local space: standing on y 0, centred, facing +z.
// Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

enum class TownPropKind {
    Crate, CrateStack, Barrel, Bin, Skip, PostBox, Planter, FlowerBed, Fountain, Pond, Bollard, BusShelter, PicnicTable,
    Swings, Slide, Goal, Hoop, Sign, Rock, Parasol, Hydrant
};
DD_ENUM(TownPropKind, {"Crate", 0}, {"CrateStack", 1}, {"Barrel", 2}, {"Bin", 3}, {"Skip", 4}, {"PostBox", 5}, {"Planter", 6},
        {"FlowerBed", 7}, {"Fountain", 8}, {"Pond", 9}, {"Bollard", 10}, {"BusShelter", 11}, {"PicnicTable", 12},
        {"Swings", 13}, {"Slide", 14}, {"Goal", 15}, {"Hoop", 16}, {"Sign", 17}, {"Rock", 18}, {"Parasol", 19},
        {"Hydrant", 20})

class TownProp : public TownMesh {
    DD_OBJECT(TownProp, TownMesh)
public:
    TownPropKind kind = TownPropKind::Crate;
    Vector3 size = Vector3::one();
    Color color{0.66f, 0.48f, 0.3f, 1};
    Color accentColor{0.3f, 0.5f, 0.3f, 1};
    int seed = 1;

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
};

}  // namespace dd
