// MeshCollider: a triangle mesh given at run time. Static and kinematic bodies use the
// triangles as they are; a moving (dynamic) body needs a convex mesh and gets the convex
// hull of the vertices. Depends on collider.h.
#pragma once
#include <vector>

#include "platform/physics/collider.h"

namespace dd {

class MeshCollider final : public Collider {
    DD_OBJECT(MeshCollider, Collider)
public:
    /// Use the convex hull of the vertices instead of the triangles.
    PhysicsSetting<bool> convex = false;

    /// Replaces the mesh: local vertices and three indices per triangle. Triangles with an
    /// index out of range are dropped with one error line.
    void setMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    /// The shape description the back end builds from.
    Shape shape() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    unsigned revision_ = 0;
};

}  // namespace dd
