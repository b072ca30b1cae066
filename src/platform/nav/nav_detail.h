// Inside the navigation module: the Detour-side state behind NavSystem and the bake/cache
// helpers. Only this module's .cpp files and the navigation benchmark include it; it pulls
// in Recast/Detour headers, which no game header may see.
#pragma once
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"

namespace dd::nav {

struct BakedTile {
    int x = 0;
    int y = 0;
    std::vector<unsigned char> data;  // Detour tile blob
};

struct BakedMesh {
    dtNavMeshParams params{};
    std::vector<BakedTile> tiles;
    int polygons = 0;
};

/// Bakes the sources into Detour tiles; false (with a logged line) when nothing walkable came out.
bool bake(const NavBuildSettings& s, const std::vector<NavSource>& sources, BakedMesh& out);
/// Hash of everything the bake depends on.
std::uint64_t bakeKey(const NavBuildSettings& s, const std::vector<NavSource>& sources);
/// Writes the bake atomically; false (logged) when the file cannot be written.
bool saveCache(const std::string& path, std::uint64_t key, const BakedMesh& mesh);
/// Reads a bake written by saveCache for this key; false for a missing, foreign or damaged file.
bool loadCache(const std::string& path, std::uint64_t key, BakedMesh& out);
/// A Detour mesh holding copies of the tiles; nullptr when Detour rejects them.
dtNavMesh* makeNavMesh(const BakedMesh& mesh);

/// Detour's includeFlags for an area mask (one flag bit per area id).
inline unsigned short areaFlags(int areaMask) { return static_cast<unsigned short>(areaMask & 0xffff); }

}  // namespace dd::nav

namespace dd {

struct NavSystem::Impl {
    Impl();
    ~Impl();
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int crowdCapacity = 0;
    float crowdMaxRadius = 0;
    NavBuildSettings settings;
    float areaCost[NavMesh::kMaxAreas];
    // Area mask of each crowd query filter slot in use.
    std::vector<int> filterMasks;

    /// A query filter for this mask with the current area costs.
    dtQueryFilter filter(int areaMask) const;
    /// Crowd filter slot for a mask (slot 0, all areas, when every slot is taken).
    int filterSlot(int areaMask);
    /// Re-applies area costs to the crowd's filters.
    void refreshCrowdFilters();
    /// Nearest polygon (and point) to p within the half extents; 0 when none.
    dtPolyRef nearest(const float* p, const float* half, int areaMask, float* outPt) const;
    void freeMesh();
};

}  // namespace dd
