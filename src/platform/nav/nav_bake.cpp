// The navigation bake (Recast, tile by tile) and its on-disk cache.
#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/nav/nav_detail.h"

namespace dd::nav {
namespace {

// Bumped whenever the bake or the file layout changes, so old cache files are rebuilt.
constexpr std::uint32_t kFormatVersion = 1;
// An array of eight characters with no closing zero, so sizeof gives the same 8 bytes when
// saveCache writes it and loadCache compares it.
constexpr char kMagic[8] = {'D', 'D', 'N', 'A', 'V', 'M', 'S', 'H'};

// Recast area codes: our area id + 1, so that 0 stays Recast's "not walkable".
unsigned char areaCode(int area) { return static_cast<unsigned char>(area + 1); }

// A running 64-bit hash, used for the cache key and for the checksum at the end of a cache file.
// Each byte is xored in before the multiply, and h carries over between calls, so hashing a buffer
// in pieces gives the same result as hashing it whole. Another start value, multiplier or order
// would change the keys and checksums, and existing cache files would no longer load.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the object's raw memory. Pass plain scalars, as the callers here do: a struct with
    // padding would bring in indeterminate bytes, and the key would differ between equal inputs.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

// These deleters pair each Recast allocation with its own free function, so the many early returns
// in bakeTile release whatever was built so far.
struct HfDel { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct ChfDel { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct CsetDel { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PmeshDel { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DmeshDel { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// The range matters beyond the bake: bakeTile shifts a bit by the area id to make the polygon
// flags, and the cost table is indexed by it.
bool validArea(int a) { return a >= 0 && a < NavMesh::kMaxAreas; }

// One source triangle, ready for Recast.
struct Tri {
    // Three corners in a row as x, y, z: the second starts at v[3], the third at v[6].
    float v[9];
    // The triangle's own bounds, worked out once, as bakeTile tests them again for each tile and
    // takes an obstacle's height range from them.
    float bmin[3];
    float bmax[3];
    int area;  // our area id; kNotWalkable marks an obstacle
};

// Flattens the sources into one list, dropping bad input with a log line instead of failing the
// bake, and returns the bounds of what was kept. With no triangle kept the bounds stay inverted
// (1e30 to -1e30), so the caller must test for an empty list before using them.
std::vector<Tri> gatherTriangles(const std::vector<NavSource>& sources, float bmin[3], float bmax[3]) {
    std::vector<Tri> tris;
    bmin[0] = bmin[1] = bmin[2] = 1e30f;
    bmax[0] = bmax[1] = bmax[2] = -1e30f;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const NavSource& src = sources[s];
        if (!validArea(src.area)) {
            log::error("NavMesh bake: source " + std::to_string(s) + " has area " + std::to_string(src.area) +
                       " outside 0.." + std::to_string(NavMesh::kMaxAreas - 1) + "; skipped");
            continue;
        }
        const int nv = static_cast<int>(src.vertices.size());
        if (src.indices.size() % 3 != 0)
            log::error("NavMesh bake: source " + std::to_string(s) + " has an index count that is not a multiple of 3");
        // The bound i + 2 leaves one or two trailing indices unread: of 7 indices, triangles start
        // at 0 and 3, and index 6 is ignored.
        for (std::size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            Tri t;
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                const int idx = src.indices[i + static_cast<std::size_t>(k)];
                if (idx < 0 || idx >= nv) {
                    ok = false;
                    break;
                }
                const Vector3 p = src.vertices[static_cast<std::size_t>(idx)];
                // A NaN or infinite corner would spoil the overall bounds, from which the tile
                // grid is sized.
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                    ok = false;
                    break;
                }
                t.v[k * 3 + 0] = p.x;
                t.v[k * 3 + 1] = p.y;
                t.v[k * 3 + 2] = p.z;
            }
            if (!ok) {
                log::error("NavMesh bake: source " + std::to_string(s) + " triangle " + std::to_string(i / 3) +
                           " has a bad index or vertex; skipped");
                continue;
            }
            t.area = src.area;
            for (int a = 0; a < 3; ++a) {
                t.bmin[a] = std::min({t.v[a], t.v[3 + a], t.v[6 + a]});
                // The overall bounds grow just by triangles that passed the checks, so a skipped
                // one can't stretch the grid.
                t.bmax[a] = std::max({t.v[a], t.v[3 + a], t.v[6 + a]});
                bmin[a] = std::min(bmin[a], t.bmin[a]);
                bmax[a] = std::max(bmax[a], t.bmax[a]);
            }
            tris.push_back(t);
        }
    }
    return tris;
}

// Compares x and z and ignores height, since a tile is a column over the ground. Boxes that merely
// touch count as overlapping, so a triangle on a shared edge goes to both tiles.
bool overlapsXZ(const Tri& t, const float* bmin, const float* bmax) {
    return !(t.bmin[0] > bmax[0] || t.bmax[0] < bmin[0] || t.bmin[2] > bmax[2] || t.bmax[2] < bmin[2]);
}

// Bakes one tile; an empty tile (nothing walkable) leaves out.data empty and is not an error.
bool bakeTile(rcContext& ctx, const rcConfig& base, const std::vector<Tri>& tris, const NavBuildSettings& s, int tx,
              int ty, const float* gmin, BakedTile& out, int& polys) {
    // Each tile works on its own copy, because the bounds are moved below. The y range stays that
    // of the whole world.
    rcConfig cfg = base;
    // With a tileSize of 64 cells and a cell of 0.25, a tile is 16 units wide, and the tile with
    // tx = 2 starts 32 units from gmin[0].
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    cfg.bmin[0] = gmin[0] + static_cast<float>(tx) * tileWorld;
    cfg.bmin[2] = gmin[2] + static_cast<float>(ty) * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    // Taken before the border is added, because the finished tile must carry its true bounds.
    const float tileMin[3] = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]};
    const float tileMax[3] = {cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]};
    // The border lets erosion and region building see the neighbouring tiles' geometry.
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // At a borderSize of 5 and a cell of 0.25 the box grows by 1.25 units on each side. cfg.width
    // and cfg.height already count these extra cells, so box and cell count must change together.
    cfg.bmin[0] -= border;
    cfg.bmin[2] -= border;
    cfg.bmax[0] += border;
    cfg.bmax[2] += border;

    std::unique_ptr<rcHeightfield, HfDel> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;

    // Compared with the y part of the unit normal: a 45 degree limit gives about 0.707, and a
    // steeper triangle has a smaller y and fails.
    const float walkableThr = std::cos(s.agentMaxSlope / 180.0f * 3.14159265f);
    bool anyWalkable = false;
    std::vector<const Tri*> obstacles;
    for (const Tri& t : tris) {
        if (!overlapsXZ(t, cfg.bmin, cfg.bmax)) continue;
        unsigned char code = RC_NULL_AREA;
        // Obstacles and slopes that are too steep keep this code, yet are still rasterized below,
        // so they take up space and limit the headroom under them.
        if (t.area != NavMesh::kNotWalkable) {
            float e0[3], e1[3], n[3];
            for (int a = 0; a < 3; ++a) {
                e0[a] = t.v[3 + a] - t.v[a];
                e1[a] = t.v[6 + a] - t.v[a];
            }
            // The cross product of two edges. Its sign follows the winding, so a triangle wound to
            // face down has a negative y and is not walkable, which is why sources must wind their
            // top faces upward.
            n[0] = e0[1] * e1[2] - e0[2] * e1[1];
            n[1] = e0[2] * e1[0] - e0[0] * e1[2];
            n[2] = e0[0] * e1[1] - e0[1] * e1[0];
            const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A triangle with no area has a zero-length normal; testing len first avoids dividing
            // by zero.
            if (len > 0 && n[1] / len > walkableThr) {
                code = areaCode(t.area);
                anyWalkable = true;
            }
        } else {
            // Points into tris, which must not be resized while the tile is being baked.
            obstacles.push_back(&t);
        }
        // When spans merge with their tops within walkableClimb cells of each other, Recast keeps
        // the larger area code. Walkable ground then wins over the obstacle's code 0, so obstacles
        // are marked a second time further down.
        if (!rcRasterizeTriangle(&ctx, &t.v[0], &t.v[3], &t.v[6], code, *solid, cfg.walkableClimb)) return false;
    }
    // Nothing but obstacles or steep faces: the tile counts as done, with no data.
    if (!anyWalkable) return true;

    // The order matters. This first filter makes low obstacles such as kerbs walkable again when
    // they lie within a climb of walkable ground; the next two take walkability away at ledges and
    // under low ceilings, and must judge the restored spans as well.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, ChfDel> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    // The compact field replaces the solid one from here on, so its memory is given back before
    // the later stages allocate theirs.
    solid.reset();

    // Obstacles carve their footprint out of ground lying within a step of them, even where
    // they are flat and would otherwise merge into the ground beneath. Done before erosion
    // so agents keep their radius away from the hole's rim too.
    for (const Tri* t : obstacles) {
        float verts[9];
        std::memcpy(verts, t->v, sizeof verts);
        // The triangle's xz outline is cleared within a height band. A flat obstacle at height 2
        // with a climb of 0.4 clears ground from 1.6 to 2.4, while a floor at height 5 above it
        // stays walkable.
        rcMarkConvexPolyArea(&ctx, verts, 3, t->bmin[1] - s.agentMaxClimb, t->bmax[1] + s.agentMaxClimb, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // The region builder reads this distance field, so it has to be built first, and after erosion
    // has settled which cells remain.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    std::unique_ptr<rcContourSet, CsetDel> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
    // Erosion or the region limits can leave nothing of a tile that had walkable triangles; that
    // too is an empty tile and not a failure.
    if (cset->nconts == 0) return true;
    std::unique_ptr<rcPolyMesh, PmeshDel> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    std::unique_ptr<rcPolyMeshDetail, DmeshDel> dmesh(rcAllocPolyMeshDetail());
    // Samples heights from chf again, so the compact field has to live until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh->npolys == 0) return true;
    // Vertex indices in the polygon mesh are 16 bits wide and 0xffff stands for no vertex, so the
    // limit is tested here, where the log line can tell the user what to change.
    if (pmesh->nverts >= 0xffff) {
        log::error("NavMesh bake: tile has too many vertices; use a smaller tileSize");
        return false;
    }
    // Undoes areaCode and gives each polygon the flag bit of its area. Code 3 becomes area 2 with
    // flag 4, the bit that an area mask is tested against in the queries.
    for (int i = 0; i < pmesh->npolys; ++i) {
        const int area = pmesh->areas[i] == RC_NULL_AREA ? 0 : pmesh->areas[i] - 1;
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    // Zero-initialised, so fields not set below, such as those for off-mesh connections, mean
    // none.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the fields of the same names in cfg, which count
    // cells.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // The y range is what remains of these copies; x and z are replaced just below.
    std::memcpy(p.bmin, pmesh->bmin, sizeof p.bmin);
    std::memcpy(p.bmax, pmesh->bmax, sizeof p.bmax);
    // Tile bounds without the border, as Detour links neighbours by them.
    p.bmin[0] = tileMin[0];
    p.bmin[2] = tileMin[2];
    p.bmax[0] = tileMax[0];
    p.bmax[2] = tileMax[2];
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // Detour allocates the blob itself, so it is copied into the tile's vector and released with
    // dtFree.
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return false;
    out.x = tx;
    out.y = ty;
    out.data.assign(data, data + size);
    dtFree(data);
    polys += pmesh->npolys;
    return true;
}

// Detour trusts the counts in a tile header when it lays out the blob; a damaged cache file
// must not make it read past the end, so the counts have to add up to the blob's size.
bool tileBlobConsistent(const std::vector<unsigned char>& blob) {
    // The header can't be read from a blob shorter than itself.
    if (blob.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, blob.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    // The cap also keeps the int products below from overflowing: 3 floats of 4 bytes for
    // 16,777,216 vertices come to 201,326,592 bytes, well under 2^31.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    // Adds up the sections as Detour lays them out, each rounded up to 4 bytes. The total must
    // match exactly, so a blob with surplus bytes is refused as well as a short one. A Detour
    // release that adds or resizes a section needs the same change here.
    const long long size = static_cast<long long>(dtAlign4(sizeof(dtMeshHeader))) +
                           dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.vertCount) +
                           dtAlign4(static_cast<int>(sizeof(dtPoly)) * h.polyCount) +
                           dtAlign4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount) +
                           dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
                           dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount) +
                           dtAlign4(4 * h.detailTriCount) + dtAlign4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount) +
                           dtAlign4(static_cast<int>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    return size == static_cast<long long>(blob.size());
}

// The base-2 logarithm rounded down: 64 and 100 both give 6, and 0 and 1 give 0.
int ilog2(unsigned v) {
    int r = 0;
    while (v >>= 1) ++r;
    return r;
}

// The smallest power of two not below v: 5 gives 8, 8 stays 8 and 0 gives 1. Works for v up to
// 2^31, the largest power an unsigned holds.
unsigned nextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

// Splits the bounds of the sources into a grid of tiles and bakes them one by one. A tile that
// fails is logged and left as a hole while the rest stands; the result is false when there is no
// geometry, when the grid needs too many tiles, or when no tile has data. out is cleared first, so
// it never mixes with an earlier bake.
bool bake(const NavBuildSettings& in, const std::vector<NavSource>& sources, BakedMesh& out) {
    out = BakedMesh{};
    NavBuildSettings s = in;
    // Nonsense settings would make Recast allocate without bound or divide by zero.
    s.cellSize = std::clamp(std::isfinite(s.cellSize) ? s.cellSize : 0.1667f, 0.01f, 10.0f);
    s.cellHeight = std::clamp(std::isfinite(s.cellHeight) ? s.cellHeight : 0.1f, 0.01f, 10.0f);
    s.agentRadius = std::clamp(std::isfinite(s.agentRadius) ? s.agentRadius : 0.5f, 0.0f, 50.0f);
    // The lower limit is the cell height, which must therefore be clamped first; it makes the
    // agent at least one cell tall.
    s.agentHeight = std::clamp(std::isfinite(s.agentHeight) ? s.agentHeight : 2.0f, s.cellHeight, 100.0f);
    s.agentMaxClimb = std::clamp(std::isfinite(s.agentMaxClimb) ? s.agentMaxClimb : 0.4f, 0.0f, 100.0f);
    // Stopping at 89 degrees keeps the cosine in bakeTile above zero, so vertical faces never pass
    // as ground.
    s.agentMaxSlope = std::clamp(std::isfinite(s.agentMaxSlope) ? s.agentMaxSlope : 45.0f, 0.0f, 89.0f);
    s.tileSize = std::clamp(s.tileSize, 16, 1024);

    float bmin[3], bmax[3];
    const std::vector<Tri> tris = gatherTriangles(sources, bmin, bmax);
    if (tris.empty()) {
        log::warning("NavMesh bake: no geometry to bake");
        return false;
    }
    // Two cells of slack below, and an agent's height plus two cells above, so the highest floor
    // still has headroom inside the grid.
    bmin[1] -= s.cellHeight * 2;
    bmax[1] += s.agentHeight + s.cellHeight * 2;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent: height and radius up, climb down. With a cell height of
    // 0.3, an agent 2 units tall needs 7 cells and a climb of 0.4 allows 1, so the mesh doesn't
    // promise room or steps beyond the settings.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Twelve world units expressed in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both are areas in cells. At a cell size of 0.25, islands under 64 cells (4 square units) are
    // dropped, though Recast spares those touching a tile border, whose full size it can't see;
    // regions under 400 cells are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour tiles hold at most 6 vertices per polygon, so this can't be raised.
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Erosion eats up to walkableRadius cells in from the box edge; the 3 extra cells keep that
    // effect away from the tile proper. A radius of 2 cells gives a border of 5, and a 64-cell
    // tile is then rasterized as 74 by 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // bakeTile replaces x and z for each tile and keeps the y values set here.
    std::memcpy(cfg.bmin, bmin, sizeof bmin);
    std::memcpy(cfg.bmax, bmax, sizeof bmax);

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    // Rounds up so that a partly filled last tile counts: 130 cells at a tileSize of 64 give 3
    // tiles.
    const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int th = (gh + cfg.tileSize - 1) / cfg.tileSize;
    const unsigned tileCount = static_cast<unsigned>(std::max(1, tw * th));
    // A 32-bit Detour polygon reference must keep at least 10 bits for its salt, which leaves 22
    // for the tile and polygon indices together. 100 tiles round up to 128 and take 7 bits,
    // leaving 15, or 32768 polygons per tile. The cap of 14 leaves at least 8 bits for polygons.
    const int tileBits = std::min(ilog2(nextPow2(tileCount)), 14);
    if ((1u << tileBits) < tileCount) {
        log::error("NavMesh bake: the world needs " + std::to_string(tileCount) + " tiles; raise tileSize or cellSize");
        return false;
    }
    const int polyBits = 22 - tileBits;

    // The origin and tile size must match the ones bakeTile uses, or Detour would look for a
    // tile's neighbours and contents in the wrong grid square.
    out.params.orig[0] = bmin[0];
    out.params.orig[1] = bmin[1];
    out.params.orig[2] = bmin[2];
    out.params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    out.params.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
    out.params.maxTiles = 1 << tileBits;
    out.params.maxPolys = 1 << polyBits;

    rcContext ctx(false);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            BakedTile tile;
            int polys = 0;
            if (!bakeTile(ctx, cfg, tris, s, tx, ty, bmin, tile, polys)) {
                log::error("NavMesh bake: tile " + std::to_string(tx) + "," + std::to_string(ty) + " failed");
                // Going on keeps the rest of the world usable when one tile fails.
                continue;
            }
            if (tile.data.empty()) continue;
            // A polygon index has to fit in the polyBits left for it in a reference, so a tile at
            // or over the limit is left out and the others are kept.
            if (polys >= out.params.maxPolys) {
                log::error("NavMesh bake: tile " + std::to_string(tx) + "," + std::to_string(ty) +
                           " has too many polygons; use a smaller tileSize");
                continue;
            }
            out.polygons += polys;
            out.tiles.push_back(std::move(tile));
        }
    }
    if (out.tiles.empty()) {
        log::warning("NavMesh bake: nothing walkable in the sources");
        return false;
    }
    return true;
}

// Hashes settings field by field, so struct padding stays out. A new setting or source field that
// affects the bake must be added here, or build would load an outdated file. The settings are
// hashed as given, before bake clamps them: cell sizes of 20 and 30 both bake as 10 but get
// separate files.
std::uint64_t bakeKey(const NavBuildSettings& s, const std::vector<NavSource>& sources) {
    Fnv f;
    f.value(kFormatVersion);
    f.value(s.agentRadius);
    f.value(s.agentHeight);
    f.value(s.agentMaxClimb);
    f.value(s.agentMaxSlope);
    f.value(s.cellSize);
    f.value(s.cellHeight);
    f.value(s.tileSize);
    // Counts are hashed ahead of the contents, so the same numbers split differently between
    // sources or lists give another byte sequence. The order of the sources counts too.
    f.value(sources.size());
    for (const NavSource& src : sources) {
        f.value(src.area);
        f.value(src.vertices.size());
        for (const Vector3& v : src.vertices) {
            f.value(v.x);
            f.value(v.y);
            f.value(v.z);
        }
        f.value(src.indices.size());
        if (!src.indices.empty()) f.bytes(src.indices.data(), src.indices.size() * sizeof(int));
    }
    return f.h;
}

// File layout: magic, version, key, params, tile count, polygon count, tiles (x, y, size,
// bytes), then an FNV checksum of everything before it.
bool saveCache(const std::string& path, std::uint64_t key, const BakedMesh& mesh) {
    // The whole file is built in memory first, because the checksum covers it and it then goes out
    // in one write.
    std::vector<unsigned char> buf;
    // A generous allowance for the fixed fields and the checksum; the 12 bytes per tile are its x,
    // y and size.
    std::size_t total = 128;
    for (const BakedTile& t : mesh.tiles) total += t.data.size() + 12;
    buf.reserve(total);
    auto put = [&](const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        buf.insert(buf.end(), b, b + n);
    };
    put(kMagic, sizeof kMagic);
    put(&kFormatVersion, sizeof kFormatVersion);
    put(&key, sizeof key);
    // Written as raw memory, so the file suits a program with the same struct layout and byte
    // order.
    put(&mesh.params, sizeof mesh.params);
    const std::uint32_t count = static_cast<std::uint32_t>(mesh.tiles.size());
    put(&count, sizeof count);
    const std::int32_t polys = mesh.polygons;
    put(&polys, sizeof polys);
    for (const BakedTile& t : mesh.tiles) {
        const std::int32_t x = t.x, y = t.y;
        const std::uint32_t n = static_cast<std::uint32_t>(t.data.size());
        put(&x, sizeof x);
        put(&y, sizeof y);
        put(&n, sizeof n);
        put(t.data.data(), t.data.size());
    }
    // Covers what has been put so far, so it has to come last; loadCache takes the final 8 bytes
    // as the checksum.
    Fnv sum;
    sum.bytes(buf.data(), buf.size());
    put(&sum.h, sizeof sum.h);

    std::error_code ec;
    const std::filesystem::path file(path);
    std::string folderError;
    createPrivateFolders(file.parent_path().string(), folderError);  // a failure shows in the write below
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::filesystem::path tmp = file.string() + ".tmp" + std::to_string(::getpid());
    {
        // The enclosing block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream os(tmp, std::ios::binary | std::ios::trunc);
        if (!os) {
            log::warning("NavMesh cache: cannot write " + tmp.string());
            return false;
        }
        os.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
        if (!os) {
            log::warning("NavMesh cache: cannot write " + tmp.string());
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    // Both names lie in the same folder, so this is a plain rename that replaces an existing file
    // in one step.
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        log::warning("NavMesh cache: cannot replace " + file.string() + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Tests the checksum first, then the magic, version and key, then the structure of the tile list.
// The result is built in a local mesh and moved to out at the end, so out is untouched on failure.
bool loadCache(const std::string& path, std::uint64_t key, BakedMesh& out) {
    std::ifstream is(path, std::ios::binary);
    if (!is) return false;
    std::vector<unsigned char> buf((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
    // Without this test the subtraction below would wrap round for a very short file.
    if (buf.size() < sizeof(std::uint64_t)) return false;
    const std::size_t body = buf.size() - sizeof(std::uint64_t);
    std::uint64_t stored = 0;
    std::memcpy(&stored, buf.data() + body, sizeof stored);
    Fnv sum;
    sum.bytes(buf.data(), body);
    if (sum.h != stored) return false;

    std::size_t at = 0;
    auto get = [&](void* p, std::size_t n) {
        // Comparing with the bytes left, instead of adding n to at, can't overflow, since at never
        // passes body.
        if (n > body - at) return false;
        std::memcpy(p, buf.data() + at, n);
        at += n;
        return true;
    };
    char magic[sizeof kMagic];
    std::uint32_t version = 0;
    std::uint64_t fileKey = 0;
    BakedMesh m;
    std::uint32_t count = 0;
    std::int32_t polys = 0;
    if (!get(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
    if (!get(&version, sizeof version) || version != kFormatVersion) return false;
    // The file name holds the key too; this test catches a file that was renamed or copied.
    if (!get(&fileKey, sizeof fileKey) || fileKey != key) return false;
    if (!get(&m.params, sizeof m.params) || !get(&count, sizeof count) || !get(&polys, sizeof polys)) return false;
    // maxTiles must be positive before the cast, as a negative value would turn into a huge
    // unsigned limit.
    if (m.params.maxTiles <= 0 || count > static_cast<std::uint32_t>(m.params.maxTiles)) return false;
    m.polygons = polys;
    for (std::uint32_t i = 0; i < count; ++i) {
        BakedTile t;
        std::int32_t x = 0, y = 0;
        std::uint32_t n = 0;
        if (!get(&x, sizeof x) || !get(&y, sizeof y) || !get(&n, sizeof n)) return false;
        // bake stores no empty tiles, so a size of 0 means a bad file. The size is held against
        // the bytes left before anything is copied.
        if (n == 0 || n > body - at) return false;
        t.x = x;
        t.y = y;
        t.data.assign(buf.begin() + static_cast<long>(at), buf.begin() + static_cast<long>(at + n));
        at += n;
        m.tiles.push_back(std::move(t));
    }
    // Bytes left over after the last tile mean the counts don't match the contents.
    if (at != body) return false;
    out = std::move(m);
    return true;
}

// Used for fresh and cached bakes alike. It is all or nothing: one refused tile frees the whole
// mesh. On success the caller owns the mesh and must release it with dtFreeNavMesh.
dtNavMesh* makeNavMesh(const BakedMesh& mesh) {
    dtNavMesh* nav = dtAllocNavMesh();
    if (!nav) return nullptr;
    if (dtStatusFailed(nav->init(&mesh.params))) {
        dtFreeNavMesh(nav);
        return nullptr;
    }
    for (const BakedTile& t : mesh.tiles) {
        if (!tileBlobConsistent(t.data)) {
            dtFreeNavMesh(nav);
            return nullptr;
        }
        // DT_TILE_FREE_DATA makes Detour release the tile with dtFree, so the copy must come from
        // dtAlloc and can't be the vector's own memory.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
        if (!data) {
            dtFreeNavMesh(nav);
            return nullptr;
        }
        std::memcpy(data, t.data.data(), t.data.size());
        if (dtStatusFailed(nav->addTile(data, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            // A failed addTile has not taken ownership, so the copy is released here; after a
            // success, freeing it here would be a double free.
            dtFree(data);
            dtFreeNavMesh(nav);
            return nullptr;
        }
    }
    return nav;
}

}  // namespace dd::nav
