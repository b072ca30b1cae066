/*
 * Collects flat-shaded polygons into parallel vertex arrays plus one index list per surface. The
 * shape methods work out corners in the current frame and hand them to emit, which places them
 * through the top of the frame stack, fixes the winding, derives normal, UVs and colour, and
 * appends the result. The surface, colour and shading fields are read at that moment, so callers
 * set them before each shape. build then copies everything gathered so far into a mesh.
 */
#include "town/mesh_builder.h"

#include <cmath>

namespace dd {

using namespace mathf;

float ShapeRandom::next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Only the top 24 bits are kept because a float holds them exactly; the largest result is
    // 16777215/16777216, so 1 is not reached.
    return static_cast<float>(s_ >> 8) / 16777216.0f;
}

void MeshBuilder::push(Vector3 offset, float yawDeg) { push(offset, Quaternion::euler(0, yawDeg, 0)); }

void MeshBuilder::push(Vector3 offset, Quaternion rotation, Vector3 scale) {
    const Matrix4x4 local = Matrix4x4::trs(offset, rotation, scale);
    Frame f;
    if (stack_.empty()) {
        f.m = local;
        f.r = rotation;
    } else {
        // The parent matrix goes on the left, so the new offset and turn are read in the frame
        // that was current until now.
        f.m = stack_.back().m * local;
        f.r = stack_.back().r * rotation;
    }
    stack_.push_back(f);
}

void MeshBuilder::pop() {
    // A pop on an empty stack does nothing; otherwise each push needs its own pop, or later shapes
    // land in the wrong frame.
    if (!stack_.empty()) stack_.pop_back();
}

Vector3 MeshBuilder::place(Vector3 p) const { return stack_.empty() ? p : stack_.back().m.multiplyPoint3x4(p); }

// The matrix's scale is included, so the result need not be of unit length; emit uses only the
// sign of a dot product with it.
Vector3 MeshBuilder::turn(Vector3 v) const { return stack_.empty() ? v : stack_.back().m.multiplyVector(v); }

int MeshBuilder::submesh() {
    // order_ and tris_ grow together, so index i means the same surface in both, and surfaces
    // appear in the order they were first used.
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (order_[i] == surface) return static_cast<int>(i);
    order_.push_back(surface);
    tris_.emplace_back();
    return static_cast<int>(order_.size()) - 1;
}

// p are in the current frame; the polygon is turned so that its front faces `outward`.
void MeshBuilder::emit(const Vector3* p, int n, Vector3 outward, const Vector2* uvs) {
    // A quad bent out of its plane (a jittered blob, a sloping edge) is two flat triangles.
    if (n == 4 && !uvs) {
        const Vector3 a = place(p[0]), b = place(p[1]), c = place(p[2]), d = place(p[3]);
        const Vector3 n1 = Vector3::cross(b - a, c - a), n2 = Vector3::cross(c - a, d - a);
        const float l1 = n1.magnitude(), l2 = n2.magnitude();
        // Compares the normals of the two halves: below a cosine of 0.9995, about 1.8 degrees
        // apart, the quad is split. A collapsed half has no direction and prevents the split. The
        // recursive calls pass three corners, so they cannot split again.
        if (l1 > 1e-9f && l2 > 1e-9f && Vector3::dot(n1, n2) < 0.9995f * l1 * l2) {
            const Vector3 t1[3] = {p[0], p[1], p[2]}, t2[3] = {p[0], p[2], p[3]};
            emit(t1, 3, outward);
            emit(t2, 3, outward);
            return;
        }
    }
    // The arrays hold four corners, so n must be 3 or 4.
    Vector3 w[4], l[4];
    Vector2 t[4];
    for (int i = 0; i < n; ++i) {
        l[i] = p[i];
        w[i] = place(p[i]);
        if (uvs) t[i] = uvs[i];
    }
    // Newell's normal copes with the collapsed corners of poles and cone tips.
    auto newell = [n](const Vector3* q) {
        Vector3 r = Vector3::zero();
        for (int i = 0; i < n; ++i) {
            const Vector3 a = q[i], b = q[(i + 1) % n];
            r.x += (a.y - b.y) * (a.z + b.z);
            r.y += (a.z - b.z) * (a.x + b.x);
            r.z += (a.x - b.x) * (a.y + b.y);
        }
        return r;
    };
    Vector3 nr = newell(w);
    const float len = nr.magnitude();
    // The Newell vector is twice the polygon's area long. Polygons without area leave here, before
    // submesh() could open a list for them.
    if (len < 1e-9f) return;
    nr = nr / len;
    const Vector3 out = turn(outward);
    // A zero outward vector means that the caller's corner order is kept.
    if (out.sqrMagnitude() > 0 && Vector3::dot(nr, out) < 0) {
        // Exchanging corner 1 with the last one reverses the winding and keeps corner 0: a, b, c,
        // d becomes a, d, c, b. The local corners and UVs move along so that they stay with their
        // vertices.
        std::swap(w[1], w[n - 1]);
        std::swap(l[1], l[n - 1]);
        std::swap(t[1], t[n - 1]);
        nr = nr * -1.0f;
    }
    // UVs run in metres over the part's own frame, so tile rows follow a turned roof's ridge.
    const Vector3 nl = newell(l);
    // The largest component of the local normal picks the projection plane, with ties going to y,
    // then x. The sign of u flips with the facing: a corner at x 2, y 3 gets (2, 3) on a +z face
    // and (-2, 3) on a -z face.
    const float ax = std::fabs(nl.x), ay = std::fabs(nl.y), az = std::fabs(nl.z);
    const int sm = submesh();
    const int base = static_cast<int>(pos_.size());
    for (int i = 0; i < n; ++i) {
        const Vector3 v = w[i], q = l[i];
        pos_.push_back(v);
        nrm_.push_back(nr);
        if (uvs) uv_.push_back(t[i]);
        else if (ay >= ax && ay >= az) uv_.push_back({q.x, q.z});
        else if (ax >= az) uv_.push_back({nl.x > 0 ? -q.z : q.z, q.y});
        else uv_.push_back({nl.z > 0 ? q.x : -q.x, q.y});
        Color c = color;
        if (shadeHeight > 0 && v.y < shadeHeight) {
            // The factor climbs linearly from groundShade at height 0 to 1 at shadeHeight: with
            // 1.6 and 0.74, a vertex at 0.8 gets 0.87. Heights below 0 are clamped to groundShade.
            const float k = groundShade + (1 - groundShade) * clamp01(v.y / shadeHeight);
            c = shade(c, k);
        }
        col_.push_back(surfaceTint(surface, c));
    }
    auto& tri = tris_[static_cast<std::size_t>(sm)];
    auto area = [&](int a, int b, int c) {
        // Slivers (collapsed poles, float dust) draw nothing and only confuse normals.
        return Vector3::cross(w[b] - w[a], w[c] - w[a]).sqrMagnitude() > 1e-10f;
    };
    // Quads are fanned from corner 0. Vertices are not shared between polygons, which keeps the
    // edges hard.
    if (area(0, 1, 2)) tri.insert(tri.end(), {base, base + 1, base + 2});
    if (n == 4 && area(0, 2, 3)) tri.insert(tri.end(), {base, base + 2, base + 3});
}

void MeshBuilder::quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    const Vector3 p[4] = {a, b, c, d};
    emit(p, 4, outward);
}

void MeshBuilder::tri(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    const Vector3 p[3] = {a, b, c};
    emit(p, 3, outward);
}

void MeshBuilder::quadUV(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc, Vector2 ud,
                         Vector3 outward) {
    const Vector3 p[4] = {a, b, c, d};
    const Vector2 uv[4] = {ua, ub, uc, ud};
    // Passing UVs also keeps emit from splitting the quad, so the texture spans it in one piece.
    emit(p, 4, outward, uv);
}

void MeshBuilder::box(Vector3 mn, Vector3 mx, unsigned faces) {
    // mn must not exceed mx on any axis: a negative half size would put a face on the opposite
    // side while its normal stayed the same.
    const Vector3 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f;
    struct F {
        unsigned bit;
        Vector3 n, u, v;
        float du, dv, dn;
    };
    const F fs[] = {
        {Left, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, h.z, h.y, h.x},  {Right, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, h.z, h.y, h.x},
        {Bottom, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, h.x, h.z, h.y}, {Top, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, h.x, h.z, h.y},
        {Back, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, h.x, h.y, h.z},  {Front, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, h.x, h.y, h.z},
    };
    for (const F& f : fs) {
        if (!(faces & f.bit)) continue;
        const Vector3 fc = c + f.n * f.dn, U = f.u * f.du, V = f.v * f.dv;
        const Vector3 p[4] = {fc - U - V, fc - U + V, fc + U + V, fc + U - V};
        emit(p, 4, f.n);
    }
}

void MeshBuilder::cylinder(Vector3 base, float r, float h, int sides, bool top, bool bottom, float rTop) {
    if (sides < 3) sides = 3;
    // A negative rTop means a straight prism, and one near 0 turns the side quads into triangles
    // that meet at a tip and drops the top cap.
    if (rTop < 0) rTop = r;
    const Vector3 up = base + Vector3(0, h, 0);
    auto at = [&](int i, float rad, Vector3 o) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
        return o + Vector3(std::cos(a) * rad, 0, std::sin(a) * rad);
    };
    for (int i = 0; i < sides; ++i) {
        const float am = 2 * PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        // The direction at the middle of the side is enough for emit to choose the front, even
        // when the side slopes.
        const Vector3 out(std::cos(am), 0, std::sin(am));
        if (rTop > 1e-5f) {
            const Vector3 p[4] = {at(i, r, base), at(i, rTop, up), at(i + 1, rTop, up), at(i + 1, r, base)};
            emit(p, 4, out);
        } else {
            const Vector3 p[3] = {at(i, r, base), up, at(i + 1, r, base)};
            emit(p, 3, out);
        }
        if (top && rTop > 1e-5f) {
            const Vector3 p[3] = {up, at(i + 1, rTop, up), at(i, rTop, up)};
            emit(p, 3, Vector3::up());
        }
        if (bottom) {
            const Vector3 p[3] = {base, at(i, r, base), at(i + 1, r, base)};
            emit(p, 3, Vector3::down());
        }
    }
}

void MeshBuilder::cone(Vector3 base, float r, float h, int sides, bool bottom) {
    cylinder(base, r, h, sides, false, bottom, 0);
}

void MeshBuilder::blob(Vector3 center, Vector3 radii, int rings, int segments, float jitter, std::uint32_t seed,
                       bool bottom) {
    if (rings < 2) rings = 2;
    if (segments < 3) segments = 3;
    ShapeRandom rnd(seed);
    std::vector<float> k(static_cast<std::size_t>((rings + 1) * segments));
    // Each factor lies between 1 - jitter and 1 + jitter: jitter 0.2 and a draw of 0.75 give 1.1.
    // The whole table is filled whatever `bottom` says, so the upper half keeps its shape.
    for (float& v : k) v = 1 + jitter * (rnd.next() * 2 - 1);
    // The poles are single points: one radius each.
    for (int i = 1; i < segments; ++i) {
        k[static_cast<std::size_t>(i)] = k[0];
        k[static_cast<std::size_t>(rings * segments + i)] = k[static_cast<std::size_t>(rings * segments)];
    }
    auto at = [&](int j, int i) {
        // Wrapping the column makes the last segment reuse the first column's radii, which closes
        // the seam.
        i %= segments;
        const float lat = -PI / 2 + PI * static_cast<float>(j) / static_cast<float>(rings);
        const float lon = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
        const float s = k[static_cast<std::size_t>(j * segments + i)];
        if (j == 0 || j == rings) return center + Vector3(0, (j == 0 ? -radii.y : radii.y) * s, 0);
        return center + Vector3(std::cos(lat) * std::cos(lon) * radii.x, std::sin(lat) * radii.y,
                                std::cos(lat) * std::sin(lon) * radii.z) * s;
    };
    // Without the bottom, rows start at rings / 2, rounded down: 5 rings start at row 2, 18
    // degrees below the equator.
    for (int j = bottom ? 0 : rings / 2; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            const Vector3 p[4] = {at(j, i), at(j + 1, i), at(j + 1, i + 1), at(j, i + 1)};
            const Vector3 mid = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
            emit(p, 4, mid - center);
        }
}

void MeshBuilder::disc(Vector3 center, float r, int sides) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2 * PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 p[3] = {center, center + Vector3(std::cos(a0) * r, 0, std::sin(a0) * r),
                              center + Vector3(std::cos(a1) * r, 0, std::sin(a1) * r)};
        emit(p, 3, Vector3::up());
    }
}

void MeshBuilder::gable(float x0, float x1, float y0, float z0, float z1, float h, bool ends) {
    const float zm = (z0 + z1) * 0.5f, yr = y0 + h;
    const Vector3 f[4] = {{x0, y0, z1}, {x0, yr, zm}, {x1, yr, zm}, {x1, y0, z1}};
    // This is the slope's normal: for z0 -2, z1 2 and h 1 it is (0, 2, 1), at right angles to the
    // slope line (0, 1, -2).
    emit(f, 4, Vector3(0, zm - z0, h));
    const Vector3 b[4] = {{x0, y0, z0}, {x0, yr, zm}, {x1, yr, zm}, {x1, y0, z0}};
    emit(b, 4, Vector3(0, zm - z0, -h));
    if (ends) {
        const Vector3 l[3] = {{x0, y0, z0}, {x0, yr, zm}, {x0, y0, z1}};
        emit(l, 3, Vector3::left());
        const Vector3 r[3] = {{x1, y0, z0}, {x1, yr, zm}, {x1, y0, z1}};
        emit(r, 3, Vector3::right());
    }
}

int MeshBuilder::triangleCount() const {
    std::size_t n = 0;
    for (const auto& t : tris_) n += t.size();
    return static_cast<int>(n / 3);
}

Ref<Mesh> MeshBuilder::build(const std::string& name) const {
    Ref<Mesh> m = Mesh::create(name);
    m->setVertices(pos_);
    m->setNormals(nrm_);
    m->setUV(uv_);
    m->setColors(col_);
    m->setSubMeshCount(static_cast<int>(tris_.size()));
    // Submesh i belongs to surfaces()[i], so materials have to be assigned in that order.
    for (std::size_t i = 0; i < tris_.size(); ++i) m->setTriangles(tris_[i], static_cast<int>(i));
    m->recalculateBounds();
    return m;
}

}  // namespace dd
