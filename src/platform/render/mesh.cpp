/*
 * Stores mesh data, checks triangle indices against the vertices, and builds the primitive shapes.
 * The library owns meshes by instance id and can free those bound to an object together.
 * Primitives are assembled in a Builder, which fixes the winding and hands its arrays to a new
 * library mesh; they are built on first request and then shared. Vertices must be set before the
 * triangles that index them, and bounds change only through recalculateBounds or clear.
 */
#include "platform/render/mesh.h"

#include <memory>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(Mesh) {
    t.property("name", [](Mesh& m) { return m.name(); }, [](Mesh& m, const std::string& n) { m.setName(n); });
    t.property("vertexCount", [](Mesh& m) { return m.vertexCount(); }, nullptr);
    t.property("subMeshCount", [](Mesh& m) { return m.subMeshCount(); }, nullptr);
    t.op("RecalculateNormals", &Mesh::recalculateNormals);
    t.op("RecalculateBounds", &Mesh::recalculateBounds);
    t.op("Clear", &Mesh::clear);
}

namespace {
struct Library {
    std::unordered_map<std::uint64_t, std::unique_ptr<Mesh>> owned;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> byObject;  // object → meshes it frees
    Ref<Mesh> primitives[6];
};
Library& library() {
    static auto* l = new Library();  // lives for the whole run
    return *l;
}

// v, n and uv run in parallel: add appends to all three and returns the new vertex's index, which
// the triangle list then uses.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tri;
    int add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Adds a triangle wound clockwise seen from the side its vertex normals face.
    void triangle(int a, int b, int c) {
        Vector3 face = Vector3::cross(v[b] - v[a], v[c] - v[a]);
        // The cross product must point the same way as the normals, otherwise two corners are
        // swapped. For the Quad's first triangle it is (0, 0, -1) against normals summing to (0,
        // 0, -3); the dot product is 3, so the order stays.
        if (Vector3::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // The corners must go round the outline in order, either way, since the split runs along the
    // diagonal a to c.
    void quad(int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // Vertices go in first because setTriangles refuses indices beyond the current vertex count.
    Ref<Mesh> finish(const std::string& name) {
        Ref<Mesh> m = Mesh::create(name);
        m->setVertices(v);
        m->setNormals(n);
        m->setUV(uv);
        m->setTriangles(tri);
        m->recalculateBounds();
        return m;
    }
};

// Sweeps rows of vertices round the y axis, from theta 0 at the top to PI at the bottom, each row
// shifted by its own y offset. Every row has segments + 1 vertices: the last repeats the first
// position with u = 0 instead of 1, so a texture can close round the shape without running
// backwards across the last strip.
void rings(Builder& b, const std::vector<std::pair<float, float>>& thetaAndY, int segments, float radius, float halfHeight) {
    const int first = static_cast<int>(b.v.size());
    const int rows = static_cast<int>(thetaAndY.size());
    for (int i = 0; i < rows; ++i) {
        auto [theta, yoff] = thetaAndY[i];
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * mathf::PI * j / segments;
            Vector3 nrm{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            Vector3 p = nrm * radius + Vector3{0, yoff, 0};
            b.add(p, nrm, {1.0f - float(j) / segments, (p.y + halfHeight) / (2 * halfHeight)});
        }
    }
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j < segments; ++j) {
            // c lies one row below a. With 24 segments a row holds 25 vertices, so i = 1, j = 2
            // gives a = first + 27 and c = first + 52.
            int a = first + i * (segments + 1) + j, c = a + segments + 1;
            if (b.v[a] == b.v[c]) continue;  // the zero-height seam of a ring pair
            b.quad(a, a + 1, c + 1, c);
        }
}

// detail 1: the full shape; 0: the lighter one small or far copies draw.
Ref<Mesh> makePrimitive(PrimitiveType type, int detail = 1) {
    Builder b;
    // A full sphere has 17 rows of 25 vertices, 425 in all; the light one has 7 rows of 11, which
    // is 77.
    const int around = detail ? 24 : 10, rows = detail ? 16 : 6;
    switch (type) {
        case PrimitiveType::Cube: {
            const Vector3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
            for (const Vector3& d : dirs) {
                // u must not be parallel to the face direction or the cross product would vanish,
                // so the top and bottom faces use x instead of y. Each face gets four vertices of
                // its own, because a corner shared between faces could hold only one normal and
                // would shade as rounded.
                Vector3 u = std::fabs(d.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
                Vector3 r = Vector3::cross(u, d);
                int i0 = b.add((d - r - u) * 0.5f, d, {0, 0});
                int i1 = b.add((d - r + u) * 0.5f, d, {0, 1});
                int i2 = b.add((d + r + u) * 0.5f, d, {1, 1});
                int i3 = b.add((d + r - u) * 0.5f, d, {1, 0});
                b.quad(i0, i1, i2, i3);
            }
            return b.finish("Cube");
        }
        case PrimitiveType::Sphere: {
            std::vector<std::pair<float, float>> t;
            for (int i = 0; i <= rows; ++i) t.push_back({mathf::PI * i / rows, 0.0f});
            rings(b, t, around, 0.5f, 0.5f);
            return b.finish(detail ? "Sphere" : "Sphere (far)");
        }
        case PrimitiveType::Capsule: {
            std::vector<std::pair<float, float>> t;
            const int half = rows / 2;
            // The equator appears twice, at y offsets 0.5 and -0.5, and the quads between those
            // two rows form the straight wall. With radius 0.5 the capsule runs from y = -1 to 1.
            for (int i = 0; i <= half; ++i) t.push_back({mathf::PI * 0.5f * i / half, 0.5f});
            for (int i = 0; i <= half; ++i) t.push_back({mathf::PI * 0.5f + mathf::PI * 0.5f * i / half, -0.5f});
            rings(b, t, around, 0.5f, 1.0f);
            return b.finish(detail ? "Capsule" : "Capsule (far)");
        }
        case PrimitiveType::Cylinder: {
            const int s = around;
            for (int j = 0; j <= s; ++j) {
                const float phi = 2 * mathf::PI * j / s;
                Vector3 nrm{std::cos(phi), 0, std::sin(phi)};
                b.add(nrm * 0.5f + Vector3{0, 1, 0}, nrm, {float(j) / s, 1});
                b.add(nrm * 0.5f + Vector3{0, -1, 0}, nrm, {float(j) / s, 0});
            }
            // Side vertices alternate top and bottom, so 2j is a top one and 2j + 1 the one below
            // it; each quad joins column j to column j + 1.
            for (int j = 0; j < s; ++j) b.quad(2 * j, 2 * j + 2, 2 * j + 3, 2 * j + 1);
            // The caps repeat the rim positions because their normals point along y, while the
            // side's point outwards.
            for (float y : {1.0f, -1.0f}) {
                Vector3 nrm{0, y, 0};
                int c = b.add({0, y, 0}, nrm, {0.5f, 0.5f});
                // Read after the centre vertex is added, so that it is the index of the first rim
                // vertex.
                int firstRim = static_cast<int>(b.v.size());
                for (int j = 0; j <= s; ++j) {
                    const float phi = 2 * mathf::PI * j / s;
                    b.add({0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, nrm,
                          {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
                }
                for (int j = 0; j < s; ++j) b.triangle(c, firstRim + j, firstRim + j + 1);
            }
            return b.finish(detail ? "Cylinder" : "Cylinder (far)");
        }
        case PrimitiveType::Plane: {
            // 11 by 11 vertices make 10 by 10 cells of one unit, so the next row starts 11 indices
            // on and a + 12 is the corner diagonal to a.
            for (int z = 0; z <= 10; ++z)
                for (int x = 0; x <= 10; ++x) b.add({5.0f - x, 0, 5.0f - z}, {0, 1, 0}, {1.0f - x / 10.0f, 1.0f - z / 10.0f});
            for (int z = 0; z < 10; ++z)
                for (int x = 0; x < 10; ++x) {
                    int a = z * 11 + x;
                    b.quad(a, a + 1, a + 12, a + 11);
                }
            return b.finish("Plane");
        }
        case PrimitiveType::Quad: {
            int a = b.add({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
            int c = b.add({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
            int d = b.add({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
            int e = b.add({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
            b.quad(a, c, d, e);
            return b.finish("Quad");
        }
    }
    return {};
}
}  // namespace

Ref<Mesh> Mesh::create(const std::string& name) {
    auto m = std::make_unique<Mesh>(name);
    Mesh* p = m.get();
    library().owned[p->instanceId()] = std::move(m);
    return Ref<Mesh>(p);
}

// Everyone who asks for a type gets the same mesh, so editing it changes every user's copy. An
// empty slot, also one whose mesh is gone, is built again.
Ref<Mesh> Mesh::primitive(PrimitiveType type) {
    Ref<Mesh>& slot = library().primitives[static_cast<int>(type)];
    if (!slot) slot = makePrimitive(type);
    return slot;
}

// Only the round shapes have a lighter version; for the others the result is null and the caller
// has to handle that.
Ref<Mesh> Mesh::primitiveFar(PrimitiveType type) {
    if (type != PrimitiveType::Sphere && type != PrimitiveType::Capsule && type != PrimitiveType::Cylinder) return {};
    static Ref<Mesh> made[6];
    Ref<Mesh>& slot = made[static_cast<int>(type)];
    if (!slot) slot = makePrimitive(type, 0);
    return slot;
}

void Mesh::destroyAsset(const Ref<Mesh>& m) {
    if (Mesh* p = m.get()) library().owned.erase(p->instanceId());
}

void Mesh::freeWith(std::uint64_t owner) { library().byObject[owner].push_back(instanceId()); }

// An id whose mesh was already destroyed is skipped by erase, and an owner with nothing bound
// returns early.
void Mesh::releaseOwnedBy(std::uint64_t owner) {
    Library& l = library();
    auto it = l.byObject.find(owner);
    if (it == l.byObject.end()) return;
    for (std::uint64_t id : it->second) l.owned.erase(id);
    l.byObject.erase(it);
}

std::size_t Mesh::liveCount() { return library().owned.size(); }

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

// Joins the submeshes' lists in order into a fresh copy; changing the result does not touch the
// mesh.
List<int> Mesh::triangles() const {
    List<int> all;
    for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// Per-vertex arrays survive when the count stays the same, so moving vertices keeps their normals,
// uvs, colours and weights; any other count drops them. Bounds are left as they were until
// recalculateBounds.
void Mesh::setVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    if (boneWeights_.size() != vertices_.size()) boneWeights_.clear();
    // Triangles that point past the new vertex list would read garbage; drop them.
    for (auto& s : submeshes_)
        for (int i : s)
            if (i >= vertices_.count()) {
                // One bad index empties the whole submesh. The break is needed, since clearing the
                // list ends the validity of the loop running over it.
                s.clear();
                break;
            }
    touch();
}

void Mesh::setNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    touch();
}
void Mesh::setUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    touch();
}
void Mesh::setColors(std::vector<Color> c) {
    colors_ = std::move(c);
    touch();
}

// A list that does not match the vertex count is dropped whole, so set the vertices before the
// weights.
void Mesh::setBoneWeights(std::vector<BoneWeight> w) {
    if (w.size() != static_cast<std::size_t>(vertices_.count())) w.clear();
    boneWeights_ = std::move(w);
    touch();
}

void Mesh::setBindPoses(std::vector<Matrix4x4> poses) {
    bindPoses_ = std::move(poses);
    touch();
}

// All checks come before any change, so a false return leaves the mesh untouched. An empty list is
// valid and empties the submesh.
bool Mesh::setTriangles(std::vector<int> indices, int submesh) {
    if (submesh < 0 || indices.size() % 3 != 0) {
        log::error("Mesh '" + name_ + "': triangle list must hold whole triangles");
        return false;
    }
    for (int i : indices)
        if (i < 0 || i >= vertexCount()) {
            log::error("Mesh '" + name_ + "': triangle index " + std::to_string(i) + " outside " +
                       std::to_string(vertexCount()) + " vertices");
            return false;
        }
    // Writing submesh 3 of a one-submesh mesh grows it to four, with 1 and 2 empty.
    if (submesh >= subMeshCount()) submeshes_.resize(submesh + 1);
    submeshes_[submesh] = std::move(indices);
    touch();
    return true;
}

// There is at least one submesh whatever n says; shrinking discards the triangles of those cut
// off.
void Mesh::setSubMeshCount(int n) {
    submeshes_.resize(std::max(n, 1));
    touch();
}

void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    boneWeights_.clear();
    bindPoses_.clear();
    // Empties the lists but keeps the submesh count.
    for (auto& s : submeshes_) s.clear();
    bounds_ = Bounds{};
    touch();
}

void Mesh::recalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (auto& s : submeshes_)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            int a = s[i], b = s[i + 1], c = s[i + 2];
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger triangles pull a shared vertex's normal harder. Areas 2 and 1 weigh 4 and 2.
            Vector3 f = Vector3::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    touch();
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
    } else {
        // Starting from a real vertex keeps the origin out of the box: x values 3 and 5 give 3 to
        // 5, not 0 to 5.
        Vector3 mn = vertices_[0], mx = vertices_[0];
        for (auto& v : vertices_) {
            mn = Vector3::min(mn, v);
            mx = Vector3::max(mx, v);
        }
        bounds_ = Bounds::fromMinMax(mn, mx);
    }
    touch();
}

}  // namespace dd
