// InstancedMeshRenderer: many copies of one mesh in one material drawn together — a crowd in
// the stands, rows of trees, a wall of figures that do not need posing one by one. The mesh
// comes from the MeshFilter on the same object; each instance is placed relative to this
// object and carries a colour that paints the mesh's vertices whose colour alpha is 0 (as
// the cast's crowd meshes leave the shirts so). The back end draws them with
// GPU instancing. Depends on core, mesh, renderers.
#pragma once
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/render/render_frame.h"

namespace dd {

class InstancedMeshRenderer : public RendererComponent {
    DD_OBJECT(InstancedMeshRenderer, RendererComponent)
public:
    /// The mesh from the MeshFilter on the same object, or null.
    Ref<Mesh> mesh() const;
    /// Replaces every instance.
    void setInstances(std::vector<MeshInstance> instances);
    /// Adds one copy at a local position, rotation and scale, painted c.
    void add(const Vector3& position, const Quaternion& rotation, const Vector3& scale, const Color& c = Color::white());
    /// Moves copy i (out-of-range indices are ignored).
    void setInstance(int i, const MeshInstance& instance);
    void clear();
    const std::vector<MeshInstance>& instances() const { return instances_; }
    int count() const { return static_cast<int>(instances_.size()); }
    /// The box round every copy, in world space.
    Bounds bounds() const override;

private:
    std::vector<MeshInstance> instances_;
    mutable Bounds localBounds_;
    mutable bool boundsDirty_ = true;
    mutable std::uint64_t meshVersion_ = 0;
};

}  // namespace dd
