// TownBench: a park bench — wooden seat and back slats on cast-iron ends. Local space: seat
// centred on the origin along x, sitters facing +z. Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

class TownBench : public TownMesh {
    DD_OBJECT(TownBench, TownMesh)
public:
    float length = 1.8f;
    Color woodColor{0.62f, 0.42f, 0.25f, 1};
    Color metalColor{0.18f, 0.2f, 0.22f, 1};

    bool drawsAsInstances() const override { return true; }

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
};

}  // namespace dd
