// TownBatch: merges the scenery of one block of the town into a single mesh with one submesh
// per surface, so a block draws in a handful of calls instead of one or more per piece. It
// runs once before the first frame (when every piece below it has built its mesh): it takes
// each active TownMesh beneath it that allows batching, bakes its placement into the merged
// vertices and switches that piece's own renderer off. Pieces that draw as instances of a
// shared mesh (trees, lamps, benches, cars, stalls) keep drawing themselves. Colliders and navigation obstacles stay
// on the pieces. Scenery that must move or hide on its own opts out (TownMesh.batch). Depends
// on town_mesh, render.
#pragma once
#include "platform/core/game_object.h"
#include "platform/render/mesh.h"

namespace dd {

class TownBatch : public Behaviour {
    DD_OBJECT(TownBatch, Behaviour)
public:
    void Start() override;
    /// Merges the pieces now (again after scenery below was rebuilt); returns how many it took.
    int Merge();
    /// The merged mesh, or null before it ran or when there was nothing to merge.
    Ref<Mesh> mergedMesh() const { return mesh_; }

private:
    Ref<Mesh> mesh_;
};

}  // namespace dd
