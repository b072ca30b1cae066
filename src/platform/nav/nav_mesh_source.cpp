// NavMeshSource shapes and the NavMeshSurface bake trigger.
#include "platform/nav/nav_mesh_source.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

// Turns scene components into input for the navigation bake. NavMeshSource::toSource converts its
// shape to world-space triangles with an area id, and NavMeshSurface packs its fields into build
// settings and passes them to NavMesh::buildFromScene, from Start or on request.
DD_REGISTER(NavMeshSource) {
    t.field("shape", &NavMeshSource::shape);
    t.field("size", &NavMeshSource::size);
    t.field("center", &NavMeshSource::center);
    t.field("area", &NavMeshSource::area);
    t.field("walkable", &NavMeshSource::walkable);
    t.field("vertices", &NavMeshSource::vertices);
    t.field("triangles", &NavMeshSource::triangles);
}

DD_REGISTER(NavMeshSurface) {
    t.field("agentRadius", &NavMeshSurface::agentRadius);
    t.field("agentHeight", &NavMeshSurface::agentHeight);
    t.field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    t.field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    t.field("cellSize", &NavMeshSurface::cellSize);
    t.field("cellHeight", &NavMeshSurface::cellHeight);
    t.field("tileSize", &NavMeshSurface::tileSize);
    t.field("buildOnStart", &NavMeshSurface::buildOnStart);
    t.op("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

NavSource NavMeshSource::toSource() const {
    const Matrix4x4 m = transform().localToWorldMatrix();
    // An obstacle still yields its geometry, marked as not walkable, rather than being left out of
    // the result.
    const int a = walkable ? area : NavMesh::kNotWalkable;
    switch (shape) {
        case NavShape::Box: return NavSource::box(m, center, size, a);
        case NavShape::Plane: return NavSource::plane(m, center, size, a);
        case NavShape::Mesh: break;
    }
    NavSource s;
    s.area = a;
    // The centre is added before the matrix is applied, so it turns and scales with the object.
    // All vertices are kept in their order, which lets the triangle indices carry over unchanged.
    for (const Vector3& v : vertices) s.vertices.push_back(m.multiplyPoint3x4(v + center));
    const int nv = vertices.count();
    // Leftover indices that do not fill a triangle are ignored: 7 indices give two triangles.
    for (int i = 0; i + 2 < triangles.count(); i += 3) {
        int tri[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
        if (tri[0] < 0 || tri[0] >= nv || tri[1] < 0 || tri[1] >= nv || tri[2] < 0 || tri[2] >= nv) {
            log::error("NavMeshSource on '" + gameObject().name() + "': triangle " + std::to_string(i / 3) +
                       " points past the " + std::to_string(nv) + " vertices; skipped");
            continue;
        }
        // A mirroring transform, such as scale (-1, 1, 1) with determinant -1, reverses the
        // winding and would turn floors face down. Swapping two corners, (0, 1, 2) to (0, 2, 1),
        // restores the facing.
        if (m.determinant() < 0) std::swap(tri[1], tri[2]);
        s.indices.insert(s.indices.end(), tri, tri + 3);
    }
    return s;
}

NavBuildSettings NavMeshSurface::settings() const {
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.tileSize = tileSize;
    return s;
}

void NavMeshSurface::Start() {
    if (buildOnStart) BuildNavMesh();
}

// Reduces the bake result to its ok flag.
bool NavMeshSurface::BuildNavMesh() { return NavMesh::buildFromScene(settings()).ok; }

}  // namespace dd
