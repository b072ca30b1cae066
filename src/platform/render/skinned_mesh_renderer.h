// SkinnedMeshRenderer: draws a mesh whose vertices follow bones — the people's one smooth
// body. Each vertex names up to four bones (Mesh::boneWeights); every frame the renderer
// hands the back end one matrix per bone (the bone's world matrix times its bind pose) and
// the GPU blends them, so whatever poses the bone transforms (animation controllers, game
// code) bends the body. An optional blink bone copies one bone (the head) and squashes the
// vertices weighted to it about a point every few seconds: the eyes blink without any
// object or behaviour of their own. Depends on core, mesh, renderers.
#pragma once
#include <vector>

#include "platform/core/list.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

class SkinnedMeshRenderer : public MeshRenderer {
    DD_OBJECT(SkinnedMeshRenderer, MeshRenderer)
public:
    /// The bones, in the order of the mesh's bind poses.
    List<Ref<Transform>> bones;
    /// Index of the bone the blink bone copies; -1: no blinking. The blink bone is the one
    /// after the last of `bones` in the mesh's weights.
    int blinkBone = -1;
    /// Where the eyes close to, in the mesh's space.
    Vector3 blinkCenter;
    /// Metres added round the bones for the world box (flesh, hair, a cape).
    float boundsPadding = 0.3f;

    /// The box round every bone, padded; the object's position when it has no bones.
    Bounds bounds() const override;
    /// Appends this frame's skinning matrices (one per bone, then the blink bone) to out;
    /// false, appending nothing, when a bone is gone or the mesh has no bind pose for it.
    bool skinMatrices(std::vector<Matrix4x4>& out, float seconds) const;
    /// How far the eyes are open (1 open, 0 shut) at a time, for this renderer.
    float eyeOpening(float seconds) const;
    /// Number of matrices skinMatrices appends.
    int paletteSize() const { return bones.count() + (blinkBone >= 0 ? 1 : 0); }
    // farMesh (MeshRenderer) must have the same bones and submeshes as the body mesh.
};

}  // namespace dd
