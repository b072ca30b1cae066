/*
 * Builds a flat area, round or rectangular, from its fields: the top in slabs or one piece, then
 * the border, the sides and, on rectangles, painted lines. buildMesh and the rectangular light
 * shape share build and differ only in the slab size passed, while the round light shape is made
 * separately with fewer sides. Slab shades come from a generator started with the seed, so equal
 * fields give equal meshes.
 */
#include "town/town_paving.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_builder.h"

namespace dd {

using namespace mathf;

DD_REGISTER(TownPaving) {
    t.field("size", &TownPaving::size);
    t.field("height", &TownPaving::height);
    t.field("surface", &TownPaving::surface);
    t.field("color", &TownPaving::color);
    t.field("edgeWidth", &TownPaving::edgeWidth);
    t.field("edgeColor", &TownPaving::edgeColor);
    t.field("tile", &TownPaving::tile);
    t.field("round", &TownPaving::round);
    t.field("markings", &TownPaving::markings);
    t.field("markingColor", &TownPaving::markingColor);
    t.field("seed", &TownPaving::seed);
}

std::string TownPaving::meshKey() const {
    // Pieces with equal keys share a mesh, so a new field that affects the shape or colours must
    // be added here too.
    MeshKey k("v");
    k << size.x << size.y << height << static_cast<int>(surface) << color << edgeWidth << edgeColor << tile << round
      << static_cast<int>(markings) << markingColor << seed;
    return k.str();
}

void TownPaving::buildMesh(MeshBuilder& b) const { build(b, tile); }

void TownPaving::build(MeshBuilder& b, float slab) const {
    using F = MeshBuilder::Face;
    // X and Z are half extents. The minimums keep a zero or negative size from collapsing the
    // shape or dividing by zero below.
    const float X = std::max(size.x, 0.1f) / 2, Z = std::max(size.y, 0.1f) / 2, h = std::max(height, 0.005f);
    ShapeRandom rnd(static_cast<std::uint32_t>(seed));
    b.surface = surface;
    b.color = color;
    if (round) {
        const int n = 32;
        auto at = [&](int i, float k, float y) {
            const float a = 2 * PI * static_cast<float>(i) / n;
            return Vector3(std::cos(a) * X * k, y, std::sin(a) * Z * k);
        };
        // The border is a fraction of the radius, so on an ellipse it widens along the longer
        // axis. With X 4, Z 2 and an edge of 0.2, inner is 0.9 and the border is 0.2 wide along z
        // but 0.4 along x.
        const float inner = edgeWidth > 0 ? 1 - edgeWidth / std::min(X, Z) : 1;
        // Rounds down, then stretches the rings to fit: a radius of 2 with inner 0.9 and slabs of
        // 0.5 gives 3 rings, each 0.6 wide.
        const int rings = slab > 0 ? std::max(1, static_cast<int>(std::min(X, Z) * inner / slab)) : 1;
        for (int r = 0; r < rings; ++r) {
            const float k0 = inner * static_cast<float>(r) / rings, k1 = inner * static_cast<float>(r + 1) / rings;
            for (int i = 0; i < n; ++i) {
                b.color = slab > 0 ? shade(color, rnd.range(0.96f, 1.03f)) : color;
                // The innermost ring starts at radius zero, so it takes triangles instead of
                // quads.
                if (r == 0) b.tri({0, h, 0}, at(i, k1, h), at(i + 1, k1, h), Vector3::up());
                else b.quad(at(i, k0, h), at(i, k1, h), at(i + 1, k1, h), at(i + 1, k0, h), Vector3::up());
            }
        }
        // The round border keeps the paving's surface and differs only in colour; the rectangular
        // one below switches to Kerb.
        b.color = edgeColor;
        for (int i = 0; i < n; ++i) {
            if (inner < 1) b.quad(at(i, inner, h), at(i, 1, h), at(i + 1, 1, h), at(i + 1, inner, h), Vector3::up());
            const float am = 2 * PI * (static_cast<float>(i) + 0.5f) / n;
            // Areas up to 4 cm high get no side faces, which includes the default height of 0.03.
            if (h > 0.04f) b.quad(at(i, 1, 0), at(i, 1, h), at(i + 1, 1, h), at(i + 1, 1, 0), Vector3(std::cos(am), 0, std::sin(am)));
        }
        // Leaves before the markings, so a round area has none.
        return;
    }
    // The border takes at most half of the shorter half extent: on a 4 by 4 area an edge of 3
    // becomes 1.
    const float e = std::clamp(edgeWidth, 0.0f, std::min(X, Z) * 0.5f);
    const float ix = X - e, iz = Z - e;
    if (slab > 0) {
        // Slabs are stretched to fill the area exactly: 4 m with a slab of 0.6 gives 6 slabs of
        // about 0.67 m.
        const int nx = std::max(1, static_cast<int>(2 * ix / slab)), nz = std::max(1, static_cast<int>(2 * iz / slab));
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < nz; ++j) {
                const float x0 = -ix + 2 * ix * static_cast<float>(i) / nx, x1 = -ix + 2 * ix * static_cast<float>(i + 1) / nx;
                const float z0 = -iz + 2 * iz * static_cast<float>(j) / nz, z1 = -iz + 2 * iz * static_cast<float>(j + 1) / nz;
                b.color = shade(color, rnd.range(0.96f, 1.03f));
                b.quad({x0, h, z0}, {x0, h, z1}, {x1, h, z1}, {x1, h, z0}, Vector3::up());
            }
    } else {
        b.quad({-ix, h, -iz}, {-ix, h, iz}, {ix, h, iz}, {ix, h, -iz}, Vector3::up());
    }
    if (e > 0) {
        b.surface = Surface::Kerb;
        b.color = edgeColor;
        // The border stands 1 cm above the paving. The first two strips run the full width and the
        // other two fit between them, so corners are not covered twice and the hidden ends need no
        // faces.
        b.box({-X, 0, -Z}, {X, h + 0.01f, -iz}, F::Top | (h > 0.04f ? F::Sides : 0u));
        b.box({-X, 0, iz}, {X, h + 0.01f, Z}, F::Top | (h > 0.04f ? F::Sides : 0u));
        b.box({-X, 0, -iz}, {-ix, h + 0.01f, iz}, F::Top | (h > 0.04f ? (F::Left | F::Right) : 0u));
        b.box({ix, 0, -iz}, {X, h + 0.01f, iz}, F::Top | (h > 0.04f ? (F::Left | F::Right) : 0u));
    } else if (h > 0.04f) {
        b.box({-X, 0, -Z}, {X, h, Z}, F::Sides);
    }
    // Painted lines just above the surface.
    b.surface = Surface::Marking;
    b.color = markingColor;
    // 12 mm up clears both the paving and the 10 mm border.
    const float y = h + 0.012f, lw = 0.08f;
    auto line = [&](float x0, float z0, float x1, float z1) {
        b.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, Vector3::up());
    };
    if (markings == PavingMarks::Court) {
        const float cx = ix - 0.8f, cz = iz - 0.8f;
        line(-cx, -cz, cx, -cz + lw);
        line(-cx, cz - lw, cx, cz);
        line(-cx, -cz, -cx + lw, cz);
        line(cx - lw, -cz, cx, cz);
        line(-lw / 2, -cz, lw / 2, cz);
        const int n = 24;
        const float r = std::min(cx, cz) * 0.3f;
        for (int i = 0; i < n; ++i) {
            const float a0 = 2 * PI * static_cast<float>(i) / n, a1 = 2 * PI * static_cast<float>(i + 1) / n;
            b.quad({std::cos(a0) * r, y, std::sin(a0) * r}, {std::cos(a0) * (r + lw), y, std::sin(a0) * (r + lw)},
                   {std::cos(a1) * (r + lw), y, std::sin(a1) * (r + lw)}, {std::cos(a1) * r, y, std::sin(a1) * r}, Vector3::up());
        }
        // Key boxes at both ends.
        for (float s : {-1.0f, 1.0f}) {
            // Depth and width are capped for small courts. On 28 by 15 without a border, cx is
            // 13.2 and cz 6.7, so the box is 4.5 deep and 4.8 wide.
            const float xa = s * cx, xb = s * (cx - std::min(4.5f, cx * 0.35f));
            const float x0 = std::min(xa, xb), x1 = std::max(xa, xb), w = std::min(2.4f, cz * 0.45f);
            line(x0, -w, x1, -w + lw);
            line(x0, w - lw, x1, w);
            // Only the side towards the centre is drawn; the court's outline closes the other.
            line(s > 0 ? x0 : x1 - lw, -w, s > 0 ? x0 + lw : x1, w);
        }
    } else if (markings == PavingMarks::Parking) {
        // Bays 2.5 m wide, 5 m deep along both long sides.
        const bool alongX = ix >= iz;
        const float len = alongX ? ix : iz, across = alongX ? iz : ix;
        // A 20 m side gives int(19 / 2.5) = 7 bays and 8 lines, from -9.5 to 8.
        const int n = std::max(1, static_cast<int>(2 * (len - 0.5f) / 2.5f));
        for (int i = 0; i <= n; ++i) {
            const float t = -len + 0.5f + 2.5f * static_cast<float>(i);
            // Matters when n was raised to 1 on an area under 3 m long, where the second line
            // would fall outside.
            if (t > len) break;
            for (float s : {-1.0f, 1.0f}) {
                // Bays shrink on narrow areas: with across at 6 they are 2.7 deep, leaving 6.6 m
                // between the rows.
                const float a0 = s * across, a1 = s * (across - std::min(5.0f, across * 0.45f));
                if (alongX) line(t - lw / 2, std::min(a0, a1), t + lw / 2, std::max(a0, a1));
                else line(std::min(a0, a1), t - lw / 2, std::max(a0, a1), t + lw / 2);
            }
        }
    }
}

}  // namespace dd

namespace dd {

// From afar: one even surface (no slabs of varied shade) with its border and painted lines;
// a round one with fewer sides.
bool TownPaving::buildLightMesh(MeshBuilder& b) const {
    const float X = std::max(size.x, 0.1f) / 2, Z = std::max(size.y, 0.1f) / 2, h = std::max(height, 0.005f);
    if (round) {
        b.surface = surface;
        b.color = color;
        const int n = 12;
        auto at = [&](int i, float k, float y) {
            const float a = 2 * mathf::PI * static_cast<float>(i) / n;
            return Vector3(std::cos(a) * X * k, y, std::sin(a) * Z * k);
        };
        const float inner = edgeWidth > 0 ? 1 - edgeWidth / std::min(X, Z) : 1;
        // One fan covers the whole inside whatever the tile size, and no side wall is made even
        // for a raised area.
        for (int i = 0; i < n; ++i) b.tri({0, h, 0}, at(i, inner, h), at(i + 1, inner, h), Vector3::up());
        b.color = edgeColor;
        for (int i = 0; i < n; ++i)
            if (inner < 1) b.quad(at(i, inner, h), at(i, 1, h), at(i + 1, 1, h), at(i + 1, inner, h), Vector3::up());
        return true;
    }
    // Without slabs the rectangle is already one even surface, so false lets TownMesh reuse the
    // full mesh.
    if (tile <= 0) return false;
    build(b, 0);
    return true;
}

}  // namespace dd
