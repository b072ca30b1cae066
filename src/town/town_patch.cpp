/*
 * Cuts a rectangle in x and z out of another piece's mesh and uses the result as the patch's own
 * mesh. TownMesh::Rebuild asks for the key first, which wakes the source if needed, and then calls
 * makeMesh, which relies on the source being built. Full and light shapes both go through
 * clipMeshXZ, which clips triangle by triangle and keeps submeshes and surfaces in step.
 */
#include "town/town_patch.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(TownPatch) {
    t.field("source", &TownPatch::source);
    t.field("min", &TownPatch::min);
    t.field("max", &TownPatch::max);
    t.field("light", &TownPatch::light);
}

namespace {

struct Vertex {
    Vector3 p, n;
    Vector2 uv;
    Color c;
};

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    return {a.p + (b.p - a.p) * t, a.n + (b.n - a.n) * t, a.uv + (b.uv - a.uv) * t,
            {a.c.r + (b.c.r - a.c.r) * t, a.c.g + (b.c.g - a.c.g) * t, a.c.b + (b.c.b - a.c.b) * t, a.c.a + (b.c.a - a.c.a) * t}};
}

// Keeps the part of the polygon where sign * (coordinate axis - at) >= 0.
void clipAgainst(std::vector<Vertex>& poly, int axis, float at, float sign) {
    // Walks the edges once, keeping corners on the inner side and adding a point where an edge
    // crosses the line. Winding order is preserved.
    std::vector<Vertex> out;
    const std::size_t n = poly.size();
    auto side = [&](const Vertex& v) { return sign * ((axis == 0 ? v.p.x : v.p.z) - at); };
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % n];
        const float da = side(a), db = side(b);
        if (da >= 0) out.push_back(a);
        // The two distances lie on different sides here, so the divisor cannot be zero. With da 1
        // and db -3 the cut falls at 1 / 4 of the way from a to b.
        if ((da >= 0) != (db >= 0)) out.push_back(lerp(a, b, da / (da - db)));
    }
    poly = std::move(out);
}

}  // namespace

Ref<Mesh> clipMeshXZ(const Mesh& m, const std::vector<Surface>& surfaces, Vector2 min, Vector2 max, const std::string& name,
                     std::vector<Surface>& kept) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<std::vector<int>> parts;
    kept.clear();
    const int nv = m.vertexCount();
    // An attribute whose count differs from the vertex count is treated as absent and replaced by
    // up, zero or white.
    const bool hasN = m.normals().count() == nv, hasUV = m.uv().count() == nv, hasC = m.colors().count() == nv;
    auto vertex = [&](int i) {
        return Vertex{m.vertices()[i], hasN ? m.normals()[i] : Vector3::up(), hasUV ? m.uv()[i] : Vector2::zero(),
                      hasC ? m.colors()[i] : Color::white()};
    };
    for (int s = 0; s < m.subMeshCount() && s < static_cast<int>(surfaces.size()); ++s) {
        std::vector<int> tris;
        const auto& idx = m.getTriangles(s);
        for (int i = 0; i + 2 < idx.count(); i += 3) {
            std::vector<Vertex> poly{vertex(idx[i]), vertex(idx[i + 1]), vertex(idx[i + 2])};
            // A face lying in an edge of the rectangle belongs to one side only: the low edge's.
            bool onLow[2] = {true, true}, onHigh[2] = {true, true};
            // The comparison is exact, so neighbouring rectangles must use the same float for
            // their common edge, or a face lying in it could be drawn twice or not at all.
            for (const Vertex& v : poly) {
                onLow[0] = onLow[0] && v.p.x == min.x;
                onHigh[0] = onHigh[0] && v.p.x == max.x;
                onLow[1] = onLow[1] && v.p.z == min.y;
                onHigh[1] = onHigh[1] && v.p.z == max.y;
            }
            if (onHigh[0] || onHigh[1]) continue;
            if (!onLow[0]) clipAgainst(poly, 0, min.x, 1);
            if (poly.size() >= 3) clipAgainst(poly, 0, max.x, -1);
            if (poly.size() >= 3 && !onLow[1]) clipAgainst(poly, 1, min.y, 1);
            if (poly.size() >= 3) clipAgainst(poly, 1, max.y, -1);
            if (poly.size() < 3) continue;
            const int base = static_cast<int>(pos.size());
            for (const Vertex& v : poly) {
                pos.push_back(v.p);
                nrm.push_back(v.n);
                uv.push_back(v.uv);
                col.push_back(v.c);
            }
            // Clipping a triangle by straight lines leaves a convex polygon, so a fan from its
            // first corner fills it.
            for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) {
                const Vector3 e = Vector3::cross(poly[static_cast<std::size_t>(k)].p - poly[0].p, poly[static_cast<std::size_t>(k + 1)].p - poly[0].p);
                // The cross product's length is twice the area, so this drops triangles under
                // about 0.000005 square units, including the flat remains of a face that only
                // touches the rectangle from outside.
                if (e.sqrMagnitude() < 1e-10f) continue;  // a sliver left by the cut
                tris.insert(tris.end(), {base, base + k, base + k + 1});
            }
        }
        // Skipping the surface together with the part keeps kept[i] matched to submesh i.
        if (tris.empty()) continue;
        parts.push_back(std::move(tris));
        kept.push_back(surfaces[static_cast<std::size_t>(s)]);
    }
    Ref<Mesh> out = Mesh::create(name);
    out->setVertices(std::move(pos));
    out->setNormals(std::move(nrm));
    out->setUV(std::move(uv));
    out->setColors(std::move(col));
    out->setSubMeshCount(static_cast<int>(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) out->setTriangles(std::move(parts[i]), static_cast<int>(i));
    out->recalculateBounds();
    return out;
}

std::string TownPatch::meshKey() const {
    MeshKey k("sp");
    TownMesh* s = source.get();
    // The source may wake after the patch. Without this its key would still be empty, and patches
    // of different sources with the same rectangle would share a mesh.
    if (s && s->sharedKey().empty()) s->Rebuild();
    k << (s ? s->sharedKey() : std::string("none")) << min.x << min.y << max.x << max.y << light;
    return k.str();
}

Ref<Mesh> TownPatch::makeMesh(const std::string& name, std::vector<Surface>& surfaces) const {
    TownMesh* s = source.get();
    if (!s) {
        log::error("TownPatch '" + gameObject().name() + "': nothing to draw a part of");
        surfaces.clear();
        return Mesh::create(name);
    }
    const std::vector<Surface>* from = nullptr;
    // lightMesh sets from itself, and gives the full mesh with its surfaces when the source has no
    // lighter shape.
    Ref<Mesh> whole = light ? s->lightMesh(&from) : s->builtMesh();
    if (!light) from = &s->surfaces();
    return clipMeshXZ(*whole, *from, min, max, name, surfaces);
}

Ref<Mesh> TownPatch::makeLightMesh(const std::string& name, std::vector<Surface>& surfaces) const {
    TownMesh* s = source.get();
    // A light patch is already cut from the lighter shape, so returning null makes
    // TownMesh::lightMesh reuse the patch's own mesh.
    if (light || !s) return {};
    const std::vector<Surface>* from = nullptr;
    Ref<Mesh> whole = s->lightMesh(&from);
    return clipMeshXZ(*whole, *from, min, max, name, surfaces);
}

}  // namespace dd
