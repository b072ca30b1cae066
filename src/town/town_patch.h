// TownPatch: the part of a big piece of the town (the street grid, the land round it) inside
// one rectangle, so a block of the town merges, culls and lightens its own stretch of road,
// pavement and verge with the rest of its scenery, and a view draws only the parts of the
// land it can see. The source is then not drawn itself (TownMesh.drawn false). The patch stands where its source stands (its local space is the
// source's); `min` and `max` are the rectangle's corners in x and z. Faces crossing the
// rectangle's edge are cut along it; faces lying in an edge belong to the rectangle they
// start. A `light` patch shows only the source's lighter look (stretches of road seen only
// from afar). Depends on town_mesh.
#pragma once
#include "town/town_mesh.h"

namespace dd {

class TownPatch : public TownMesh {
    DD_OBJECT(TownPatch, TownMesh)
public:
    Ref<TownMesh> source;
    Vector2 min;
    Vector2 max;
    bool light = false;

protected:
    std::string meshKey() const override;
    void buildMesh(MeshBuilder&) const override {}
    Ref<Mesh> makeMesh(const std::string& name, std::vector<Surface>& surfaces) const override;
    Ref<Mesh> makeLightMesh(const std::string& name, std::vector<Surface>& surfaces) const override;
    bool castsShadows() const override { return false; }
};

/// The triangles of m inside the rectangle min..max of x and z, cut along its edges (faces
/// lying in the low edges are kept, in the high edges left to the next rectangle), with their
/// surfaces; submeshes left empty are dropped. Attributes are interpolated along the cuts.
Ref<Mesh> clipMeshXZ(const Mesh& m, const std::vector<Surface>& surfaces, Vector2 min, Vector2 max, const std::string& name,
                     std::vector<Surface>& kept);

}  // namespace dd
