// Mesh: triangle geometry built in code — the primitives (box, sphere, capsule, cylinder,
// plane, quad) and meshes the game fills at run time (vision cones). Triangles wind
// clockwise seen from the front, as the game's engine convention has it; recalculateNormals
// follows the same rule. Meshes are assets owned by the mesh library and reached through
// Ref<Mesh>. Depends on core math, objects, lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/list.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace dd {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

/// Up to four bones that move a vertex of a skinned mesh, and how much each one counts
/// (the weights add up to 1). Indices are into the skinned renderer's bone list.
struct BoneWeight {
    int index[4] = {0, 0, 0, 0};
    float weight[4] = {1, 0, 0, 0};
};

class Mesh final : public Object {
    DD_OBJECT(Mesh, Object)
public:
    /// Makes an empty mesh owned by the library; it lives until destroyAsset or the end of the run.
    static Ref<Mesh> create(const std::string& name = "Mesh");
    /// The shared, read-only-by-convention mesh of a primitive.
    static Ref<Mesh> primitive(PrimitiveType type);
    /// Its lighter shape for copies that cover little of a view (round primitives: fewer
    /// facets; null for the flat ones and the cube).
    static Ref<Mesh> primitiveFar(PrimitiveType type);
    /// Frees a library mesh now; references to it become null.
    static void destroyAsset(const Ref<Mesh>& m);
    /// Frees this mesh when the object of instance id owner is destroyed (a mesh built for it).
    void freeWith(std::uint64_t owner);
    /// Frees every mesh bound to the object of instance id owner (the render system calls it).
    static void releaseOwnedBy(std::uint64_t owner);
    /// Number of library meshes alive (primitives included).
    static std::size_t liveCount();

    explicit Mesh(std::string name);
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    const List<Vector3>& vertices() const { return vertices_; }
    const List<Vector3>& normals() const { return normals_; }
    const List<Vector2>& uv() const { return uv_; }
    const List<Color>& colors() const { return colors_; }
    /// Skinning: the bones of each vertex (empty for a rigid mesh) and, per bone, the matrix
    /// from the mesh's space into that bone's space in the pose the mesh was built in.
    const List<BoneWeight>& boneWeights() const { return boneWeights_; }
    const std::vector<Matrix4x4>& bindPoses() const { return bindPoses_; }
    /// All triangle indices of every submesh, in submesh order.
    List<int> triangles() const;
    /// The indices of one submesh; raises IndexOutOfRangeError for a bad submesh.
    const List<int>& getTriangles(int submesh) const { return submeshes_[submesh]; }
    int subMeshCount() const { return submeshes_.count(); }
    int vertexCount() const { return vertices_.count(); }

    /// Replaces the vertices; normals, uv and colours of another length are dropped.
    void setVertices(std::vector<Vector3> v);
    void setNormals(std::vector<Vector3> n);
    void setUV(std::vector<Vector2> uv);
    void setColors(std::vector<Color> c);
    /// Replaces the bone weights (one per vertex; another length is dropped) and the bind poses.
    void setBoneWeights(std::vector<BoneWeight> w);
    void setBindPoses(std::vector<Matrix4x4> poses);
    /// Replaces the triangles of a submesh (growing the submesh count if needed). Indices
    /// outside the vertex list or a count that is not a multiple of 3 are an error: nothing changes.
    bool setTriangles(std::vector<int> indices, int submesh = 0);
    void setSubMeshCount(int n);
    /// Empties the mesh.
    void clear();
    /// Smooth normals from the triangles (each face weighted by its area).
    void recalculateNormals();
    /// The box around the vertices.
    void recalculateBounds();
    Bounds bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }
    /// Bumped on every change so that a back end can upload again.
    std::uint64_t version() const { return version_; }

private:
    void touch() { ++version_; }
    std::string name_;
    List<Vector3> vertices_;
    List<Vector3> normals_;
    List<Vector2> uv_;
    List<Color> colors_;
    List<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindPoses_;
    List<List<int>> submeshes_{List<int>{}};
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace dd
