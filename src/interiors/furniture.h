// Furniture: one piece of an interior, from a kind and a few numbers. Local space: standing
// on y 0, centred, its front (where one sits, opens or stands) facing +z. `size` is width ×
// height × depth (zero: the kind's usual size); `color` is its main material's colour and
// `accentColor` the second one (bedding, cushions, drawer fronts, goods on a shelf).
// Its collider is authored beside it. Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

enum class FurnitureKind {
    Bed, DoubleBed, Bedside, Wardrobe, Dresser, Table, Chair, Sofa, Armchair, Rug, Bookcase, Lamp, Plant, Tv,
    KitchenCounter, Fridge, Cooker, Sink, Desk, OfficeChair, SchoolDesk, Blackboard, Shelves, Till, Picture, Clock,
    Window, Door, Crate, Cabinet
};
DD_ENUM(FurnitureKind, {"Bed", 0}, {"DoubleBed", 1}, {"Bedside", 2}, {"Wardrobe", 3}, {"Dresser", 4}, {"Table", 5},
        {"Chair", 6}, {"Sofa", 7}, {"Armchair", 8}, {"Rug", 9}, {"Bookcase", 10}, {"Lamp", 11}, {"Plant", 12},
        {"Tv", 13}, {"KitchenCounter", 14}, {"Fridge", 15}, {"Cooker", 16}, {"Sink", 17}, {"Desk", 18},
        {"OfficeChair", 19}, {"SchoolDesk", 20}, {"Blackboard", 21}, {"Shelves", 22}, {"Till", 23},
        {"Picture", 24}, {"Clock", 25}, {"Window", 26}, {"Door", 27}, {"Crate", 28}, {"Cabinet", 29})

class Furniture : public TownMesh {
    DD_OBJECT(Furniture, TownMesh)
public:
    FurnitureKind kind = FurnitureKind::Table;
    /// Width, height, depth; a zero component takes the kind's usual measure.
    Vector3 size = Vector3::zero();
    Color color{0.6f, 0.42f, 0.27f, 1};
    Color accentColor{0.85f, 0.85f, 0.9f, 1};
    int seed = 1;

    /// The measures a piece of this kind is built with (size, or the kind's usual ones).
    Vector3 measures() const;
    /// The usual measures of a kind.
    static Vector3 usualSize(FurnitureKind kind);

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder& b) const override;
};

}  // namespace dd
