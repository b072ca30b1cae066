// TownBatch: draws one block of the town in a handful of calls, and lightly from afar. It
// runs once before the first frame (when every piece below it has built its mesh) and makes
// three looks of the block:
// - near: its one-off scenery (buildings, fences, walls, paving, props, its stretch of street)
//   merged into one mesh with one submesh per surface; the kinds repeated all over town
//   (trees, lamps, benches, cars, stalls) keep drawing themselves as copies of their shared
//   meshes;
// - light: every piece it takes in its lighter shape, untextured in the colours it shows,
//   merged into one mesh with a submesh per far look (plain, glossy, paint, cut-outs);
// - far: the same in the lightest shapes, and the trees as cut-out cards.
// Seen near, the block casts its own shadows; seen lighter or far, the pieces' lighter shapes
// cast them, a mesh for each quarter of the block (drawn only into the shadow map). The light, far and shadow looks hang on child
// objects. A LodGroup on the block switches between the three by a camera's distance to the
// block and leaves the whole block out of views that cannot see its box. The pieces' own renderers
// are switched off or handed to the group; colliders and navigation obstacles stay on the
// pieces. Scenery that must move or hide on its own opts out (TownMesh.batch) and is left
// as it is. The merged meshes are the block's own and go with it. Depends on town_mesh,
// render.
#pragma once
#include "platform/core/game_object.h"
#include "platform/render/mesh.h"

namespace dd {

class TownBatch : public Behaviour {
    DD_OBJECT(TownBatch, Behaviour)
public:
    /// From this distance between a camera and the block's box (metres) it draws its light
    /// look, and from cardDistance its far look.
    float farDistance = 25;
    float cardDistance = 55;

    void Start() override;
    /// Merges the pieces now (again after scenery below was rebuilt); returns how many it took.
    int Merge();
    /// The merged near mesh, or null before it ran or when there was nothing to merge.
    Ref<Mesh> mergedMesh() const { return mesh_; }
    /// The merged light and far meshes, or null before it ran or when there was nothing to merge.
    Ref<Mesh> lightMesh() const { return light_; }
    Ref<Mesh> farMesh() const { return far_; }

private:
    Ref<Mesh> mesh_, light_, far_, shadow_[4];
    Ref<GameObject> lightObject_, farObject_, shadowObject_[4];
};

}  // namespace dd
