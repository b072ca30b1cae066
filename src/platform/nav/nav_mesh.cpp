// NavMesh: bake entry points, the cache folder and the mesh queries.
#include "platform/nav/nav_mesh.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/nav/nav_detail.h"
#include "platform/nav/nav_mesh_source.h"

namespace dd {

// Builds the walkable mesh of the current world and answers point, path and ray queries on it. A
// build hashes its settings and sources, tries the cached bake stored under that key, and bakes
// afresh when none can be used. Either way the mesh goes through install, which replaces the one
// held by the world's NavSystem. The queries read that same state, so without a mesh they return
// false. Cached bakes live in one folder that can be changed at run time, and pruning removes them
// by age and total size.
DD_REGISTER_AS(NavBuildSettings, "NavBuildSettings") {
    t.field("agentRadius", &NavBuildSettings::agentRadius);
    t.field("agentHeight", &NavBuildSettings::agentHeight);
    t.field("agentMaxClimb", &NavBuildSettings::agentMaxClimb);
    t.field("agentMaxSlope", &NavBuildSettings::agentMaxSlope);
    t.field("cellSize", &NavBuildSettings::cellSize);
    t.field("cellHeight", &NavBuildSettings::cellHeight);
    t.field("tileSize", &NavBuildSettings::tileSize);
}

namespace {

// Limits the polygons a path may cross. A longer route is cut off at this length, and
// calculatePath then reports it as partial.
constexpr int kMaxPathPolys = 512;
// Search nodes of the mesh query: enough for a path from one corner of a 300 m town to the
// other, which runs out of a smaller pool half way and comes back partial.
constexpr int kQueryNodes = 8192;
constexpr int kMaxCorners = 512;

Vector3 toV(const float* p) { return {p[0], p[1], p[2]}; }
void toF(Vector3 v, float* p) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

// The user's own cache folder ($XDG_CACHE_HOME, else ~/.cache), never the shared temp folder:
// bakes are fed to Detour, which trusts their layout.
std::string defaultCacheDir() {
    // An empty or relative value is passed over, so the cache place never depends on the working
    // directory.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return (std::filesystem::path(xdg) / "dadsday" / "navmesh").string();
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return (std::filesystem::path(home) / ".cache" / "dadsday" / "navmesh").string();
    return "";  // nowhere of the user's own: bake without a cache
}

// The environment is read once, on first use. The reference lets setCacheDir overwrite the stored
// path.
std::string& cacheDirSetting() {
    static std::string dir = defaultCacheDir();
    return dir;
}

// Cache files are fed to Detour, which trusts their layout, so the folder must be a real folder
// (not a symbolic link someone may have planted or may swap) that only this user can write to.
bool cacheDirTrusted(const std::string& dir) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to nowhere counts as existing: nothing is
    // created through it, and the lstat test below turns it down.
    if (!std::filesystem::exists(std::filesystem::symlink_status(dir, ec))) {
        std::string why;
        if (!createPrivateFolders(dir, why)) {
            log::warning("NavMesh cache: " + why + "; baking without a cache");
            return false;
        }
    }
    struct stat st {};
    // Must be lstat, since stat would follow a link and describe its target. A mode of 0755
    // passes, while 0775 fails on the group write bit.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        log::warning("NavMesh cache: " + dir + " is not a folder only this user can write to; baking without a cache");
        return false;
    }
    return true;
}

// Looked up afresh on each call, so a change of the current world takes effect with the next
// query.
NavSystem::Impl& impl() { return NavSystem::of(World::current()).impl(); }

// Appends a quad as triangles a-b-c and a-c-d; the corners must run round the quad in order.
// Winding matters because the bake accepts just upward-facing triangles as ground, so the caller
// states which way is out and the order is turned over when needed.
void addQuad(NavSource& s, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    const int base = static_cast<int>(s.vertices.size());
    s.vertices.insert(s.vertices.end(), {a, b, c, d});
    int q[6] = {0, 1, 2, 0, 2, 3};
    // For a top face with a = (-1,1,-1), b = (-1,1,1) and c = (1,1,1) the cross product is
    // (0,4,0), which agrees with up, so the order stays. A negative result swaps the last two
    // corners of both triangles.
    if (Vector3::dot(Vector3::cross(b - a, c - a), outward) < 0) {
        q[1] = 2;
        q[2] = 1;
        q[4] = 3;
        q[5] = 2;
    }
    for (int i : q) s.indices.push_back(base + i);
}

// Places local-space triangles in the world; a mirroring matrix turns their winding over,
// which is undone so that top faces stay on top.
void place(NavSource& s, const Matrix4x4& m) {
    for (Vector3& v : s.vertices) v = m.multiplyPoint3x4(v);
    if (m.determinant() < 0)
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) std::swap(s.indices[i + 1], s.indices[i + 2]);
}

// Collects the polygon nearest to a point by true distance.
struct NearestCollector final : dtPolyQuery {
    // The caller must set query and center before the search; best means something only once
    // bestRef is not 0.
    const dtNavMeshQuery* query;
    float center[3];
    float best[3] = {0, 0, 0};
    dtPolyRef bestRef = 0;
    float bestD2 = FLT_MAX;
    // Detour may hand over the polygons in several batches, so the best match is kept in the
    // fields between calls. On equal distance the first one found stays.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float pt[3];
            bool over = false;
            if (dtStatusFailed(query->closestPointOnPoly(refs[i], center, pt, &over))) continue;
            const float d2 = dtVdistSqr(pt, center);
            if (d2 < bestD2) {
                bestD2 = d2;
                bestRef = refs[i];
                dtVcopy(best, pt);
            }
        }
    }
};

// Gives the polygon's area as a mask bit, matching the flags set in the bake: area 2 gives 4. A
// reference the mesh doesn't know gives 0.
int polyMask(const dtNavMesh* mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return 1 << poly->getArea();
}

void endpointExtents(const NavBuildSettings& s, float* half) {
    half[0] = half[2] = std::max(1.0f, s.agentRadius * 2);
    half[1] = std::max(1.0f, s.agentHeight);
}

// Takes over ownership of nav; a null nav just removes the present mesh. The old state is freed
// before the new pointers are stored. If the query can't be created, the new mesh is let go as
// well, so callers never find a mesh without a query.
void install(dtNavMesh* nav, const NavBuildSettings& settings) {
    NavSystem& sys = NavSystem::of(World::current());
    NavSystem::Impl& m = sys.impl();
    m.freeMesh();
    m.settings = settings;
    if (nav) {
        m.mesh = nav;
        m.query = dtAllocNavMeshQuery();
        if (!m.query || dtStatusFailed(m.query->init(nav, kQueryNodes))) {
            log::error("NavMesh: cannot create the mesh query");
            m.freeMesh();
        }
    }
    // Comes last, when the new state is complete, and also runs when the mesh was removed or the
    // query failed.
    sys.meshChanged();
}

}  // namespace

// Builds six faces in local space from corner signs: a box of size (2,4,6) centred on the origin
// has its corner (-1,1,-1) at (-1,2,-3). The matrix is applied at the end, because the outward
// directions given to addQuad are local ones.
NavSource NavSource::box(const Matrix4x4& m, Vector3 center, Vector3 size, int area) {
    NavSource s;
    s.area = area;
    const Vector3 h = size * 0.5f;
    auto c = [&](float x, float y, float z) { return center + Vector3(x * h.x, y * h.y, z * h.z); };
    addQuad(s, c(-1, 1, -1), c(-1, 1, 1), c(1, 1, 1), c(1, 1, -1), Vector3::up());
    addQuad(s, c(-1, -1, -1), c(1, -1, -1), c(1, -1, 1), c(-1, -1, 1), Vector3::down());
    addQuad(s, c(1, -1, -1), c(1, 1, -1), c(1, 1, 1), c(1, -1, 1), Vector3::right());
    addQuad(s, c(-1, -1, -1), c(-1, -1, 1), c(-1, 1, 1), c(-1, 1, -1), Vector3::left());
    addQuad(s, c(-1, -1, 1), c(1, -1, 1), c(1, 1, 1), c(-1, 1, 1), Vector3::forward());
    addQuad(s, c(-1, -1, -1), c(-1, 1, -1), c(1, 1, -1), c(1, -1, -1), Vector3::back());
    place(s, m);
    return s;
}

// One quad facing local up at the height of center; size.y is not used. If the matrix turns it
// upside down, its normal points down and it gives no walkable ground.
NavSource NavSource::plane(const Matrix4x4& m, Vector3 center, Vector3 size, int area) {
    NavSource s;
    s.area = area;
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    addQuad(s, center + Vector3(-hx, 0, -hz), center + Vector3(-hx, 0, hz), center + Vector3(hx, 0, hz),
            center + Vector3(hx, 0, -hz), Vector3::up());
    place(s, m);
    return s;
}

// ---- bake -----------------------------------------------------------------------------

NavBuildResult NavMesh::build(const NavBuildSettings& settings, const std::vector<NavSource>& sources) {
    NavBuildResult res;
    const std::uint64_t key = nav::bakeKey(settings, sources);
    const std::string dir = cacheDir();
    if (!dir.empty() && cacheDirTrusted(dir)) {
        char name[64];
        // The key is always printed as 16 hex digits, so the name has 28 characters. pruneCache
        // recognises bakes by this prefix and ending, so the two must change together.
        std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
        res.cacheFile = (std::filesystem::path(dir) / name).string();
    }
    nav::BakedMesh baked;
    dtNavMesh* mesh = nullptr;
    if (!res.cacheFile.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(res.cacheFile, ec)) {
            // A file can load and still be refused here, when a tile's counts don't add up or
            // Detour rejects it; mesh then stays null and the bake below runs.
            if (nav::loadCache(res.cacheFile, key, baked)) mesh = nav::makeNavMesh(baked);
            if (mesh) res.fromCache = true;
            // A bake in use is fresh: the cache's pruning goes by when a bake was last used.
            if (mesh) std::filesystem::last_write_time(res.cacheFile, std::filesystem::file_time_type::clock::now(), ec);
            else log::warning("NavMesh cache: " + res.cacheFile + " is damaged; baking again");
        }
    }
    if (!mesh) {
        // bake clears baked first, so tiles from a refused cache file don't get mixed in.
        if (!nav::bake(settings, sources, baked)) {
            install(nullptr, settings);
            return res;
        }
        mesh = nav::makeNavMesh(baked);
        if (!mesh) {
            log::error("NavMesh bake: Detour rejected the baked tiles");
            install(nullptr, settings);
            return res;
        }
        // Failing to store the bake doesn't fail the build; the result then simply names no file.
        if (!res.cacheFile.empty() && !nav::saveCache(res.cacheFile, key, baked)) res.cacheFile.clear();
    }
    res.ok = true;
    res.tiles = static_cast<int>(baked.tiles.size());
    res.polygons = baked.polygons;
    // The mesh belongs to install from here on and must not be freed by this function.
    install(mesh, settings);
    return res;
}

std::vector<NavSource> NavMesh::collectSceneSources() {
    std::vector<NavSource> out;
    for (const auto& go : World::current().objects()) {
        // Objects that are inactive or about to be destroyed leave no mark on the mesh, and the
        // same goes for components awaiting destruction below.
        if (!go->activeInHierarchy() || go->destroyPending()) continue;
        for (const Ref<NavMeshSource>& s : go->getComponents<NavMeshSource>()) {
            if (!s || s->destroyPending()) continue;
            NavSource src = s->toSource();
            if (!src.indices.empty()) out.push_back(std::move(src));
        }
    }
    return out;
}

NavBuildResult NavMesh::buildFromScene() {
    NavBuildSettings settings;
    // Uses the settings of the surface that the search returns, or the defaults when the scene has
    // none.
    if (auto surface = findObjectOfType<NavMeshSurface>()) settings = surface->settings();
    return buildFromScene(settings);
}

NavBuildResult NavMesh::buildFromScene(const NavBuildSettings& settings) { return build(settings, collectSceneSources()); }

void NavMesh::clear() { install(nullptr, impl().settings); }

bool NavMesh::hasData() { return impl().mesh != nullptr; }

void NavMesh::setCacheDir(const std::string& path) { cacheDirSetting() = path; }

std::string NavMesh::cacheDir() { return cacheDirSetting(); }

// Works in two passes: leftovers and bakes past the age limit go during the scan, then the
// remaining ones are held to the size limit. Age runs from the file's write time, which build
// renews each time a cached bake is used. Returns the number of files removed.
int NavMesh::pruneCache(const PruneRules& rules) {
    namespace fs = std::filesystem;
    const std::string dir = cacheDir();
    std::error_code ec;
    // The folder test comes before cacheDirTrusted, which would otherwise create a missing folder
    // just to find it empty.
    if (dir.empty() || !fs::is_directory(fs::symlink_status(dir, ec)) || !cacheDirTrusted(dir)) return 0;
    struct Bake {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Bake> bakes;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    auto drop = [&](const fs::path& p) {
        if (fs::remove(p, ec)) ++removed;
    };
    // increment resets ec before the condition reads it, so an error on one file skips that file
    // and doesn't end the scan.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Only the folder's own regular files: a link or a folder someone put there stays.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const std::string name = it->path().filename().string();
        if (name.rfind("navmesh-", 0) != 0) continue;
        const auto when = it->last_write_time(ec);
        if (ec) continue;
        const double ageDays = std::chrono::duration<double>(now - when).count() / 86400.0;
        if (name.find(".tmp") != std::string::npos) {
            // Left by a write that never finished; a running write is seconds old at most.
            if (ageDays > 1.0 / 24) drop(it->path());
            continue;
        }
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bin") != 0) continue;
        if (ageDays > rules.maxAgeDays) {
            drop(it->path());
            continue;
        }
        bakes.push_back({it->path(), when, it->file_size(ec)});
    }
    // Newest first, so the size limit falls on the bakes unused for longest.
    std::sort(bakes.begin(), bakes.end(), [](const Bake& a, const Bake& b) { return a.used > b.used; });
    std::uintmax_t kept = 0;
    for (const Bake& b : bakes) {
        // Dropped files stay in the sum, so once the limit is passed the older ones go too. With a
        // limit of 100 and sizes 60, 50 and 10 from newest to oldest, the last two are removed,
        // although 60 and 10 would fit together.
        kept += b.size;
        if (kept > rules.maxBytes) drop(b.path);
    }
    if (removed > 0) log::info("NavMesh cache: removed " + std::to_string(removed) + " stale file(s) from " + dir);
    return removed;
}

// ---- queries --------------------------------------------------------------------------

bool NavMesh::samplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    // Cleared up front, so a false return never leaves an earlier result in hit.
    hit = NavMeshHit{};
    NavSystem::Impl& m = impl();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!m.query || !(maxDistance > 0) || !std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.z))
        return false;
    // An infinite distance is allowed and becomes this large finite search box.
    const float r = std::min(maxDistance, 1e6f);
    NearestCollector c;
    c.query = m.query;
    toF(source, c.center);
    const float half[3] = {r, r, r};
    const dtQueryFilter f = m.filter(areaMask);
    m.query->queryPolygons(c.center, half, &f, &c);
    // The search covers a cube, whose corners lie farther away than r: for r = 1 they are about
    // 1.73 off. The distance test trims it to a sphere.
    if (!c.bestRef || c.bestD2 > r * r) return false;
    hit.position = toV(c.best);
    hit.normal = Vector3::up();
    hit.distance = std::sqrt(c.bestD2);
    hit.mask = polyMask(m.mesh, c.bestRef);
    hit.hit = true;
    return true;
}

// Works in three stages: both ends are snapped to the mesh, findPath gives the chain of polygons
// between them, and findStraightPath pulls that into corner points. A partial path also returns
// true, so callers must look at path.status to learn whether the goal is reached.
bool NavMesh::calculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
    path.clearCorners();
    NavSystem::Impl& m = impl();
    if (!m.query) return false;
    float half[3], a[3], b[3], sa[3], sb[3];
    endpointExtents(m.settings, half);
    toF(from, a);
    toF(to, b);
    const dtPolyRef startRef = m.nearest(a, half, areaMask, sa);
    const dtPolyRef endRef = m.nearest(b, half, areaMask, sb);
    if (!startRef || !endRef) return false;
    const dtQueryFilter f = m.filter(areaMask);
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st = m.query->findPath(startRef, endRef, sa, sb, &f, polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    float end[3];
    dtVcopy(end, sb);
    const bool partial = polys[npolys - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    // When the chain stops short, the goal moves to the nearest point on its last polygon, so that
    // the corners end inside the chain.
    if (polys[npolys - 1] != endRef) m.query->closestPointOnPoly(polys[npolys - 1], sb, end, nullptr);
    float pts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(m.query->findStraightPath(sa, end, polys, npolys, pts, flags, refs, &n, kMaxCorners, 0)) || n == 0)
        return false;
    for (int i = 0; i < n; ++i) path.corners.push_back(toV(&pts[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Returns true when the way is blocked, which includes a start off the mesh. False stands for a
// clear way, but also for a missing mesh or a failed query; hit is filled in for the clear way and
// stays at its defaults in the other two cases.
bool NavMesh::raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    NavSystem::Impl& m = impl();
    if (!m.query) return false;
    float half[3], a[3], b[3], sa[3];
    endpointExtents(m.settings, half);
    toF(source, a);
    toF(target, b);
    const dtPolyRef startRef = m.nearest(a, half, areaMask, sa);
    if (!startRef) {
        // Starting off the mesh, the walk is blocked where it begins.
        hit.position = source;
        hit.hit = true;
        return true;
    }
    const dtQueryFilter f = m.filter(areaMask);
    dtRaycastHit rh{};
    if (dtStatusFailed(m.query->raycast(startRef, sa, b, &f, 0, &rh))) return false;
    Vector3 pos;
    const Vector3 start = toV(sa);
    // Detour sets t to FLT_MAX when the ray reaches its end without meeting a wall; otherwise t is
    // a fraction of the way. Comparing with half that value avoids an exact float test.
    if (rh.t >= FLT_MAX * 0.5f) {
        pos = target;
        float h = 0;
        const dtPolyRef last = rh.pathCount > 0 && rh.path ? rh.path[rh.pathCount - 1] : 0;
        if (last && dtStatusSucceed(m.query->getPolyHeight(last, b, &h))) pos.y = h;
        hit.position = pos;
        hit.distance = Vector3::distance(start, pos);
        hit.mask = polyMask(m.mesh, startRef);
        return false;
    }
    // Measured from the snapped start, not from source: a ray from x = 0 to x = 8 with t = 0.25
    // stops at x = 2.
    pos = start + (toV(b) - start) * rh.t;
    hit.position = pos;
    hit.normal = toV(rh.hitNormal);
    hit.distance = Vector3::distance(start, pos);
    hit.mask = polyMask(m.mesh, startRef);
    hit.hit = true;
    return true;
}

// ---- areas ----------------------------------------------------------------------------

int NavMesh::getAreaFromName(const std::string& name) {
    if (name == "Walkable") return kWalkable;
    if (name == "Not Walkable") return kNotWalkable;
    if (name == "Jump") return kJump;
    return -1;
}

float NavMesh::getAreaCost(int area) {
    if (area < 0 || area >= kMaxAreas) return 1.0f;
    return impl().areaCost[area];
}

// Ignores unknown areas and costs that are NaN or infinite; a cost of 0.5 is stored as 1.
void NavMesh::setAreaCost(int area, float cost) {
    if (area < 0 || area >= kMaxAreas || !std::isfinite(cost)) return;
    NavSystem::Impl& m = impl();
    // Costs below 1 would break the path search's distance estimate.
    m.areaCost[area] = std::max(1.0f, cost);
    // The crowd's filters keep their own copy of the costs and need this refresh, while path and
    // ray queries build a new filter on each call.
    m.refreshCrowdFilters();
}

}  // namespace dd
