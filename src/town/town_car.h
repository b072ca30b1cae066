// TownCar: a parked car — hatchback, saloon or van — with a painted body, glass cabin, wheels,
// bumpers and lights. Local space: wheels on y 0, centred, the bonnet towards +z. Its collider
// is authored beside it. Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

enum class CarKind { Hatch, Sedan, Van };
DD_ENUM(CarKind, {"Hatch", 0}, {"Sedan", 1}, {"Van", 2})

class TownCar : public TownMesh {
    DD_OBJECT(TownCar, TownMesh)
public:
    CarKind kind = CarKind::Hatch;
    Color bodyColor{0.8f, 0.15f, 0.15f, 1};

    /// Length, height and width of the body (for its collider).
    Vector3 size() const;

    bool drawsAsInstances() const override { return true; }

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
};

}  // namespace dd
