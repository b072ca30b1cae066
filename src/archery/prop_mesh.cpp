/*
 * Shapes append vertices, normals and colours to three parallel arrays and index triples to a
 * fourth, and finish turns the whole into one mesh. All points go through vertex, which applies
 * the current placement, so changing place affects later shapes only. All faces go through
 * triangle, which settles their winding, so the shape code need not care about corner order.
 * Indices count from the start of the arrays, which is why the shapes note the array size before
 * adding points.
 */
#include "archery/prop_mesh.h"

#include <algorithm>
#include <cmath>

namespace dd {

namespace {
/// Two unit vectors square to n and to each other.
void basis(Vector3 n, Vector3& a, Vector3& b) {
    // The helper axis must not be nearly parallel to n, or the cross product shrinks towards zero.
    // For n = (0, 1, 0) up would give exactly zero, so right is used.
    a = std::fabs(n.y) < 0.9f ? Vector3::cross(n, Vector3::up()).normalized() : Vector3::cross(n, Vector3::right()).normalized();
    b = Vector3::cross(a, n).normalized();
}
}  // namespace

int PropMesh::vertex(Vector3 p, Vector3 n, Color c) {
    v_.push_back(place.multiplyPoint3x4(p));
    n_.push_back(place.multiplyVector(n).normalized());
    c_.push_back(c);
    return static_cast<int>(v_.size()) - 1;
}

// Faces turn towards their vertex normals, whatever order the caller gives (the renderer's
// winding rule then holds everywhere).
void PropMesh::triangle(int a, int b, int c) {
    const Vector3 face = Vector3::cross(v_[b] - v_[a], v_[c] - v_[a]);
    // The face vector is zero when corners coincide, as at the tip of a cone; such triangles cover
    // nothing and have no direction to test, so they are dropped.
    if (face.sqrMagnitude() < 1e-14f) return;
    // Corners and normals have both been placed already, so the test also holds under a mirroring
    // placement.
    if (Vector3::dot(face, n_[a] + n_[b] + n_[c]) < 0) std::swap(b, c);
    tri_.insert(tri_.end(), {a, b, c});
}

void PropMesh::ellipsoid(Vector3 center, Vector3 radii, Color color, int around, int rings,
                         const std::function<float(float, float)>& bump) {
    ellipsoid(center, radii, [color](float, float) { return color; }, around, rings, bump);
}

void PropMesh::ellipsoid(Vector3 center, Vector3 radii, const std::function<Color(float, float)>& paint, int around,
                         int rings, const std::function<float(float, float)>& bump) {
    // The surface point at (u, v); normals come from its slopes, so bumps shade correctly.
    auto at = [&](float u, float v) {
        const float theta = mathf::PI * v, phi = 2 * mathf::PI * u;
        const Vector3 dir{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        const float k = bump ? bump(u, v) : 1.0f;
        return Vector3{dir.x * radii.x * k, dir.y * radii.y * k, dir.z * radii.z * k};
    };
    const int first = static_cast<int>(v_.size());
    for (int i = 0; i <= rings; ++i) {
        const float v = static_cast<float>(i) / rings;
        // The last column repeats the position of the first, so that paint can give u = 1 its own
        // colour. The default 18 by 12 makes 19 * 13 = 247 vertices.
        for (int j = 0; j <= around; ++j) {
            const float u = static_cast<float>(j) / around;
            const Vector3 p = at(u, v);
            const float e = 1e-3f;
            // Around a pole the slope along u vanishes, so slopes are taken no nearer than v =
            // 0.002 or 0.998. At the seam bump is also asked for u slightly below 0 and above 1,
            // so it must accept those values and should repeat there for even shading.
            const float vc = std::clamp(v, 2 * e, 1 - 2 * e);
            Vector3 n = Vector3::cross(at(u, vc + e) - at(u, vc - e), at(u + e, vc) - at(u - e, vc));
            // Where the slopes give no usable direction, the normal points straight up in the top
            // half and straight down in the bottom half.
            if (v <= 0 || v >= 1 || n.sqrMagnitude() < 1e-16f) n = {0, v < 0.5f ? 1.0f : -1.0f, 0};
            n = n.normalized();
            // The point is measured from the centre, so a negative product means the normal faces
            // inwards.
            if (Vector3::dot(n, at(u, vc)) < 0) n = -n;
            vertex(center + p, n, paint(u, v));
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < around; ++j) {
            // a and c are the same column in neighbouring rows, around + 1 indices apart.
            const int a = first + i * (around + 1) + j, c = a + around + 1;
            triangle(a, a + 1, c + 1);
            triangle(a, c + 1, c);
        }
}

void PropMesh::tube(Vector3 a, Vector3 b, float ra, float rb, Color color, int around) {
    const Vector3 axis = (b - a).normalized();
    Vector3 u, w;
    basis(axis, u, w);
    const int first = static_cast<int>(v_.size());
    for (int j = 0; j <= around; ++j) {
        const float phi = 2 * mathf::PI * j / around;
        const Vector3 d = u * std::cos(phi) + w * std::sin(phi);
        // Tilts the side normal towards the thinner end by the slope of the wall. With ra = 1, rb
        // = 0 and length 1 it is d + axis, halfway between outward and along the tube. The lower
        // limit on the length avoids dividing by zero.
        const Vector3 n = (d + axis * ((ra - rb) / std::max(Vector3::distance(a, b), 1e-4f))).normalized();
        // The two ends alternate, so even offsets from first lie on the ring at a and odd ones on
        // the ring at b.
        vertex(a + d * ra, n, color);
        vertex(b + d * rb, n, color);
    }
    for (int j = 0; j < around; ++j) {
        const int k = first + 2 * j;
        triangle(k, k + 2, k + 3);
        triangle(k, k + 3, k + 1);
    }
    for (int end = 0; end < 2; ++end) {
        const Vector3 c = end ? b : a;
        const float r = end ? rb : ra;
        const Vector3 n = end ? axis : -axis;
        if (r <= 0) continue;
        // The cap gets its own rim points, because sharing those of the wall would give it
        // sideways normals and shade the edge as round.
        const int mid = vertex(c, n, color);
        const int rim = static_cast<int>(v_.size());
        for (int j = 0; j <= around; ++j) {
            const float phi = 2 * mathf::PI * j / around;
            vertex(c + (u * std::cos(phi) + w * std::sin(phi)) * r, n, color);
        }
        for (int j = 0; j < around; ++j) triangle(mid, rim + j, rim + j + 1);
    }
}

void PropMesh::box(Vector3 center, Vector3 size, Color color, Quaternion rot) {
    const Vector3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& d : dirs) {
        const Vector3 up = std::fabs(d.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        const Vector3 r = Vector3::cross(up, d);
        auto corner = [&](float sr, float su) {
            // d, r and up each lie along a different axis, so scaling by component stretches each
            // by its own half size. For size (2, 4, 6) and d = (1, 0, 0), r is (0, 0, -1) and
            // corner(1, 1) is (1, 2, -3) before turning.
            const Vector3 local{(d.x + r.x * sr + up.x * su) * size.x * 0.5f, (d.y + r.y * sr + up.y * su) * size.y * 0.5f,
                                (d.z + r.z * sr + up.z * su) * size.z * 0.5f};
            return vertex(center + rot * local, rot * d, color);
        };
        const int i0 = corner(-1, -1), i1 = corner(-1, 1), i2 = corner(1, 1), i3 = corner(1, -1);
        triangle(i0, i1, i2);
        triangle(i0, i2, i3);
    }
}

void PropMesh::ring(Vector3 center, Vector3 normal, float r0, float r1, Color color, int around) {
    Vector3 u, w;
    const Vector3 n = normal.normalized();
    basis(n, u, w);
    for (int side = 0; side < 2; ++side) {
        const Vector3 sn = side ? -n : n;
        // Each side sits a hair off the plane so the two never fight for the same depth.
        const Vector3 c = center + sn * 0.0005f;
        const int first = static_cast<int>(v_.size());
        for (int j = 0; j <= around; ++j) {
            const float phi = 2 * mathf::PI * j / around;
            const Vector3 d = u * std::cos(phi) + w * std::sin(phi);
            vertex(c + d * r0, sn, color);
            vertex(c + d * r1, sn, color);
        }
        for (int j = 0; j < around; ++j) {
            const int k = first + 2 * j;
            // With r0 = 0 the inner points meet in the centre, and the other triangle alone fills
            // each slice.
            if (r0 > 0) triangle(k, k + 2, k + 3);
            triangle(k, k + 3, k + 1);
        }
    }
}

void PropMesh::grid(Vector3 from, Vector3 to, int nx, int nz, const VertexColour& colour) {
    nx = std::max(nx, 1);
    nz = std::max(nz, 1);
    const int first = static_cast<int>(v_.size());
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float x = from.x + (to.x - from.x) * i / nx, z = from.z + (to.z - from.z) * j / nz;
            // The colour is chosen from the coordinates before placement, so moving the grid does
            // not change its pattern.
            vertex({x, from.y, z}, Vector3::up(), colour(x, z));
        }
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = first + j * (nx + 1) + i, c = a + nx + 1;
            triangle(a, a + 1, c + 1);
            triangle(a, c + 1, c);
        }
}

void PropMesh::cone(Vector3 base, Vector3 tip, float r, Color color, int around) { tube(base, tip, r, 0, color, around); }

void PropMesh::curve(const std::vector<Vector3>& points, float r, Color color, int around) {
    // Writing the test as i + 1 avoids unsigned wrap-around on an empty list; fewer than two
    // points add nothing.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) tube(points[i], points[i + 1], r, r, color, around);
    // Balls at the inner points fill the wedge that opens between two straight tubes at a bend.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) ellipsoid(points[i], {r, r, r}, color, around, 4);
}

Ref<Mesh> PropMesh::finish(const std::string& name) const {
    Ref<Mesh> m = Mesh::create(name);
    m->setVertices(v_);
    m->setNormals(n_);
    m->setColors(c_);
    m->setTriangles(tri_);
    m->recalculateBounds();
    return m;
}

Ref<Material> PropMesh::material() {
    static const char* kName = "Archery/VertexColour";
    // Looked up by name first, so a material already known under it is shared instead of
    // duplicated.
    if (Ref<Material> m = Material::find(kName)) return m;
    return Material::create(kName, "Diffuse");
}

}  // namespace dd
