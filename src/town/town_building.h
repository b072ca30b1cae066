// TownBuilding: a building of the town from a few numbers — footprint, storeys, roof (flat
// with a parapet, gabled or hipped), walls with framed windows and doors, and the touches of
// its kind: a porch and chimney on a house, a shop front with an awning, balconies on flats,
// glass bands on the office, big windows and an entrance canopy on the school, a roller door
// on a garage. Local space: ground at y 0, footprint centred, the front (door side) facing +z.
// Its collider and navigation obstacle are authored beside it. Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

enum class BuildingKind { House, Terrace, Apartment, Shop, Office, School, Garage };
DD_ENUM(BuildingKind, {"House", 0}, {"Terrace", 1}, {"Apartment", 2}, {"Shop", 3}, {"Office", 4}, {"School", 5},
        {"Garage", 6})
enum class RoofKind { Flat, Gabled, Hipped };
DD_ENUM(RoofKind, {"Flat", 0}, {"Gabled", 1}, {"Hipped", 2})

class TownBuilding : public TownMesh {
    DD_OBJECT(TownBuilding, TownMesh)
public:
    BuildingKind kind = BuildingKind::House;
    RoofKind roof = RoofKind::Gabled;
    /// Footprint along x and z, metres.
    float width = 10;
    float depth = 8;
    int storeys = 2;
    float storeyHeight = 3;
    /// Roof slope in degrees (gabled and hipped).
    float roofPitch = 35;
    float roofOverhang = 0.4f;
    Surface wallSurface = Surface::Plaster;
    Color wallColor{0.93f, 0.87f, 0.74f, 1};
    Color roofColor{0.72f, 0.30f, 0.22f, 1};
    Color trimColor{0.97f, 0.96f, 0.93f, 1};
    Color doorColor{0.30f, 0.45f, 0.70f, 1};
    /// Shutters, awning stripes, signs, balcony rails.
    Color accentColor{0.25f, 0.55f, 0.35f, 1};
    float windowWidth = 1.1f;
    float windowHeight = 1.4f;
    /// Distance between window centres along a wall.
    float windowSpacing = 2.6f;
    /// Main door's offset from the front's centre along x.
    float doorOffset = 0;
    bool chimney = true;
    bool porch = false;
    bool shutters = false;
    /// Varies lit windows and curtains.
    int seed = 1;

    /// Height of the walls (storeys × storey height).
    float wallHeight() const { return static_cast<float>(storeys) * storeyHeight; }

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
    bool buildLightMesh(MeshBuilder& b) const override;
    bool buildFarMesh(MeshBuilder& b) const override;

private:
    /// detail 0: in full, 1: the lighter shape, 2: the lightest.
    void build(MeshBuilder& b, int detail) const;
};

}  // namespace dd
