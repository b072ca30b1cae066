/*
 * Turns shape calls into vertex channels and one triangle list per surface, which build() copies
 * into a mesh. Flat pieces pass through emit, where each polygon gets vertices of its own, a
 * single normal and a darkened or tinted colour; smooth pieces go through vertex and triangle and
 * share vertices between neighbouring facets. Both read `place` and `surface` at the moment of the
 * call, so these must be set beforehand. The five vertex channels grow in step, so one index names
 * the same vertex in each of them, and three flags record which optional channels build() has to
 * hand over.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace dd {

using namespace mathf;

namespace {
// Alpha stays as it was, so darkening does not change how see-through a piece is.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// Two unit vectors square to n and to each other.
void basis(Vector3 n, Vector3& a, Vector3& b) {
    // n must be a unit vector. Its cross product with up shrinks to nothing as n nears the
    // vertical, so from |n.y| = 0.9 on the x axis serves as the helper instead.
    a = std::fabs(n.y) < 0.9f ? Vector3::cross(n, Vector3::up()).normalized() : Vector3::cross(n, Vector3::right()).normalized();
    b = Vector3::cross(a, n).normalized();
}
}  // namespace

// A xorshift step on the 32-bit state. The top 24 bits are kept because a float holds them
// exactly: the largest result is 16777215 / 16777216, so 1 never comes out.
float ShapeRandom::next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ >> 8) / 16777216.0f;
}

void MeshBuilder::push(Vector3 offset, float yawDeg) { push(offset, Quaternion::euler(0, yawDeg, 0)); }

// The new transform multiplies on the right, so offset and rotation are read in the current frame
// and nested pushes add up like joints of an arm. The whole matrix is saved, so pop also undoes
// direct changes made to `place` since the push.
void MeshBuilder::push(Vector3 offset, Quaternion rotation, Vector3 scale) {
    saved_.push_back(place);
    place = place * Matrix4x4::trs(offset, rotation, scale);
}

void MeshBuilder::pop() {
    // A pop without a push leaves the placement as it is.
    if (saved_.empty()) return;
    place = saved_.back();
    saved_.pop_back();
}

// Works because submesh() numbers unknown surfaces in order of arrival. Had surface 2 been used
// first, fixSurfaces(3) would give the order 2, 0, 1 and the numbers would no longer match.
void MeshBuilder::fixSurfaces(int count) {
    for (int i = 0; i < count; ++i) submesh(i);
}

// Finds the submesh of a surface by linear search, or appends an empty one. order_ and tris_ grow
// together, so a position in one is valid in the other. Appending can move the lists inside tris_,
// so a reference got from triangles() must not be kept across the first use of another surface.
int MeshBuilder::submesh(SurfaceId s) {
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (order_[i] == s.value()) return static_cast<int>(i);
    order_.push_back(s.value());
    tris_.emplace_back();
    return static_cast<int>(order_.size()) - 1;
}

// ---- flat-shaded pieces -----------------------------------------------------------------

// p are in the current frame; the polygon is turned so that its front faces `outward`.
void MeshBuilder::emit(const Vector3* p, int n, Vector3 outward, const Vector2* uvs) {
    // A quad bent out of its plane (a jittered blob, a sloping edge) is two flat triangles.
    if (n == 4 && !uvs) {
        // Compares the normals of the two halves after placement, since a scale can change the
        // bend. A cosine below 0.9995, about 1.8 degrees, splits the quad along p[0]-p[2]. The
        // calls with three points cannot split again. A half with no area has no direction to
        // compare, so such a quad goes on whole.
        const Vector3 a = placed(p[0]), b = placed(p[1]), c = placed(p[2]), d = placed(p[3]);
        const Vector3 n1 = Vector3::cross(b - a, c - a), n2 = Vector3::cross(c - a, d - a);
        const float l1 = n1.magnitude(), l2 = n2.magnitude();
        if (l1 > 1e-9f && l2 > 1e-9f && Vector3::dot(n1, n2) < 0.9995f * l1 * l2) {
            const Vector3 t1[3] = {p[0], p[1], p[2]}, t2[3] = {p[0], p[2], p[3]};
            emit(t1, 3, outward);
            emit(t2, 3, outward);
            return;
        }
    }
    // w holds the placed corners, for positions and the normal; l keeps the unplaced ones, for the
    // uvs.
    Vector3 w[4], l[4];
    Vector2 t[4];
    for (int i = 0; i < n; ++i) {
        l[i] = p[i];
        w[i] = placed(p[i]);
        if (uvs) t[i] = uvs[i];
    }
    // Newell's normal copes with the collapsed corners of poles and cone tips.
    auto newell = [n](const Vector3* q) {
        // For a triangle this sum equals the cross product of its edges, so its sign follows the
        // same winding rule and its length is twice the area.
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
    // A polygon without area leaves here, before submesh() is called, so it adds neither vertices
    // nor a new surface.
    if (len < 1e-9f) return;
    nr = nr / len;
    const Vector3 out = turned(outward);
    // Swapping the second and last corners reverses the winding but keeps corner 0: 0, 1, 2, 3
    // becomes 0, 3, 2, 1. Places, uvs and normal must turn together. A zero `outward` skips this
    // and trusts the caller's order.
    if (out.sqrMagnitude() > 0 && Vector3::dot(nr, out) < 0) {
        std::swap(w[1], w[n - 1]);
        std::swap(l[1], l[n - 1]);
        std::swap(t[1], t[n - 1]);
        nr = nr * -1.0f;
    }
    // UVs run in metres over the part's own frame, so tile rows follow a turned roof's ridge.
    const Vector3 nl = newell(l);
    // The largest component of the local normal picks the plane the uvs are read from. On upright
    // faces the sign of u follows the facing, so seen from outside the texture runs the same way
    // on all four sides. As these corners are unplaced, a scale in `place` stretches the texture
    // with the part.
    const float ax = std::fabs(nl.x), ay = std::fabs(nl.y), az = std::fabs(nl.z);
    const int sm = submesh(surface);
    // The flags count for the whole mesh: from here on build() uses nrm_ as stored for every
    // vertex instead of smoothing.
    normals_ = uvs_ = true;
    const int base = static_cast<int>(pos_.size());
    for (int i = 0; i < n; ++i) {
        const Vector3 v = w[i], q = l[i];
        pos_.push_back(v);
        nrm_.push_back(nr);
        w_.push_back(BoneWeight{});
        if (uvs) uv_.push_back(t[i]);
        else if (ay >= ax && ay >= az) uv_.push_back({q.x, q.z});
        else if (ax >= az) uv_.push_back({nl.x > 0 ? -q.z : q.z, q.y});
        else uv_.push_back({nl.z > 0 ? q.x : -q.x, q.y});
        Color c = color;
        // Height is taken after placement. With shadeHeight 2 and groundShade 0.7, a corner at y =
        // 0.5 gets 0.7 + 0.3 * 0.25 = 0.775, and one below 0 stays at 0.7. Only corners are
        // shaded, so a tall wall needs a row of corners at shadeHeight to keep the darkening low.
        if (shadeHeight > 0 && v.y < shadeHeight) {
            const float k = groundShade + (1 - groundShade) * clamp01(v.y / shadeHeight);
            c = shade(c, k);
        }
        // tint receives the caller's surface id, not the submesh number, and sees the colour after
        // darkening.
        col_.push_back(tint ? tint(surface.value(), c) : c);
    }
    auto& tri = tris_[static_cast<std::size_t>(sm)];
    auto area = [&](int a, int b, int c) {
        // Slivers (collapsed poles, float dust) draw nothing and only confuse normals.
        return Vector3::cross(w[b] - w[a], w[c] - w[a]).sqrMagnitude() > 1e-10f;
    };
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
    emit(p, 4, outward, uv);
}

void MeshBuilder::box(Vector3 mn, Vector3 mx, unsigned faces) {
    // Each face is its centre plus and minus two half edges. For a box from (0, 0, 0) to (2, 4,
    // 6), c is (1, 2, 3) and h the same, so Right is centred on (2, 2, 3) and spans y 0..4 and z
    // 0..6. Corner order is free because emit turns the face along n.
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
    // Fewer than three sides would enclose nothing. A negative rTop means straight walls, while 0
    // gives a point.
    if (sides < 3) sides = 3;
    if (rTop < 0) rTop = r;
    const Vector3 up = base + Vector3(0, h, 0);
    auto at = [&](int i, float rad, Vector3 o) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
        return o + Vector3(std::cos(a) * rad, 0, std::sin(a) * rad);
    };
    for (int i = 0; i < sides; ++i) {
        // The outward direction is taken at the middle of the facet: with 4 sides, facet 0 runs
        // from 0 to 90 degrees and faces 45. It stays level on tapered walls too, since emit only
        // uses its sign.
        const float am = 2 * PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        const Vector3 out(std::cos(am), 0, std::sin(am));
        if (rTop > 1e-5f) {
            const Vector3 p[4] = {at(i, r, base), at(i, rTop, up), at(i + 1, rTop, up), at(i + 1, r, base)};
            emit(p, 4, out);
        } else {
            const Vector3 p[3] = {at(i, r, base), up, at(i + 1, r, base)};
            emit(p, 3, out);
        }
        // A pointed top has no cap to draw.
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
    // One radius factor per ring and segment, drawn in a fixed order, so the shape depends on the
    // ring and segment counts as well as the seed. A jitter of 0.1 gives factors from 0.9 up to
    // 1.1.
    std::vector<float> k(static_cast<std::size_t>((rings + 1) * segments));
    for (float& v : k) v = 1 + jitter * (rnd.next() * 2 - 1);
    // The poles are single points: one radius each.
    for (int i = 1; i < segments; ++i) {
        // With 4 rings and 6 segments, entries 0..5 are the lower pole and 24..29 the upper one.
        // Unequal factors there would tear the tip open.
        k[static_cast<std::size_t>(i)] = k[0];
        k[static_cast<std::size_t>(rings * segments + i)] = k[static_cast<std::size_t>(rings * segments)];
    }
    auto at = [&](int j, int i) {
        // Wrapping makes the last column reuse the factors of the first, which closes the seam.
        i %= segments;
        const float lat = -PI / 2 + PI * static_cast<float>(j) / static_cast<float>(rings);
        const float lon = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
        const float s = k[static_cast<std::size_t>(j * segments + i)];
        if (j == 0 || j == rings) return center + Vector3(0, (j == 0 ? -radii.y : radii.y) * s, 0);
        return center + Vector3(std::cos(lat) * std::cos(lon) * radii.x, std::sin(lat) * radii.y,
                                std::cos(lat) * std::sin(lon) * radii.z) * s;
    };
    // Without the bottom the rows start at rings / 2: the equator for 4 rings, but 18 degrees
    // below it for 5, where j starts at 2. The opening is not capped.
    for (int j = bottom ? 0 : rings / 2; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            // In the pole rows two corners coincide; emit still finds a normal and leaves out the
            // empty half.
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
    // The slope normals come from the half width and the height. With z0 = 0, z1 = 4 and h = 1.5
    // the front slope rises along (0, 1.5, -2) and faces (0, 2, 1.5), which are square to each
    // other. This needs z0 < z1. No underside is made.
    const float zm = (z0 + z1) * 0.5f, yr = y0 + h;
    const Vector3 f[4] = {{x0, y0, z1}, {x0, yr, zm}, {x1, yr, zm}, {x1, y0, z1}};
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

// ---- smooth pieces ----------------------------------------------------------------------

void MeshBuilder::ellipsoid(Vector3 center, Vector3 radii, Color color, int around, int rings,
                         const std::function<float(float, float)>& bump) {
    ellipsoid(center, radii, [color](float, float) { return color; }, around, rings, bump);
}

void MeshBuilder::ellipsoid(Vector3 center, Vector3 radii, const std::function<Color(float, float)>& paint, int around,
                         int rings, const std::function<float(float, float)>& bump) {
    // The surface point at (u, v); normals come from its slopes, so bumps shade correctly.
    auto at = [&](float u, float v) {
        // v runs from the top pole to the bottom one and u once around; the result is relative to
        // the centre.
        const float theta = mathf::PI * v, phi = 2 * mathf::PI * u;
        const Vector3 dir{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        const float k = bump ? bump(u, v) : 1.0f;
        return Vector3{dir.x * radii.x * k, dir.y * radii.y * k, dir.z * radii.z * k};
    };
    const int first = static_cast<int>(pos_.size());
    for (int i = 0; i <= rings; ++i) {
        const float v = static_cast<float>(i) / rings;
        // The last column lies on the first but has u = 1, so the cell indices need no wrap and
        // paint is asked for both ends.
        for (int j = 0; j <= around; ++j) {
            const float u = static_cast<float>(j) / around;
            const Vector3 p = at(u, v);
            const float e = 1e-3f;
            // Keeps both v samples inside 0..1 and off the poles. The u samples are not clamped,
            // so bump is also called slightly below 0 and above 1 and should repeat with period 1
            // for the seam to match.
            const float vc = std::clamp(v, 2 * e, 1 - 2 * e);
            Vector3 n = Vector3::cross(at(u, vc + e) - at(u, vc - e), at(u + e, vc) - at(u - e, vc));
            // Every u meets in one point at a pole, so the slope around vanishes there and the
            // normal is set straight up or down.
            if (v <= 0 || v >= 1 || n.sqrMagnitude() < 1e-16f) n = {0, v < 0.5f ? 1.0f : -1.0f, 0};
            n = n.normalized();
            // The offset from the centre tells which side is outside; triangle() relies on these
            // normals for its winding.
            if (Vector3::dot(n, at(u, vc)) < 0) n = -n;
            vertex(center + p, n, paint(u, v));
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < around; ++j) {
            const int a = first + i * (around + 1) + j, c = a + around + 1;
            // In the top and bottom rows one triangle of each cell has collapsed, and triangle()
            // drops it.
            triangle(a, a + 1, c + 1);
            triangle(a, c + 1, c);
        }
}

void MeshBuilder::tube(Vector3 a, Vector3 b, float ra, float rb, Color color, int around) {
    const Vector3 axis = (b - a).normalized();
    Vector3 u, w;
    basis(axis, u, w);
    const int first = static_cast<int>(pos_.size());
    for (int j = 0; j <= around; ++j) {
        const float phi = 2 * mathf::PI * j / around;
        const Vector3 d = u * std::cos(phi) + w * std::sin(phi);
        // The normal leans along the axis by the taper: for ra = 1, rb = 0 and length 1 it is d +
        // axis, 45 degrees off the axis. The lower limit on the length avoids a division by zero
        // when the ends coincide.
        const Vector3 n = (d + axis * ((ra - rb) / std::max(Vector3::distance(a, b), 1e-4f))).normalized();
        vertex(a + d * ra, n, color);
        vertex(b + d * rb, n, color);
    }
    for (int j = 0; j < around; ++j) {
        // Vertices alternate between the ends: k is on the ring at a, k + 1 on the ring at b, k +
        // 2 the next one at a.
        const int k = first + 2 * j;
        triangle(k, k + 2, k + 3);
        triangle(k, k + 3, k + 1);
    }
    for (int end = 0; end < 2; ++end) {
        const Vector3 c = end ? b : a;
        const float r = end ? rb : ra;
        const Vector3 n = end ? axis : -axis;
        // An end of radius 0 is a point and needs no cap.
        if (r <= 0) continue;
        // Caps repeat the rim with the flat end normal; sharing the wall's vertices would round
        // off the edge.
        const int mid = vertex(c, n, color);
        const int rim = static_cast<int>(pos_.size());
        for (int j = 0; j <= around; ++j) {
            const float phi = 2 * mathf::PI * j / around;
            vertex(c + (u * std::cos(phi) + w * std::sin(phi)) * r, n, color);
        }
        for (int j = 0; j < around; ++j) triangle(mid, rim + j, rim + j + 1);
    }
}

void MeshBuilder::turnedBox(Vector3 center, Vector3 size, Color color, Quaternion rot) {
    const Vector3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& d : dirs) {
        // The helper axis must not be parallel to d, or the cross product would be zero, so top
        // and bottom use x instead of y.
        const Vector3 up = std::fabs(d.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        const Vector3 r = Vector3::cross(up, d);
        auto corner = [&](float sr, float su) {
            // Works on a cube of half size 1, then stretches it. For d = (1, 0, 0), r is (0, 0,
            // -1), so with size (2, 4, 6) corner(-1, -1) lands on (1, -2, 3). rot turns this about
            // the centre before vertex() applies the placement.
            const Vector3 local{(d.x + r.x * sr + up.x * su) * size.x * 0.5f, (d.y + r.y * sr + up.y * su) * size.y * 0.5f,
                                (d.z + r.z * sr + up.z * su) * size.z * 0.5f};
            return vertex(center + rot * local, rot * d, color);
        };
        const int i0 = corner(-1, -1), i1 = corner(-1, 1), i2 = corner(1, 1), i3 = corner(1, -1);
        triangle(i0, i1, i2);
        triangle(i0, i2, i3);
    }
}

void MeshBuilder::ring(Vector3 center, Vector3 normal, float r0, float r1, Color color, int around) {
    Vector3 u, w;
    const Vector3 n = normal.normalized();
    basis(n, u, w);
    // Each side has its own vertices because the normals are opposite; triangle() then winds them
    // to match.
    for (int side = 0; side < 2; ++side) {
        const Vector3 sn = side ? -n : n;
        // Each side sits a hair off the plane so the two never fight for the same depth.
        const Vector3 c = center + sn * 0.0005f;
        const int first = static_cast<int>(pos_.size());
        for (int j = 0; j <= around; ++j) {
            const float phi = 2 * mathf::PI * j / around;
            const Vector3 d = u * std::cos(phi) + w * std::sin(phi);
            vertex(c + d * r0, sn, color);
            vertex(c + d * r1, sn, color);
        }
        for (int j = 0; j < around; ++j) {
            const int k = first + 2 * j;
            // With r0 = 0 the inner vertices k and k + 2 coincide, so one triangle per step is
            // enough.
            if (r0 > 0) triangle(k, k + 2, k + 3);
            triangle(k, k + 3, k + 1);
        }
    }
}

void MeshBuilder::grid(Vector3 from, Vector3 to, int nx, int nz, const std::function<Color(float, float)>& colour) {
    // At least one cell each way, which also keeps the divisions below from dividing by zero.
    nx = std::max(nx, 1);
    nz = std::max(nz, 1);
    const int first = static_cast<int>(pos_.size());
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            // colour is asked with unplaced coordinates. From x = 0 to 10 with nx = 4 the columns
            // lie at 0, 2.5, 5, 7.5 and 10.
            const float x = from.x + (to.x - from.x) * i / nx, z = from.z + (to.z - from.z) * j / nz;
            vertex({x, from.y, z}, Vector3::up(), colour(x, z));
        }
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // Rows are nx + 1 vertices long: with nx = 4, cell i = 2, j = 1 has a = first + 7 and
            // c = first + 12.
            const int a = first + j * (nx + 1) + i, c = a + nx + 1;
            triangle(a, a + 1, c + 1);
            triangle(a, c + 1, c);
        }
}

void MeshBuilder::cone(Vector3 base, Vector3 tip, float r, Color color, int around) { tube(base, tip, r, 0, color, around); }

void MeshBuilder::curve(const std::vector<Vector3>& points, float r, Color color, int around) {
    // Writing i + 1 < size() keeps an empty list from wrapping the unsigned count; fewer than two
    // points draw nothing.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) tube(points[i], points[i + 1], r, r, color, around);
    // Balls at the inner points fill the wedge that opens between two straight tubes at a bend.
    // The two ends keep their flat caps.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) ellipsoid(points[i], {r, r, r}, color, around, 4);
}

// ---- raw vertices and triangles --------------------------------------------------------

int MeshBuilder::vertex(Vector3 p, Vector3 n, Color c) {
    pos_.push_back(placed(p));
    nrm_.push_back(turned(n).normalized());
    // A zero uv keeps the channels the same length without setting uvs_, so a mesh made only of
    // such vertices gets no uvs at all.
    uv_.push_back(Vector2::zero());
    col_.push_back(c);
    w_.push_back(BoneWeight{});
    normals_ = true;
    return static_cast<int>(pos_.size()) - 1;
}

int MeshBuilder::duplicate(int i) {
    // Copies stored values, which are already placed; going through vertex() would place them a
    // second time. i must be an existing index.
    const auto k = static_cast<std::size_t>(i);
    pos_.push_back(pos_[k]);
    nrm_.push_back(nrm_[k]);
    uv_.push_back(uv_[k]);
    col_.push_back(col_[k]);
    w_.push_back(w_[k]);
    return static_cast<int>(pos_.size()) - 1;
}

int MeshBuilder::vertex(Vector3 p, Vector2 uv, const BoneWeight& w, Color c) {
    pos_.push_back(p);
    // The zero normal holds the slot. build() replaces it with a smooth one as long as no other
    // piece has set normals_.
    nrm_.push_back(Vector3::zero());
    uv_.push_back(uv);
    col_.push_back(c);
    w_.push_back(w);
    uvs_ = weights_ = true;
    return static_cast<int>(pos_.size()) - 1;
}

// Faces turn towards their vertex normals, whatever order the caller gives (the renderer's
// winding rule then holds everywhere).
void MeshBuilder::triangle(int a, int b, int c) {
    std::vector<int>& list = triangles(surface);
    const Vector3 face = Vector3::cross(pos_[b] - pos_[a], pos_[c] - pos_[a]);
    // Dropped after the surface was looked up, so a sliver can still create an empty submesh.
    if (face.sqrMagnitude() < 1e-14f) return;
    // Vertices with zero normals give 0 here, so their triangles keep the caller's order.
    if (Vector3::dot(face, nrm_[a] + nrm_[b] + nrm_[c]) < 0) std::swap(b, c);
    list.insert(list.end(), {a, b, c});
}

void MeshBuilder::triangle(SurfaceId s, int a, int b, int c, Vector3 out) {
    // out is in the mesh's frame and is not turned by `place`. Unlike the other overload this one
    // keeps slivers, and a zero out leaves the order alone.
    const Vector3 face = Vector3::cross(pos_[b] - pos_[a], pos_[c] - pos_[a]);
    if (Vector3::dot(face, out) < 0) std::swap(b, c);
    std::vector<int>& list = triangles(s);
    list.insert(list.end(), {a, b, c});
}

int MeshBuilder::triangleCount() const {
    std::size_t n = 0;
    for (const auto& t : tris_) n += t.size();
    return static_cast<int>(n / 3);
}

std::vector<Vector3> MeshBuilder::smoothNormals() const {
    std::vector<Vector3> acc(pos_.size(), Vector3::zero());
    struct Key {
        long long x, y, z;
        bool operator<(const Key& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    };
    std::map<Key, std::vector<int>> same;
    // Positions are rounded to a grid of 0.0001, so x = 1.00001 and x = 1.00003 both become 10000
    // and share a normal even when their uvs or colours differ.
    for (std::size_t i = 0; i < pos_.size(); ++i)
        same[{std::llround(pos_[i].x * 1e4), std::llround(pos_[i].y * 1e4), std::llround(pos_[i].z * 1e4)}].push_back(
            static_cast<int>(i));
    for (const auto& list : tris_)
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            // Left at its full length, twice the face's area, so large faces weigh more.
            const Vector3 f = Vector3::cross(pos_[list[i + 1]] - pos_[list[i]], pos_[list[i + 2]] - pos_[list[i]]);
            for (int k = 0; k < 3; ++k) acc[list[i + k]] += f;
        }
    std::vector<Vector3> out(pos_.size());
    for (const auto& [key, ids] : same) {
        Vector3 sum = Vector3::zero();
        for (int i : ids) sum += acc[i];
        // Vertices without triangles, or whose faces cancel out, get up rather than a zero vector.
        const Vector3 n = sum.magnitude() > 1e-12f ? sum.normalized() : Vector3::up();
        for (int i : ids) out[i] = n;
    }
    return out;
}

Ref<Mesh> MeshBuilder::build(const std::string& name) const {
    Ref<Mesh> m = Mesh::create(name);
    // Vertices go first, because the mesh checks triangle indices against them and drops channels
    // of another length. The builder keeps its data, so more can be added and built again.
    m->setVertices(pos_);
    m->setNormals(normals_ ? nrm_ : smoothNormals());
    if (uvs_) m->setUV(uv_);
    m->setColors(col_);
    if (weights_) m->setBoneWeights(w_);
    // Sets the count up front so that surfaces left empty keep their submesh and the numbering
    // agrees with surfaces().
    m->setSubMeshCount(static_cast<int>(tris_.size()));
    for (std::size_t i = 0; i < tris_.size(); ++i) m->setTriangles(tris_[i], static_cast<int>(i));
    m->recalculateBounds();
    return m;
}

}  // namespace dd
