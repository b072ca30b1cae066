// TownLamp: a street lamp (tall pole with an arm over the road and a glowing head) or a park
// lamp (short post with a lantern). Local space: foot at the origin, the arm reaching +z.
// Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

enum class LampKind { Street, Park };
DD_ENUM(LampKind, {"Street", 0}, {"Park", 1})

class TownLamp : public TownMesh {
    DD_OBJECT(TownLamp, TownMesh)
public:
    LampKind kind = LampKind::Street;
    float height = 5.5f;
    Color poleColor{0.22f, 0.25f, 0.28f, 1};
    Color glowColor{1.0f, 0.93f, 0.72f, 1};

    bool drawsAsInstances() const override { return true; }

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
};

}  // namespace dd
