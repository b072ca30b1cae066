// Scene components that feed the navigation bake: NavMeshSource marks a box, plane or mesh
// as walkable ground or as an obstacle; NavMeshSurface carries the bake settings and can bake
// the scene when it starts. Their shapes are described here, independent of how the renderer
// draws the same objects. Depends on core and nav_mesh.h.
#pragma once
#include "platform/core/game_object.h"
#include "platform/core/list.h"
#include "platform/nav/nav_mesh.h"

namespace dd {

enum class NavShape { Box, Plane, Mesh };
DD_ENUM(NavShape, {"Box", 0}, {"Plane", 1}, {"Mesh", 2})

class NavMeshSource : public Component {
    DD_OBJECT(NavMeshSource, Component)
public:
    NavShape shape = NavShape::Box;
    /// Box: full extents; Plane: x by z (y unused). Local space, scaled by the transform.
    Vector3 size = Vector3::one();
    Vector3 center = Vector3::zero();
    /// Area id of the surface (NavMesh::kWalkable, kJump, ...).
    int area = NavMesh::kWalkable;
    /// False makes the object an obstacle whatever its area says.
    bool walkable = true;
    /// Mesh shape: local-space vertices and three indices per triangle.
    List<Vector3> vertices;
    List<int> triangles;

    /// The shape as world-space triangles with its effective area.
    NavSource toSource() const;
};

class NavMeshSurface : public Behaviour {
    DD_OBJECT(NavMeshSurface, Behaviour)
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.1667f;
    float cellHeight = 0.1f;
    int tileSize = 128;
    /// Bake the scene in Start.
    bool buildOnStart = true;

    void Start() override;
    /// The fields as bake settings.
    NavBuildSettings settings() const;
    /// Bakes the current world's sources with these settings; true on success.
    bool BuildNavMesh();
};

}  // namespace dd
