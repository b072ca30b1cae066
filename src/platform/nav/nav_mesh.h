// Navigation mesh: bakes walkable geometry into a Detour navigation mesh, caches the bake on
// disk, and answers the queries characters and spawners ask (nearest navigable point, paths,
// straight-line walkability). The mesh belongs to the current World's NavSystem; the static
// NavMesh calls below work on it. Depends on core; Recast/Detour stay inside this module.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/list.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace dd {

/// How the bake voxelises the world and which agent it is made for (lengths in metres).
struct NavBuildSettings {
    DD_STRUCT(NavBuildSettings)
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    /// Highest step the agent walks up.
    float agentMaxClimb = 0.4f;
    /// Steepest walkable slope in degrees.
    float agentMaxSlope = 45.0f;
    float cellSize = 0.1667f;
    float cellHeight = 0.1f;
    /// Tile edge in cells; big worlds bake tile by tile.
    int tileSize = 128;
};

/// World-space triangle soup with one area id (NavMesh::kWalkable, kNotWalkable, kJump, ...).
/// Not-walkable sources still block and carve holes into the walkable ground under them.
struct NavSource {
    std::vector<Vector3> vertices;
    /// Three indices per triangle; front faces wind so that cross(b - a, c - a) points out.
    std::vector<int> indices;
    int area = 0;

    /// An axis-aligned box of full extents size around center, placed by m.
    static NavSource box(const Matrix4x4& m, Vector3 center, Vector3 size, int area = 0);
    /// A horizontal quad of size.x by size.z facing +y around center, placed by m.
    static NavSource plane(const Matrix4x4& m, Vector3 center, Vector3 size, int area = 0);
};

/// Result of a nearest-point or ray query.
struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;
    /// Area bit (1 << area) of the polygon found.
    int mask = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };
DD_ENUM(NavMeshPathStatus, {"PathComplete", 0}, {"PathPartial", 1}, {"PathInvalid", 2})

/// Corner points of a walkable path, start and end included.
struct NavMeshPath {
    List<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    /// Forgets the corners; the status becomes PathInvalid.
    void clearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavBuildResult {
    bool ok = false;
    bool fromCache = false;
    int tiles = 0;
    int polygons = 0;
    /// The cache file read or written; empty when caching is off.
    std::string cacheFile;
};

class NavMesh {
public:
    /// Area mask that admits every area.
    static constexpr int allAreas = -1;
    static constexpr int kWalkable = 0;
    static constexpr int kNotWalkable = 1;
    static constexpr int kJump = 2;
    /// Area ids run 0..kMaxAreas-1.
    static constexpr int kMaxAreas = 16;

    /// Bakes the sources (or loads the identical earlier bake from the cache) and makes the
    /// result the current world's mesh; agents are placed on it again.
    static NavBuildResult build(const NavBuildSettings& settings, const std::vector<NavSource>& sources);
    /// Bakes every active NavMeshSource of the current world, with the settings of the first
    /// active NavMeshSurface (defaults when there is none).
    static NavBuildResult buildFromScene();
    /// Same with explicit settings.
    static NavBuildResult buildFromScene(const NavBuildSettings& settings);
    /// The world-space sources of every active NavMeshSource in the current world.
    static std::vector<NavSource> collectSceneSources();
    /// Drops the current mesh; agents leave it.
    static void clear();
    /// True when the current world has a baked mesh.
    static bool hasData();

    /// Folder for cached bakes; an empty path turns caching off.
    static void setCacheDir(const std::string& path);
    /// The cache folder (default: dadsday/navmesh in $XDG_CACHE_HOME, else in ~/.cache).
    static std::string cacheDir();
    /// What pruneCache keeps: bakes used within maxAgeDays, the newest first, up to maxBytes.
    struct PruneRules {
        double maxAgeDays = 30;
        std::uintmax_t maxBytes = 256ull * 1024 * 1024;
    };
    /// Removes stale bakes from the cache folder (every use of a bake marks it fresh) and the
    /// half-written files a crash left; returns how many files went. Nothing outside the
    /// folder's own bake files is touched.
    static int pruneCache(const PruneRules& rules);
    static int pruneCache() { return pruneCache(PruneRules{}); }

    /// Nearest navigable point within maxDistance of source on an area in areaMask.
    /// False (hit.hit = false) when there is none.
    static bool samplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask);
    /// Walkable path from -> to; true for a complete or partial path (see path.status).
    static bool calculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
    /// Walks a straight line over the mesh from source towards target; true when an edge
    /// blocks it (hit.position is where), false when target is reached.
    static bool raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask);

    /// Area id of "Walkable", "Not Walkable" or "Jump"; -1 for an unknown name.
    static int getAreaFromName(const std::string& name);
    /// Path cost per metre of an area (1 for Walkable and Not Walkable, 2 for Jump by default).
    static float getAreaCost(int area);
    /// Sets an area's path cost per metre (at least 1); ignored for unknown areas.
    static void setAreaCost(int area, float cost);
};

}  // namespace dd
