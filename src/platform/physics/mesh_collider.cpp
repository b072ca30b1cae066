/*
 * Keeps only the triangles whose indices are valid, then lends the stored mesh to the back end by
 * pointer, with a revision that marks each replacement.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(MeshCollider) { t.field("convex", &MeshCollider::convex); }

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    const int n = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(indices.size());
    int dropped = 0;
    // Stops before a trailing partial triangle: with 7 indices, i takes 0 and 3, and index 6 is
    // left out.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped > 0 || indices.size() % 3 != 0)
        log::error("MeshCollider on '" + gameObject().name() + "': dropped " + std::to_string(dropped) +
                   " triangle(s) with a vertex index outside 0.." + std::to_string(n - 1) +
                   (indices.size() % 3 ? " and a trailing partial triangle" : ""));
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    // The vectors' addresses stay the same across calls, so only the revision shows new contents;
    // plain vectors don't count their own edits as PhysicsSetting does.
    ++revision_;
    ++detail::physicsEdits;
}

Collider::Shape MeshCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Mesh;
    // Borrowed pointers: valid only while this collider lives.
    s.vertices = &vertices_;
    s.indices = &indices_;
    s.convex = convex;
    s.meshRevision = revision_;
    return s;
}

}  // namespace dd
