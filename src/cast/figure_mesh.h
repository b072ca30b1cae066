// Building a figure's mesh on the render module's MeshBuilder: vertices weighted to at most two
// bones, triangles sorted into the body renderer's material slots, and the shapes every part is
// made of — lofts of rounded rings (limbs, torso, brows, hair) and ellipsoids (heads, eyes).
// Private to the cast; depends on body_shape.h and render's mesh builder.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "cast/body_shape.h"
#include "platform/render/mesh_builder.h"

namespace dd::cast {

struct Mix {
    int a = Hips, b = Hips;
    float t = 0;  // share of b
};

// The render module's mesh builder with a figure's level of detail: vertices weighted to at
// most two bones, triangles in the body renderer's fixed slots.
struct Builder : MeshBuilder {
    float detail = 1;  // below 1: the far mesh, with fewer segments round every part
    bool crowd = false;  // a face in the crowd: no features, no hands, the fewest segments
    Builder() { fixSurfaces(Figures::SlotCount); }
    int seg(int n, int least = 4) const { return std::max(least, static_cast<int>(std::lround(n * detail))); }
    bool far() const { return detail < 1; }

    int add(Vector3 p, Vector2 t, Mix m, Color c = Color::white()) {
        BoneWeight bw;
        bw.index[0] = m.a;
        bw.index[1] = m.b;
        bw.weight[0] = 1 - m.t;
        bw.weight[1] = m.t;
        if (m.a == m.b) {
            bw.weight[0] = 1;
            bw.weight[1] = 0;
        }
        return vertex(p, t, bw, c);
    }
    // A triangle whose front faces along `out` (the winding rule of the primitive meshes).
    void tri(int slot, int a, int b, int c, Vector3 out) { triangle(slot, a, b, c, out); }
};

// One cross-section of a loft: a rounded ring round `c` in the plane of axes ax and az.
struct Ring {
    Vector3 c;
    float rx, rz;
    Mix m;
    float v = 0;          // texture v
    float power = 2;      // superellipse exponent: 2 round, higher boxier
    float front = 0;      // extra bulge towards +az (chest, calves backwards with a minus)
};

/// The point of the ring at angle phi (0 at +ax, pi/2 at +az).
Vector3 ringPoint(const Ring& r, Vector3 ax, Vector3 az, float phi);

// Lofts rings into a tube; slotOf(i) picks the material of the band between ring i and i+1.
// Caps close the ends with a point on the axis. u runs round the ring (0..1 from +ax towards +az).
template <class SlotOf>
void loft(Builder& b, const std::vector<Ring>& all, Vector3 ax, Vector3 az, int seg, SlotOf slotOfAll, bool capStart,
          bool capEnd, float phase = 0) {
    seg = b.seg(seg, 4);
    // The far mesh keeps every other ring, and every ring where the material changes (hems).
    std::vector<int> keep;
    const int total = static_cast<int>(all.size());
    for (int i = 0; i < total; ++i) {
        const bool edge = i == 0 || i == total - 1;
        const bool hem = (i > 0 && slotOfAll(i - 1) != slotOfAll(i)) || (i + 1 < total && i > 0 && slotOfAll(i) != slotOfAll(i - 1));
        if (!b.far() || edge || hem || i % (b.crowd ? 4 : 2) == 0) keep.push_back(i);
    }
    std::vector<Ring> rings;
    for (int i : keep) rings.push_back(all[i]);
    auto slotOf = [&](int i) { return slotOfAll(keep[i]); };
    const int n = static_cast<int>(rings.size());
    std::vector<int> first(n);
    for (int i = 0; i < n; ++i) {
        first[i] = static_cast<int>(b.positions().size());
        for (int j = 0; j <= seg; ++j) {
            const float u = static_cast<float>(j) / seg;
            b.add(ringPoint(rings[i], ax, az, phase + u * 2 * kPi), {u, rings[i].v}, rings[i].m);
        }
    }
    for (int i = 0; i + 1 < n; ++i) {
        const int slot = slotOf(i);
        for (int j = 0; j < seg; ++j) {
            const int a = first[i] + j, c = first[i + 1] + j;
            const Vector3 mid = (b.positions()[a] + b.positions()[c + 1]) * 0.5f;
            const Vector3 axis = (rings[i].c + rings[i + 1].c) * 0.5f;
            b.tri(slot, a, a + 1, c + 1, mid - axis);
            b.tri(slot, a, c + 1, c, mid - axis);
        }
    }
    auto cap = [&](int i, int nextI, int slot) {
        const Vector3 dir = (rings[i].c - rings[nextI].c).normalized();
        const float r = std::min(rings[i].rx, rings[i].rz);
        const int tip = b.add(rings[i].c + dir * (r * 0.35f), {0.5f, rings[i].v}, rings[i].m);
        for (int j = 0; j < seg; ++j) b.tri(slot, first[i] + j, first[i] + j + 1, tip, dir);
    };
    if (capStart && n > 1) cap(0, 1, slotOf(0));
    if (capEnd && n > 1) cap(n - 1, n - 2, slotOf(n - 2));
}

// An ellipsoid (lat/long sphere) with a radius function; slot per triangle by its centre.
template <class Radius, class SlotAt>
void ellipsoid(Builder& b, Vector3 c, int lon, int lat, Radius radius, SlotAt slotAt, Mix m, Color col = Color::white()) {
    lon = b.seg(lon, 6);
    lat = b.seg(lat, 4);
    const int base = static_cast<int>(b.positions().size());
    for (int i = 0; i <= lat; ++i) {
        const float th = kPi * i / lat;
        for (int j = 0; j <= lon; ++j) {
            const float ph = 2 * kPi * j / lon;
            const Vector3 dir{std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph)};
            const Vector3 r = radius(th, ph);
            b.add(c + Vector3{dir.x * r.x, dir.y * r.y, dir.z * r.z}, {static_cast<float>(j) / lon, 1 - static_cast<float>(i) / lat},
                  m, col);
        }
    }
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            const int a = base + i * (lon + 1) + j, d = a + lon + 1;
            const Vector3 mid = (b.positions()[a] + b.positions()[d + 1]) * 0.5f;
            const int slot = slotAt(kPi * (i + 0.5f) / lat, 2 * kPi * (j + 0.5f) / lon);
            if (i > 0) b.tri(slot, a, a + 1, d + 1, mid - c);
            if (i + 1 < lat) b.tri(slot, a, d + 1, d, mid - c);
        }
}

/// A plain ellipsoid of radii r in one slot.
void blob(Builder& b, int slot, Vector3 c, Vector3 r, Mix m, int lon = 8, int lat = 6, Color col = Color::white());

}  // namespace dd::cast
