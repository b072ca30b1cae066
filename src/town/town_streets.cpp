/*
 * Cuts the plane into rectangles between street centre lines and uses them for drawing, ground
 * height, collision and navigation. sorted() and spans() divide each axis, blocks() crosses the
 * two results, and build(), heightAt() and Awake() each call blocks() afresh, so they agree for as
 * long as the fields stay unchanged. build() makes both the near and the far mesh, told apart by
 * its light flag. The height of a block's top, kerbHeight + 0.02, is written separately in all
 * three users and has to change in all of them together.
 */
#include "town/town_streets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_builder.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/physics/mesh_collider.h"

namespace dd {

DD_REGISTER(TownStreets) {
    t.field("streetsX", &TownStreets::streetsX);
    t.field("streetsZ", &TownStreets::streetsZ);
    t.field("extent", &TownStreets::extent);
    t.field("roadLength", &TownStreets::roadLength);
    t.field("roadWidth", &TownStreets::roadWidth);
    t.field("pavementWidth", &TownStreets::pavementWidth);
    t.field("kerbHeight", &TownStreets::kerbHeight);
    t.field("asphaltColor", &TownStreets::asphaltColor);
    t.field("markingColor", &TownStreets::markingColor);
    t.field("pavementColor", &TownStreets::pavementColor);
    t.field("kerbColor", &TownStreets::kerbColor);
    t.field("grassColor", &TownStreets::grassColor);
    t.op("heightAt", &TownStreets::heightAt);
}

// Holds every field that build() reads, so two grids with equal keys have equal geometry. The "z"
// between the lists marks where the first one ends: without it, streets {1, 2} and {3} would feed
// in the same numbers as {1} and {2, 3}.
std::string TownStreets::meshKey() const {
    MeshKey k("g");
    for (float x : streetsX) k << x;
    k << std::string("z");
    for (float z : streetsZ) k << z;
    k << extent << roadLength << roadWidth << pavementWidth << kerbHeight << asphaltColor << markingColor << pavementColor
      << kerbColor << grassColor;
    return k.str();
}

namespace {

// Drops lines on or beyond the town's edge and puts the rest in ascending order. spans() and the
// loops in build() walk from one line to the next and rely on that order.
std::vector<float> sorted(const List<float>& v, float extent) {
    std::vector<float> s;
    for (float x : v)
        if (std::fabs(x) < extent) s.push_back(x);
    std::sort(s.begin(), s.end());
    return s;
}

// The spans between the streets across one axis: (from, to, street at from, street at to).
struct Span {
    float a, b;
    bool sa, sb;
};
// Walks the lines plus one last step for the far edge. With one line at 0, extent 160 and half 4
// it gives (-160, -4, false, true) and (4, 160, true, false); with no lines it gives a single span
// from -160 to 160 with no street at either end.
std::vector<Span> spans(const std::vector<float>& lines, float extent, float half) {
    std::vector<Span> out;
    float prev = -extent;
    bool prevStreet = false;
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        const bool street = i < lines.size();
        const float at = street ? lines[i] : extent;
        const float a = prevStreet ? prev + half : prev, b = street ? at - half : at;
        // Streets that touch or overlap give a negative or tiny width and so no span. The limit
        // also serves Awake(), which draws the collider's top in by 0.25 m from both sides: a span
        // of 0.5 m or less would leave that top no width.
        if (b - a > 0.5f) out.push_back({a, b, prevStreet, street});
        prev = at;
        prevStreet = street;
    }
    return out;
}

}  // namespace

// The street flags are filled in the order x0, x1, z0, z1, and build() indexes them by those
// positions.
std::vector<TownStreets::Block> TownStreets::blocks() const {
    const float half = roadWidth / 2;
    std::vector<Block> out;
    for (const Span& sx : spans(sorted(streetsX, extent), extent, half))
        for (const Span& sz : spans(sorted(streetsZ, extent), extent, half))
            out.push_back({sx.a, sx.b, sz.a, sz.b, {sx.sa, sx.sb, sz.sa, sz.sb}});
    return out;
}

// Block edges count as block, so a point exactly on the kerb line gets the raised height. With the
// default kerb that is 0.12 + 0.02 = 0.14. The blocks are worked out again on each call, so keep
// the result when asking often about the same point.
float TownStreets::heightAt(float x, float z) const {
    for (const Block& k : blocks())
        if (x >= k.x0 && x <= k.x1 && z >= k.z0 && z <= k.z1) return kerbHeight + 0.02f;
    return 0;
}

void TownStreets::buildMesh(MeshBuilder& b) const { build(b, false); }

// From afar: even carriageways, pavements and grass (no patches and slabs of varied shade),
// with every marking and kerb.
bool TownStreets::buildLightMesh(MeshBuilder& b) const {
    build(b, true);
    return true;
}

void TownStreets::build(MeshBuilder& b, bool light) const {
    const std::vector<float> xs = sorted(streetsX, extent), zs = sorted(streetsZ, extent);
    const float rw = roadWidth, half = rw / 2, pw = pavementWidth, kh = kerbHeight, L = roadLength;
    // The fixed seed makes the shades repeat from build to build. They depend on the order of the
    // draws, so an extra draw early on changes the shade of everything after it. The light build
    // draws no numbers.
    ShapeRandom rnd(7);
    // Heights of asphalt and markings. The 15 mm between them keeps the paint from lying in the
    // same plane as the road.
    const float ya = 0.02f, ym = 0.035f;

    // Carriageways in 10 m patches of slightly different wear. Streets along z run through;
    // streets along x stop at them so no two surfaces overlap.
    b.surface = Surface::Asphalt;
    // Twice the half length covers a street from end to end in one step, so the light build makes
    // one quad per uninterrupted stretch.
    const float patchLength = light ? 2 * L : 10;
    auto patch = [&](float x0, float x1, float z0, float z1) {
        b.color = light ? asphaltColor : shade(asphaltColor, rnd.range(0.95f, 1.04f));
        b.quad({x0, ya, z0}, {x0, ya, z1}, {x1, ya, z1}, {x1, ya, z0}, Vector3::up());
    };
    for (float x : xs)
        for (float z = -L; z < L; z += patchLength) patch(x - half, x + half, z, std::min(z + patchLength, L));
    for (float z : zs) {
        // Each stretch ends half a road before a crossing street and resumes half a road after it.
        // With one crossing street at 0 and the default sizes these are -400 to -4 and 4 to 400.
        float from = -L;
        for (std::size_t i = 0; i <= xs.size(); ++i) {
            const float to = i < xs.size() ? xs[i] - half : L;
            // The 1 cm tolerance avoids a sliver of a patch when rounding leaves x just short of
            // the end.
            for (float x = from; x < to - 0.01f; x += patchLength) patch(x, std::min(x + patchLength, to), z - half, z + half);
            if (i < xs.size()) from = xs[i] + half;
        }
    }

    // Markings. `along` walks a street's length; `cross` lists the other streets it meets.
    b.surface = Surface::Marking;
    b.color = markingColor;
    auto mark = [&](bool alongZ, float c, float t0, float t1, float o0, float o1) {
        // A rectangle spanning t0..t1 along the street and o0..o1 across it (offsets from c).
        if (alongZ) b.quad({c + o0, ym, t0}, {c + o0, ym, t1}, {c + o1, ym, t1}, {c + o1, ym, t0}, Vector3::up());
        else b.quad({t0, ym, c + o0}, {t1, ym, c + o0}, {t1, ym, c + o1}, {t0, ym, c + o1}, Vector3::up());
    };
    auto street = [&](bool alongZ, float c, const std::vector<float>& cross) {
        // Distance from a crossing street's centre that dashes keep: 4 + 3 + 1 = 8 m by default.
        // That clears the zebra, from 4 to 7 m, and the stop line, which ends at 7.9 m.
        const float clear = half + pw + 1.0f;
        auto free = [&](float t, float margin) {
            for (float k : cross)
                if (std::fabs(t - k) < margin) return false;
            return true;
        };
        // Dashes are 3 m long with 3 m gaps. Testing the two ends is enough, because the zone kept
        // clear is far wider than a dash and cannot fit between them.
        for (float t = -L + 1.5f; t < L - 3; t += 6)
            if (free(t, clear) && free(t + 3, clear)) mark(alongZ, c, t, t + 3, -0.08f, 0.08f);
        // Edge lines, broken across the junctions.
        float from = -L;
        for (std::size_t i = 0; i <= cross.size(); ++i) {
            const float to = i < cross.size() ? cross[i] - half : L;
            if (to - from > 0.5f) {
                mark(alongZ, c, from, to, -half + 0.3f, -half + 0.42f);
                mark(alongZ, c, from, to, half - 0.42f, half - 0.3f);
            }
            if (i < cross.size()) from = cross[i] + half;
        }
        // Zebra crossings on both sides of every junction, where the pavements meet the road.
        for (float k : cross)
            for (float side : {-1.0f, 1.0f}) {
                // Middle of the pavement's width beyond the junction's edge: 4 + 1.5 = 5.5 m from
                // the crossing centre by default.
                const float mid = k + side * (half + pw / 2);
                // Bars are 0.5 m wide at 1 m intervals and stop 0.25 m short of the pavement's
                // width at both ends. On an 8 m road they start at -3.25 and the seventh ends at
                // 3.25; the limit of 3.3 leaves room for rounding, so that last bar is not lost.
                for (float o = -half + 0.75f; o + 0.5f <= half - 0.7f; o += 1.0f) mark(alongZ, c, mid - pw / 2 + 0.25f, mid + pw / 2 - 0.25f, o, o + 0.5f);
                // A stop line before the crossing.
                const float s0 = k + side * (half + pw + 0.6f);
                // The line covers one half of the road, the half changing with the side of the
                // junction. min and max keep t0 below t1 when side is -1, so mark() gets its
                // corners in the same order on both sides.
                mark(alongZ, c, std::min(s0, s0 + side * 0.3f), std::max(s0, s0 + side * 0.3f), side > 0 ? 0.1f : -half + 0.45f,
                     side > 0 ? half - 0.45f : -0.1f);
            }
    };
    for (float x : xs) street(true, x, zs);
    for (float z : zs) street(false, z, xs);

    // Blocks: grass on top, slab pavements and kerb stones on the street sides.
    const float yp = kh + 0.02f, yk = kh + 0.03f, kw = 0.25f;
    for (const Block& k : blocks()) {
        // Grass gives way to a pavement's width where there is a street and runs to the block's
        // edge elsewhere.
        const float gx0 = k.x0 + (k.street[0] ? pw : 0), gx1 = k.x1 - (k.street[1] ? pw : 0);
        const float gz0 = k.z0 + (k.street[2] ? pw : 0), gz1 = k.z1 - (k.street[3] ? pw : 0);
        b.surface = Surface::Grass;
        // 1000 m is more than a block of the default town measures, so the light build lays one
        // quad of grass per block.
        const float cell = light ? 1000 : 8;
        for (float x = gx0; x < gx1 - 0.01f; x += cell)
            for (float z = gz0; z < gz1 - 0.01f; z += cell) {
                b.color = light ? grassColor : shade(grassColor, rnd.range(0.94f, 1.05f));
                const float x1 = std::min(x + cell, gx1), z1 = std::min(z + cell, gz1);
                b.quad({x, yp, z}, {x, yp, z1}, {x1, yp, z1}, {x1, yp, z}, Vector3::up());
            }
        // Pavement strips: the z sides run the full width, the x sides fill in between.
        b.surface = Surface::Paving;
        auto slabs = [&](float x0, float x1, float z0, float z1) {
            const bool alongX = x1 - x0 >= z1 - z0;
            const float len = alongX ? x1 - x0 : z1 - z0;
            // Rounding the count down makes slabs slightly longer than 1.5 m so that they fill the
            // strip exactly: 155.75 m gives 103 slabs of about 1.51 m.
            const int n = light ? 1 : std::max(1, static_cast<int>(len / 1.5f));
            for (int i = 0; i < n; ++i) {
                const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
                b.color = light ? pavementColor : shade(pavementColor, rnd.range(0.95f, 1.04f));
                if (alongX) {
                    const float a = x0 + len * t0, c = x0 + len * t1;
                    b.quad({a, yp, z0}, {a, yp, z1}, {c, yp, z1}, {c, yp, z0}, Vector3::up());
                } else {
                    const float a = z0 + len * t0, c = z0 + len * t1;
                    b.quad({x0, yp, a}, {x0, yp, c}, {x1, yp, c}, {x1, yp, a}, Vector3::up());
                }
            }
        };
        // Slabs start behind the kerb stones, which take the outer 0.25 m on street sides.
        const float px0 = k.x0 + (k.street[0] ? kw : 0), px1 = k.x1 - (k.street[1] ? kw : 0);
        const float pz0 = k.z0 + (k.street[2] ? kw : 0), pz1 = k.z1 - (k.street[3] ? kw : 0);
        if (k.street[2]) slabs(px0, px1, pz0, k.z0 + pw);
        if (k.street[3]) slabs(px0, px1, k.z1 - pw, pz1);
        // The corners already belong to the z-side strips, so the x-side strips start where those
        // end. Without a street on a z side they run on to the block's edge.
        if (k.street[0]) slabs(px0, k.x0 + pw, k.street[2] ? k.z0 + pw : pz0, k.street[3] ? k.z1 - pw : pz1);
        if (k.street[1]) slabs(k.x1 - pw, px1, k.street[2] ? k.z0 + pw : pz0, k.street[3] ? k.z1 - pw : pz1);
        // Kerb stones along the street edges and the block's sides.
        b.surface = Surface::Kerb;
        b.color = kerbColor;
        if (k.street[2]) b.quad({k.x0, yk, k.z0}, {k.x0, yk, k.z0 + kw}, {k.x1, yk, k.z0 + kw}, {k.x1, yk, k.z0}, Vector3::up());
        if (k.street[3]) b.quad({k.x0, yk, k.z1 - kw}, {k.x0, yk, k.z1}, {k.x1, yk, k.z1}, {k.x1, yk, k.z1 - kw}, Vector3::up());
        // These run from pz0 to pz1 because the z-side kerbs already cover the corners; at full
        // length the two would overlap in one plane.
        if (k.street[0]) b.quad({k.x0, yk, pz0}, {k.x0, yk, pz1}, {k.x0 + kw, yk, pz1}, {k.x0 + kw, yk, pz0}, Vector3::up());
        if (k.street[1]) b.quad({k.x1 - kw, yk, pz0}, {k.x1 - kw, yk, pz1}, {k.x1, yk, pz1}, {k.x1, yk, pz0}, Vector3::up());
        for (int side = 0; side < 4; ++side) {
            b.surface = k.street[side] ? Surface::Kerb : Surface::Soil;
            b.color = k.street[side] ? shade(kerbColor, 0.92f) : Color{0.45f, 0.38f, 0.3f, 1};
            // Street sides drop from the kerb's top to the asphalt. The others, at the town's
            // edge, show soil from the grass down to y 0.
            const float top = k.street[side] ? yk : yp, bottom = k.street[side] ? ya : 0;
            switch (side) {
                case 0: b.quad({k.x0, bottom, k.z0}, {k.x0, top, k.z0}, {k.x0, top, k.z1}, {k.x0, bottom, k.z1}, Vector3::left()); break;
                case 1: b.quad({k.x1, bottom, k.z0}, {k.x1, top, k.z0}, {k.x1, top, k.z1}, {k.x1, bottom, k.z1}, Vector3::right()); break;
                case 2: b.quad({k.x0, bottom, k.z0}, {k.x0, top, k.z0}, {k.x1, top, k.z0}, {k.x1, bottom, k.z0}, Vector3::back()); break;
                default: b.quad({k.x0, bottom, k.z1}, {k.x0, top, k.z1}, {k.x1, top, k.z1}, {k.x1, bottom, k.z1}, Vector3::forward()); break;
            }
        }
    }
}

// Collision and navigation come from the fields as they are at this moment; a street list changed
// afterwards has no effect on them until this runs again.
void TownStreets::Awake() {
    TownMesh::Awake();
    // Each block collides as a low slab whose edges slope up over the kerb's width, and is
    // walkable ground for the navigation bake.
    std::vector<Vector3> cv;
    std::vector<int> ci;
    List<Vector3> nv;
    List<int> ni;
    // The default rise of 0.14 m over 0.25 m makes a slope of about 29 degrees.
    const float kh = kerbHeight + 0.02f, in = 0.25f;
    auto quad = [](std::vector<Vector3>& v, std::vector<int>& t, Vector3 a, Vector3 bb, Vector3 c, Vector3 d) {
        const int base = static_cast<int>(v.size());
        v.insert(v.end(), {a, bb, c, d});
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    for (const Block& k : blocks()) {
        // b0 to b3 are the foot of the slab at road level, t0 to t3 its top. The corner order
        // below makes the top face up and the four slopes face outwards, so keep it when editing.
        const Vector3 b0{k.x0, 0, k.z0}, b1{k.x0, 0, k.z1}, b2{k.x1, 0, k.z1}, b3{k.x1, 0, k.z0};
        const Vector3 t0{k.x0 + in, kh, k.z0 + in}, t1{k.x0 + in, kh, k.z1 - in}, t2{k.x1 - in, kh, k.z1 - in},
            t3{k.x1 - in, kh, k.z0 + in};
        quad(cv, ci, t0, t1, t2, t3);
        quad(cv, ci, b0, b1, t1, t0);
        quad(cv, ci, b1, b2, t2, t1);
        quad(cv, ci, b2, b3, t3, t2);
        quad(cv, ci, b3, b0, t0, t3);
        const int base = nv.count();
        // The navigation surface is one flat quad per block, out to the block's edge and without
        // the slopes.
        nv.insert(nv.end(), {{k.x0, kh, k.z0}, {k.x0, kh, k.z1}, {k.x1, kh, k.z1}, {k.x1, kh, k.z0}});
        ni.insert(ni.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    GameObject& go = gameObject();
    // Components already on the object are reused and refilled, so a second run does not add
    // another pair.
    Ref<MeshCollider> col = go.getComponent<MeshCollider>();
    if (!col) col = &go.addComponent<MeshCollider>();
    col->setMesh(std::move(cv), std::move(ci));
    Ref<NavMeshSource> nav = go.getComponent<NavMeshSource>();
    if (!nav) nav = &go.addComponent<NavMeshSource>();
    nav->shape = NavShape::Mesh;
    nav->area = NavMesh::kWalkable;
    nav->walkable = true;
    nav->vertices = std::move(nv);
    nav->triangles = std::move(ni);
}

}  // namespace dd
