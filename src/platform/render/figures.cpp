/*
 * Builds human bodies in code: proportions place a 15-bone skeleton, tubes and ellipsoids are
 * wrapped round it, and the triangles are sorted into material slots. Figures::build hangs a
 * cached skinned mesh on fresh bone objects and gives it colour through materials, so figures of
 * one shape share a mesh whatever they wear. The crowd path bakes pose and colours into one static
 * mesh, and crowdCards rasterises two such meshes into an atlas and cuts flat cards from it.
 * Proportions, skeleton and torso outline have to be computed in that order, since each reads the
 * one before. The mesh caches are plain maps without a lock, so these calls must not overlap on
 * several threads.
 */
#include "platform/render/figures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/core/type_builder.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace dd {

DD_REGISTER(FigureDef) {
    t.field("shape", &FigureDef::shape);
    t.field("heightScale", &FigureDef::heightScale);
    t.field("girth", &FigureDef::girth);
    t.field("skin", &FigureDef::skin);
    t.field("hair", &FigureDef::hair);
    t.field("hairStyle", &FigureDef::hairStyle);
    t.field("eyes", &FigureDef::eyes);
    t.field("top", &FigureDef::top);
    t.field("sleeves", &FigureDef::sleeves);
    t.field("bottom", &FigureDef::bottom);
    t.field("legwear", &FigureDef::legwear);
    t.field("shoes", &FigureDef::shoes);
    t.field("gloves", &FigureDef::gloves);
    t.field("beard", &FigureDef::beard);
    t.field("helmet", &FigureDef::helmet);
    t.field("breastplate", &FigureDef::breastplate);
    t.field("shoulderPads", &FigureDef::shoulderPads);
    t.field("armour", &FigureDef::armour);
    t.field("cape", &FigureDef::cape);
    t.field("capeColor", &FigureDef::capeColor);
    t.field("kitTexture", &FigureDef::kitTexture);
    t.field("backNumber", &FigureDef::backNumber);
    t.field("frontNumber", &FigureDef::frontNumber);
    t.field("kitSocks", &FigureDef::kitSocks);
    t.field("blink", &FigureDef::blink);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Bone indices: the order of pointNames(), then the blink bone.
enum Bone { Hips, Spine, Head, LUpperArm, LLowerArm, LHand, RUpperArm, RLowerArm, RHand, LUpperLeg, LLowerLeg, LFoot,
            // The right-hand block of arm or leg bones follows the left-hand one at a distance of
            // 3, so the builders write LUpperArm + side * 3 or LUpperLeg + side * 3 and depend on
            // this order. Blink is 15, one past the end of arrays sized by BoneCount, and needs an
            // entry of its own wherever such an array is indexed by a vertex's bone.
            RUpperLeg, RLowerLeg, RFoot, BoneCount, Blink = BoneCount };

// ---- proportions ------------------------------------------------------------------------

// Where the points sit (offsets from their parents at rest) and how thick the body is.
struct Proportions {
    // Lengths are in metres at height scale 1. Limb lengths are positive and skeletonFor applies
    // them downwards; hipJointY is already negative. The fields are filled by position in
    // proportionsFor, so a new or moved field means editing each of the five lists there.
    float hipsY, spineY, headY, shoulderX, shoulderY, upperArm, lowerArm, hipX, hipJointY, upperLeg, lowerLeg;
    float headR;      // half the head's height
    float torso;      // torso thickness factor
    // The first three multiply the torso's width at their own rings; bust and belly are amounts of
    // forward bulge, where 0 leaves the front flat.
    float chest, waist, hips, bust, belly;
    float limb;       // limb thickness factor
    float neck;
    float stoop;      // head pushed forward (metres)
};

// Looks up the base table of the body shape, then thickens it by girth. A shape value outside the
// enum gets the man's table, because default shares his case.
Proportions proportionsFor(const FigureDef& d) {
    Proportions p{};
    switch (d.shape) {
        case BodyShape::Man:
        default:
            // Hip height less hipJointY and both leg lengths leaves the ankle's height, here 0.95
            // - 0.02 - 0.45 - 0.41 = 0.07. The five tables give 0.05 to 0.07, which is the room
            // buildLeg's shoe needs between ankle and ground, so leg lengths and hipsY have to be
            // changed together.
            p = {0.95f, 0.08f, 0.50f, 0.27f, 0.40f, 0.30f, 0.30f, 0.11f, -0.02f, 0.45f, 0.41f,
                 0.135f, 1, 1, 1, 1, 0, 0, 1, 1, 0};
            break;
        case BodyShape::Woman:
            p = {0.90f, 0.075f, 0.47f, 0.235f, 0.375f, 0.28f, 0.27f, 0.105f, -0.02f, 0.43f, 0.39f,
                 0.128f, 0.92f, 0.9f, 0.78f, 1.08f, 1, 0, 0.84f, 0.85f, 0};
            break;
        case BodyShape::Granny:
            p = {0.84f, 0.07f, 0.43f, 0.225f, 0.35f, 0.27f, 0.26f, 0.105f, -0.02f, 0.40f, 0.37f,
                 0.125f, 0.98f, 0.95f, 1.0f, 1.1f, 0.6f, 0.5f, 0.88f, 0.9f, 0.035f};
            break;
        case BodyShape::Child:
            p = {0.57f, 0.06f, 0.33f, 0.17f, 0.25f, 0.19f, 0.18f, 0.075f, -0.015f, 0.26f, 0.235f,
                 0.132f, 0.66f, 0.95f, 1.0f, 1.0f, 0, 0.2f, 0.66f, 0.7f, 0};
            break;
        case BodyShape::Guard:
            p = {0.97f, 0.08f, 0.51f, 0.30f, 0.41f, 0.31f, 0.30f, 0.12f, -0.02f, 0.46f, 0.42f,
                 0.14f, 1.14f, 1.05f, 1.05f, 1, 0, 0, 1.18f, 1.25f, 0};
            break;
    }
    // Girth acts on the torso in full but on the limbs by its square root: 1.44 makes the torso
    // 1.44 times as thick and the limbs 1.2 times.
    p.torso *= d.girth;
    // The floor of 0.3 keeps the root real for a zero or negative girth and stops the limbs at
    // about 0.55 of their normal thickness.
    p.limb *= std::sqrt(std::max(0.3f, d.girth));
    return p;
}

// The rest pose of every bone, in the figure's space (no rotations).
struct Skeleton {
    // Position from the figure's origin. Like local, it already includes the height scale, so
    // users must not multiply by s again.
    Vector3 at[BoneCount];
    Vector3 local[BoneCount];
    // Index of the parent bone, or -1 for the hips, which hang from the figure's root.
    int parent[BoneCount];
};

// Turns proportions into joint positions by adding offsets down the chain. For a man at scale 1
// the head joint lands at 0.95 + 0.08 + 0.50 = 1.53 and the hands at 1.43 - 0.30 - 0.30 = 0.83.
Skeleton skeletonFor(const Proportions& p, float s) {
    Skeleton k{};
    auto set = [&](int b, int parent, Vector3 local) {
        k.parent[b] = parent;
        k.local[b] = local * s;
        // Reads the parent's finished position, so a parent must be set before its children. The
        // calls below keep that order, and the loops in build and crowdMesh rely on parents having
        // lower indices too.
        k.at[b] = (parent < 0 ? Vector3::zero() : k.at[parent]) + k.local[b];
    };
    set(Hips, -1, {0, p.hipsY, 0});
    set(Spine, Hips, {0, p.spineY, 0});
    set(Head, Spine, {0, p.headY, p.stoop});
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left, at negative x; the figure faces +z.
        const float x = side == 0 ? -1.0f : 1.0f;
        const int o = side * 3;
        set(LUpperArm + o, Spine, {p.shoulderX * x, p.shoulderY, 0});
        set(LLowerArm + o, LUpperArm + o, {0, -p.upperArm, 0});
        set(LHand + o, LLowerArm + o, {0, -p.lowerArm, 0});
        set(LUpperLeg + o, Hips, {p.hipX * x, p.hipJointY, 0});
        set(LLowerLeg + o, LUpperLeg + o, {0, -p.upperLeg, 0});
        set(LFoot + o, LLowerLeg + o, {0, -p.lowerLeg, 0});
    }
    return k;
}

// ---- mesh builder -----------------------------------------------------------------------

struct Mix {
    // The two bones a vertex follows. With a equal to b the vertex is rigid and t has no effect.
    int a = Hips, b = Hips;
    float t = 0;  // share of b
};

struct Builder {
    float detail = 1;  // below 1: the far mesh, with fewer segments round every part
    bool crowd = false;  // a face in the crowd: no features, no hands, the fewest segments
    // Scales a segment count and keeps a minimum, so a part stays a closed solid: at detail 0.5,
    // 10 becomes 5, while 6 would become 3 and is held at 4.
    int seg(int n, int least = 4) const { return std::max(least, static_cast<int>(std::lround(n * detail))); }
    bool far() const { return detail < 1; }
    // v, uv, col and w run in parallel: one index means the same vertex in the four of them.
    // Append through add, or grow them together as crowdMesh does, or colours and weights slide
    // onto the wrong vertices.
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<BoneWeight> w;
    // Triangle indices, three at a time, one list for each material slot. The lists index the
    // shared vertex arrays, so a ring on a hem can serve two slots.
    std::vector<int> sub[Figures::SlotCount];

    // Appends a vertex and returns its index, which the mesh parts keep to form triangles.
    int add(Vector3 p, Vector2 t, Mix m, Color c = Color::white()) {
        v.push_back(p);
        uv.push_back(t);
        col.push_back(c);
        BoneWeight bw;
        bw.index[0] = m.a;
        bw.index[1] = m.b;
        bw.weight[0] = 1 - m.t;
        bw.weight[1] = m.t;
        // A rigid mix puts the whole weight on the first entry, so a leftover t does not split it
        // between two entries for the same bone.
        if (m.a == m.b) {
            bw.weight[0] = 1;
            bw.weight[1] = 0;
        }
        w.push_back(bw);
        return static_cast<int>(v.size()) - 1;
    }
    // A triangle whose front faces along `out` (the winding rule of the primitive meshes).
    void tri(int slot, int a, int b, int c, Vector3 out) {
        // The cross product gives the side the triangle faces; if that points against out, two
        // corners change places. The direction can therefore be rough, as long as it lies on the
        // outer side, and callers need not care about corner order.
        const Vector3 face = Vector3::cross(v[b] - v[a], v[c] - v[a]);
        if (Vector3::dot(face, out) < 0) std::swap(b, c);
        sub[slot].insert(sub[slot].end(), {a, b, c});
    }
};

// One cross-section of a loft: a rounded ring round `c` in the plane of axes ax and az.
struct Ring {
    Vector3 c;
    // Half-widths along ax and az. For a standing tube these are x and z, but the shoes run
    // forward and use rz for height.
    float rx, rz;
    Mix m;
    float v = 0;          // texture v
    float power = 2;      // superellipse exponent: 2 round, higher boxier
    float front = 0;      // extra bulge towards +az (chest, calves backwards with a minus)
};

// Finds the point at angle phi on the ring, with 0 at +ax and a quarter turn at +az. The exponent
// 2 / power pushes the diagonals outward: at 45 degrees a power of 2 gives 0.707 of the radius and
// the torso's 2.4 gives about 0.749.
Vector3 ringPoint(const Ring& r, Vector3 ax, Vector3 az, float phi) {
    const float c = std::cos(phi), s = std::sin(phi);
    const float e = 2.0f / r.power;
    // The sign is taken off and put back because a negative base with a fractional exponent would
    // give NaN.
    const float x = (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), e) * r.rx;
    float z = (s < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(s), e) * r.rz;
    // The bulge is weighted by the squared sine, so it is full at the front and fades to nothing
    // at the sides, where it meets the unchanged back half without a step.
    if (s > 0) z += r.front * s * s;
    return r.c + ax * x + az * z;
}

// Lofts rings into a tube; slotOf(i) picks the material of the band between ring i and i+1.
// Caps close the ends with a point on the axis. u runs round the ring (0..1 from +ax towards +az).
template <class SlotOf>
void loft(Builder& b, const std::vector<Ring>& all, Vector3 ax, Vector3 az, int seg, SlotOf slotOfAll, bool capStart,
          bool capEnd, float phase = 0) {
    // From here on seg is the reduced count; vertices, bands and caps below must all use the same
    // one.
    seg = b.seg(seg, 4);
    // The far mesh keeps every other ring, and every ring where the material changes (hems).
    std::vector<int> keep;
    const int total = static_cast<int>(all.size());
    for (int i = 0; i < total; ++i) {
        const bool edge = i == 0 || i == total - 1;
        // A ring is a hem when the bands below and above it differ in slot. This also asks for the
        // slot at the last ring, where no band starts, so a slotOf callback has to accept that
        // index; buildLeg keeps one slot per ring for this reason.
        const bool hem = (i > 0 && slotOfAll(i - 1) != slotOfAll(i)) || (i + 1 < total && i > 0 && slotOfAll(i) != slotOfAll(i - 1));
        // Thinning by index alone would drop hem rings and move a colour edge to another height,
        // so hems and both ends are kept whatever their index.
        if (!b.far() || edge || hem || i % (b.crowd ? 4 : 2) == 0) keep.push_back(i);
    }
    std::vector<Ring> rings;
    for (int i : keep) rings.push_back(all[i]);
    // Translates a band of the thinned tube back to the full list, so callers can go on numbering
    // their own rings.
    auto slotOf = [&](int i) { return slotOfAll(keep[i]); };
    const int n = static_cast<int>(rings.size());
    std::vector<int> first(n);
    for (int i = 0; i < n; ++i) {
        first[i] = static_cast<int>(b.v.size());
        // One vertex more than there are segments: the first and last lie at the same place but
        // carry u = 0 and u = 1, so the texture does not run backwards across the last segment.
        // smoothNormals hides this seam again.
        for (int j = 0; j <= seg; ++j) {
            const float u = static_cast<float>(j) / seg;
            b.add(ringPoint(rings[i], ax, az, phase + u * 2 * kPi), {u, rings[i].v}, rings[i].m);
        }
    }
    for (int i = 0; i + 1 < n; ++i) {
        const int slot = slotOf(i);
        for (int j = 0; j < seg; ++j) {
            const int a = first[i] + j, c = first[i + 1] + j;
            // The middle of the quad seen from the tube's axis points outward, which is what tri
            // needs to orient both halves.
            const Vector3 mid = (b.v[a] + b.v[c + 1]) * 0.5f;
            const Vector3 axis = (rings[i].c + rings[i + 1].c) * 0.5f;
            b.tri(slot, a, a + 1, c + 1, mid - axis);
            b.tri(slot, a, c + 1, c, mid - axis);
        }
    }
    // Closes an end with a fan round one extra point. The outward direction comes from the
    // neighbouring ring, hence the n > 1 tests below. The tip stands out by 0.35 of the smaller
    // radius, so a ring of 4 cm gets a dome of 1.4 cm rather than a flat lid.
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
    // At least 6 by 4 whatever the detail, so small parts keep a round outline on reduced meshes.
    lon = b.seg(lon, 6);
    lat = b.seg(lat, 4);
    const int base = static_cast<int>(b.v.size());
    for (int i = 0; i <= lat; ++i) {
        // th runs from the top pole (0) to the bottom (pi); ph starts at the front, +z, and
        // reaches +x after a quarter turn. Radius and slot callbacks get their angles in this
        // convention.
        const float th = kPi * i / lat;
        for (int j = 0; j <= lon; ++j) {
            const float ph = 2 * kPi * j / lon;
            const Vector3 dir{std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph)};
            // The callback returns a half-width for each axis and may vary it with the angles;
            // that is how the head gets its jaw and a shoulder pad its flat underside.
            const Vector3 r = radius(th, ph);
            b.add(c + Vector3{dir.x * r.x, dir.y * r.y, dir.z * r.z}, {static_cast<float>(j) / lon, 1 - static_cast<float>(i) / lat},
                  m, col);
        }
    }
    for (int i = 0; i < lat; ++i)
        for (int j = 0; j < lon; ++j) {
            const int a = base + i * (lon + 1) + j, d = a + lon + 1;
            const Vector3 mid = (b.v[a] + b.v[d + 1]) * 0.5f;
            const int slot = slotAt(kPi * (i + 0.5f) / lat, 2 * kPi * (j + 0.5f) / lon);
            // In the row at a pole two corners of each quad coincide, so one of its two triangles
            // has no area. These tests leave out that one: the upper in the first row, the lower
            // in the last.
            if (i > 0) b.tri(slot, a, a + 1, d + 1, mid - c);
            if (i + 1 < lat) b.tri(slot, a, d + 1, d, mid - c);
        }
}

// An ellipsoid of constant half-widths in a single slot, for ears, nose, eyes and the hair bun.
void blob(Builder& b, int slot, Vector3 c, Vector3 r, Mix m, int lon = 8, int lat = 6, Color col = Color::white()) {
    ellipsoid(
        b, c, lon, lat, [&](float, float) { return r; }, [&](float, float) { return slot; }, m, col);
}

// ---- the body ---------------------------------------------------------------------------

struct Look {
    // The choices that change the mesh rather than its colours. keyOf builds the cache key from
    // this, so a new option that alters geometry belongs here and in the key; otherwise two
    // different bodies would share one mesh.
    Sleeves sleeves;
    Legwear legwear;
    HairStyle hair;
    bool beard, helmet, breastplate, shoulderPads, cape, numbers, kitSocks, blink;
};

struct TorsoShape {
    // Ten rings from crotch to neck, one entry per ring in each list, already scaled. buildTorso
    // skins them, and the breastplate, the numbers and the cape take their positions from them.
    std::vector<float> y, rx, rz, front;
    float crotch, neckBase;
};

TorsoShape torsoShape(const Proportions& p, const Skeleton& k, float s) {
    // Fractions of the way from the crotch to the neck, with the man's radii; shapes scale them.
    static const float t[] = {0.0f, 0.094f, 0.219f, 0.328f, 0.469f, 0.625f, 0.766f, 0.86f, 0.945f, 1.0f};
    // Ring by ring: 0 to 2 are the hips, 3 the waist, 4 to 6 the belly and chest, 7 and 8 the
    // shoulders, 9 the neck. The index tests in the loop and in buildTorso refer to this layout,
    // so an inserted ring shifts them all.
    static const float rx[] = {0.1f, 0.158f, 0.168f, 0.158f, 0.168f, 0.188f, 0.205f, 0.215f, 0.165f, 0.075f};
    static const float rz[] = {0.075f, 0.108f, 0.107f, 0.103f, 0.11f, 0.12f, 0.12f, 0.108f, 0.086f, 0.064f};
    TorsoShape ts;
    const float hj = k.at[LUpperLeg].y, nk = k.at[Head].y;
    // The drop below the hip joint follows the thigh's length: 4.5 cm for the man's 0.45, 2.6 cm
    // for the child's 0.26.
    ts.crotch = hj - 0.045f * s * (p.upperLeg / 0.45f);
    ts.neckBase = nk - 0.03f * s;
    const float span = ts.neckBase - ts.crotch;
    // Shoulder width follows the joints and the arm thickness, not the torso factor, so arms and
    // torso meet at any girth. For a man this is 0.27 - 0.052 = 0.218.
    const float shoulderRx = (p.shoulderX - 0.052f * p.limb) * s;  // the inner edge of the arms
    for (int i = 0; i < 10; ++i) {
        float mx = p.torso, mz = p.torso;
        // Widths are shaped in zones. At the waist the depth changes half as much as the width:
        // the woman's 0.78 narrows the width to 0.78 and the depth to 0.89.
        if (i <= 2) mx *= p.hips;
        else if (i == 3) mx *= p.waist, mz *= (p.waist + 1) * 0.5f;
        else if (i <= 6) mx *= p.chest;
        float frontBulge = 0;
        // Bust acts on rings 5 and 6, belly on 3 and 4, each strongest at one ring and weaker at
        // its neighbour. The granny's belly of 0.5 adds 1.5 cm at ring 4 and about 1 cm at ring 3.
        if (i == 5 || i == 6) frontBulge = 0.035f * p.bust * (i == 5 ? 1.0f : 0.6f);
        if (i == 3 || i == 4) frontBulge += 0.03f * p.belly * (i == 4 ? 1.0f : 0.7f);
        float x = rx[i] * mx * s;
        // The shoulders reach over the tops of the arms, so the sleeves grow out of the torso.
        if (i == 7) x = shoulderRx + 0.04f * p.limb * s;
        // These replace or raise the table's width. For a man ring 8 becomes 0.218 * 0.7 + 0.02 =
        // 0.173, and ring 6 grows from 0.205 to 0.209, so the chest does not fall away beneath the
        // shoulder ring.
        if (i == 8) x = shoulderRx * 0.7f + 0.02f * s;
        if (i == 6) x = std::max(x, shoulderRx * 0.96f);
        ts.y.push_back(ts.crotch + t[i] * span);
        ts.rx.push_back(x);
        // At the neck the division cancels the torso factor already in mz, so the depth there
        // follows the neck alone: 0.064 * 1.25 = 0.08 for the guard.
        ts.rz.push_back(rz[i] * mz * s * (i == 9 ? p.neck / p.torso : 1.0f));
        ts.front.push_back(frontBulge * s);
    }
    return ts;
}

// Weights for a height on the torso: hips below, spine above, with a linear ramp between 5 cm
// under and 7 cm over the spine joint. A man's joint is at 1.03, so the ramp runs from 0.98 to
// 1.10 and a point at 1.04 is shared half and half.
Mix torsoMix(const Skeleton& k, float y, float s) {
    const float sp = k.at[Spine].y;
    const float lo = sp - 0.05f * s, hi = sp + 0.07f * s;
    if (y <= lo) return {Hips, Hips, 0};
    if (y >= hi) return {Spine, Spine, 0};
    return {Hips, Spine, (y - lo) / (hi - lo)};
}

// A point on the torso's surface at height y and angle phi (0 at +x, pi/2 at the front).
Vector3 torsoSurface(const TorsoShape& ts, float y, float phi, float offset) {
    // Finds the pair of rings around y. The bound of i + 2 keeps i + 1 a valid ring when y lies
    // above the neck.
    std::size_t i = 0;
    while (i + 2 < ts.y.size() && ts.y[i + 1] < y) ++i;
    // A height outside the torso takes the radii of the nearest end ring but keeps its own y. The
    // 1e-4 prevents a division by zero when two rings lie at one height.
    const float f = std::clamp((y - ts.y[i]) / std::max(1e-4f, ts.y[i + 1] - ts.y[i]), 0.0f, 1.0f);
    Ring r;
    r.c = {0, y, 0};
    // The offset widens both radii, which lifts plates and numbers clear of the shirt so the
    // surfaces do not flicker through each other.
    r.rx = mathf::lerp(ts.rx[i], ts.rx[i + 1], f) + offset;
    r.rz = mathf::lerp(ts.rz[i], ts.rz[i + 1], f) + offset;
    r.front = mathf::lerp(ts.front[i], ts.front[i + 1], f);
    // Has to equal the power buildTorso gives its rings; with another value patches would sink
    // into the chest at the diagonals or float above it.
    r.power = 2.4f;
    return ringPoint(r, {1, 0, 0}, {0, 0, 1}, phi);
}

// The torso's shoulders follow the upper arms a little, and its hips the thighs, so raising
// an arm lifts the shoulder and a kick pulls the trousers along instead of tearing them.
void bendWithLimbs(Builder& b, const Skeleton& k, std::size_t from, float s) {
    // Rewrites the weights of vertices added since from, so the caller must note the vertex count
    // before its loft. A vertex takes the limbs of the side its x lies on.
    for (std::size_t i = from; i < b.v.size(); ++i) {
        const Vector3 p = b.v[i];
        const int side = p.x < 0 ? 0 : 1;
        const Vector3 sh = k.at[LUpperArm + side * 3], hip = k.at[LUpperLeg + side * 3];
        BoneWeight& w = b.w[i];
        // The shoulder zone starts 14 cm below the joint and at 45 percent of its distance from
        // the middle. It lies above torsoMix's ramp for the five shapes, so its vertices were
        // wholly on the spine before and the new weights start without a jump.
        if (p.y > sh.y - 0.14f * s && std::fabs(p.x) > std::fabs(sh.x) * 0.45f) {
            // Two ramps multiplied, outward and upward, with at most 0.7 for the arm. For a man at
            // shoulder height and x = 0.27 the outward ramp is (0.27 - 0.1215) / 0.162 = 0.917, so
            // the arm's share is 0.64.
            const float share = 0.7f * std::clamp((std::fabs(p.x) - std::fabs(sh.x) * 0.45f) / (std::fabs(sh.x) * 0.6f), 0.0f, 1.0f) *
                                std::clamp(1 - (sh.y - p.y) / (0.14f * s), 0.0f, 1.0f);
            w.index[0] = Spine;
            w.weight[0] = 1 - share;
            w.index[1] = LUpperArm + side * 3;
            w.weight[1] = share;
        } else if (p.y < hip.y + 0.06f * s && std::fabs(p.x) > 0.03f * s) {
            // The thigh's share rises to 0.45 from 6 cm above to 6 cm below the hip joint and
            // falls towards the middle, so the crotch stays with the hips. Level with the joint
            // and straight above the leg it is 0.5 * 0.45 = 0.225.
            const float share = 0.45f * std::clamp((hip.y + 0.06f * s - p.y) / (0.12f * s), 0.0f, 1.0f) *
                                std::clamp(std::fabs(p.x) / std::max(0.01f, std::fabs(hip.x)), 0.0f, 1.0f);
            w.index[0] = Hips;
            w.weight[0] = 1 - share;
            w.index[1] = LUpperLeg + side * 3;
            w.weight[1] = share;
        }
    }
}

// Adds the torso tube, the neck and whatever skirt, breastplate or cape the look asks for. The
// pieces are separate tubes that overlap or sit slightly outside one another, without shared
// vertices.
void buildTorso(Builder& b, const Proportions& p, const Skeleton& k, const TorsoShape& ts, const Look& look, float s) {
    std::vector<Ring> rings;
    const float waistY = k.at[Spine].y - 0.02f * s;
    for (std::size_t i = 0; i < ts.y.size(); ++i) {
        Ring r;
        r.c = {0, ts.y[i], 0};
        r.rx = ts.rx[i];
        r.rz = ts.rz[i];
        r.front = ts.front[i];
        r.power = 2.4f;
        r.m = torsoMix(k, ts.y[i], s);
        // Texture v of a shirt: 0 at the waist, 1 at the collar.
        r.v = std::clamp((ts.y[i] - waistY) / (ts.neckBase - waistY), 0.0f, 1.0f);
        rings.push_back(r);
        // A belt line: the shirt's hem just above the waist ring.
        if (i == 2) {
            Ring hem = r;
            hem.c.y = waistY;
            hem.rx = mathf::lerp(ts.rx[2], ts.rx[3], (waistY - ts.y[2]) / (ts.y[3] - ts.y[2])) + 0.004f * s;
            hem.rz = mathf::lerp(ts.rz[2], ts.rz[3], (waistY - ts.y[2]) / (ts.y[3] - ts.y[2])) + 0.004f * s;
            hem.front = mathf::lerp(ts.front[2], ts.front[3], (waistY - ts.y[2]) / (ts.y[3] - ts.y[2]));
            hem.m = torsoMix(k, waistY, s);
            hem.v = 0;
            rings.push_back(hem);
        }
    }
    // Rings 0..2 and the hem (3) are the trousers' waist; the rest is the shirt. A skirt hides the waist too.
    const std::size_t firstVertex = b.v.size();
    // The start angle of minus a quarter turn puts the texture seam at the middle of the back and
    // u = 0.5 at the middle of the chest. The bottom is capped at the crotch; the top stays open
    // because the neck starts inside it.
    loft(
        b, rings, {1, 0, 0}, {0, 0, 1}, 16, [&](int i) { return i < 3 ? Figures::Bottom : Figures::Top; }, true, false,
        -kPi / 2);
    // Runs before the neck and clothing are added, so those keep their own weights.
    bendWithLimbs(b, k, firstVertex, s);
    // Neck.
    std::vector<Ring> neck;
    const float nr = 0.058f * p.neck * s;
    const float hy = k.at[Head].y;
    // Each entry is a height, a radius factor and the head's share of the weight. The tube starts
    // 3 cm inside the torso and ends inside the skull, so turning the head opens no gap and
    // neither end needs a cap.
    for (auto [y, r, t] : {std::tuple{ts.neckBase - 0.03f * s, 1.15f, 0.0f}, std::tuple{hy - 0.005f * s, 1.0f, 0.4f},
                           std::tuple{hy + 0.05f * s, 0.95f, 1.0f}, std::tuple{hy + 0.085f * s, 0.9f, 1.0f}}) {
        Ring ring;
        // Rings that follow the head are moved forward by the stoop as well; the lowest one stays
        // centred in the collar.
        ring.c = {0, y, k.at[Head].z * (t > 0 ? 1.0f : 0.0f)};
        ring.rx = nr * r;
        ring.rz = nr * r * 1.05f;
        ring.m = {Spine, Head, t};
        neck.push_back(ring);
    }
    loft(
        b, neck, {1, 0, 0}, {0, 0, 1}, 10, [](int) { return Figures::Skin; }, false, false);
    if (look.legwear == Legwear::Skirt) {
        std::vector<Ring> skirt;
        const float knee = k.at[LLowerLeg].y;
        // How far down the skirt the ring lies, and how much it flares. The hem ends 6 cm above
        // the knee at one and a half times the hip width.
        for (auto [f, grow] : {std::pair{0.0f, 1.02f}, std::pair{0.3f, 1.18f}, std::pair{0.7f, 1.38f}, std::pair{1.0f, 1.5f}}) {
            Ring r;
            r.c = {0, mathf::lerp(waistY, knee + 0.06f * s, f), 0};
            const float base = mathf::lerp(ts.rx[2], ts.rx[1], f);
            r.rx = base * grow;
            r.rz = mathf::lerp(ts.rz[2], ts.rz[1], f) * grow * 1.1f;
            r.power = 2.2f;
            // The skirt hangs rigidly from the hips. Weighted to the thighs it would split down
            // the middle when the legs move apart.
            r.m = {Hips, Hips, 0};
            r.v = f;
            skirt.push_back(r);
        }
        loft(
            b, skirt, {1, 0, 0}, {0, 0, 1}, 18, [](int) { return Figures::Bottom; }, false, false);
        // The inside of the skirt, so it never shows its back faces.
        std::vector<Ring> inner = skirt;
        for (auto& r : inner) r.rx -= 0.006f * s, r.rz -= 0.006f * s;
        // tri has turned the inner tube's faces outward like those of the outer one. Swapping two
        // indices in each triangle added after this count turns them inward; the count protects
        // the trousers and the outer skirt, which sit in the same list.
        const std::size_t before = b.sub[Figures::Bottom].size();
        loft(
            b, inner, {1, 0, 0}, {0, 0, 1}, 18, [](int) { return Figures::Bottom; }, false, false);
        for (std::size_t i = before; i + 2 < b.sub[Figures::Bottom].size(); i += 3)
            std::swap(b.sub[Figures::Bottom][i + 1], b.sub[Figures::Bottom][i + 2]);
    }
    if (look.breastplate) {
        std::vector<Ring> plate;
        for (float f : {0.0f, 0.2f, 0.45f, 0.7f, 0.88f, 1.0f}) {
            const float y = mathf::lerp(waistY - 0.03f * s, ts.y[7] + 0.01f * s, f);
            Ring r;
            r.c = {0, y, 0};
            // Samples the torso 1.8 cm outside its surface at the side, front and back, then fits
            // a symmetric ring through these points. With the front at 0.15 and the back at -0.12
            // the ring gets a depth radius of 0.135 and a centre at z = 0.015.
            const Vector3 side = torsoSurface(ts, y, 0, 0.018f * s), fr = torsoSurface(ts, y, kPi / 2, 0.018f * s),
                          back = torsoSurface(ts, y, -kPi / 2, 0.018f * s);
            r.rx = side.x;
            r.rz = (fr.z - back.z) * 0.5f;
            r.c.z = (fr.z + back.z) * 0.5f;
            // The shifted centre already carries the bulge of bust and belly; adding it here again
            // would push the plate's front too far out.
            r.front = 0;
            r.power = 2.4f;
            r.m = torsoMix(k, y, s);
            r.v = f;
            plate.push_back(r);
        }
        plate.front().rx += 0.012f * s;  // a flared rim at the bottom
        plate.front().rz += 0.012f * s;
        loft(
            b, plate, {1, 0, 0}, {0, 0, 1}, 16, [](int) { return Figures::Armour; }, false, false, -kPi / 2);
    }
    if (look.cape) {
        // Two sheets back to back from the shoulders to the knees, curving round the back.
        const float top = ts.y[7] + 0.01f * s, bottom = k.at[LLowerLeg].y + 0.02f * s;
        for (int sheet = 0; sheet < 2; ++sheet) {
            const int rows = 6, cols = 8;
            const int base = static_cast<int>(b.v.size());
            for (int i = 0; i <= rows; ++i) {
                // From 0 at the shoulders to 1 at the hem; width, distance from the back and
                // weights are all driven by it.
                const float f = static_cast<float>(i) / rows;
                const float y = mathf::lerp(top, bottom, f);
                const float half = mathf::lerp(ts.rx[7] * 0.95f, ts.rx[7] * 1.45f, f);
                // The hem hangs 9 cm further back than the top. The second sheet lies 5 mm behind
                // the first, far enough for smoothNormals to treat the two as different surfaces
                // and keep their opposite normals apart.
                const float backZ = -(ts.rz[6] + 0.02f * s) - f * 0.09f * s - sheet * 0.005f * s;
                // The top quarter is fixed to the spine; below it the hips take over up to 0.55.
                // With six rows the hips' shares are 0, 0, 0.08, 0.25, 0.42, 0.55 and 0.55.
                const Mix m = f < 0.25f ? Mix{Spine, Spine, 0} : Mix{Spine, Hips, std::min(0.55f, (f - 0.25f))};
                for (int j = 0; j <= cols; ++j) {
                    const float g = static_cast<float>(j) / cols * 2 - 1;
                    // g runs from -1 to 1 across the cape. The middle lies 4 cm further back than
                    // the edges at the top and 2 cm at the hem, which gives the sheet its curve.
                    b.add({g * half, y, backZ + (1 - g * g) * -0.04f * s * (1 - f * 0.5f)}, {0.5f + g * 0.5f, 1 - f}, m);
                }
            }
            for (int i = 0; i < rows; ++i)
                for (int j = 0; j < cols; ++j) {
                    const int a = base + i * (cols + 1) + j, d = a + cols + 1;
                    // The sheet nearer the body faces forward and the outer one backward, so the
                    // cape shows a front face from both sides.
                    const Vector3 out{0, 0, sheet == 0 ? 1.0f : -1.0f};
                    b.tri(Figures::Cape, a, a + 1, d + 1, out);
                    b.tri(Figures::Cape, a, d + 1, d, out);
                }
        }
    }
}

// Builds one arm hanging straight down: a tube from shoulder to wrist with a sleeve hem, then the
// hand, the thumb and a shoulder pad where wanted. Mirroring comes from the sign x and from bone
// indices offset by side * 3.
void buildArm(Builder& b, const Proportions& p, const Skeleton& k, const Look& look, int side, float s) {
    const int o = side * 3;
    const int up = LUpperArm + o, lo = LLowerArm + o, hand = LHand + o;
    const float x = side == 0 ? -1.0f : 1.0f;
    const Vector3 sh = k.at[up];
    const float L1 = p.upperArm * s, L2 = p.lowerArm * s, ls = p.limb * s * 1.15f;
    // Distance below the shoulder point (negative above it: the round of the shoulder),
    // radius for a limb factor of 1, weights.
    struct A {
        float d, rad;
        Mix m;
    };
    // Distances grow down the list, which the hem search relies on. Near the elbow the weights
    // pass from upper to lower arm in steps of 0.2, 0.5 and 0.8, so it bends over several rings
    // instead of folding at one.
    const std::vector<A> a = {{-0.032f * ls, 0.022f, {up, up, 0}},
                              {-0.024f * ls, 0.045f, {up, up, 0}},
                              {-0.008f * ls, 0.058f, {up, up, 0}},
                              {0.01f * s, 0.062f, {up, up, 0}},
                              {0.30f * L1, 0.056f, {up, up, 0}},
                              {0.62f * L1, 0.05f, {up, up, 0}},
                              {0.90f * L1, 0.044f, {up, lo, 0.2f}},
                              {1.0f * L1, 0.042f, {up, lo, 0.5f}},
                              {L1 + 0.1f * L2, 0.044f, {up, lo, 0.8f}},
                              {L1 + 0.38f * L2, 0.046f, {lo, lo, 0}},
                              {L1 + 0.75f * L2, 0.038f, {lo, lo, 0}},
                              {L1 + 0.96f * L2, 0.031f, {lo, hand, 0.3f}},
                              {L1 + 1.04f * L2, 0.029f, {lo, hand, 0.7f}}};
    // The sleeve ends at a hem: shirts halfway down the upper arm, long sleeves at the wrist.
    float sleeveEnd = -1;
    // A bare arm leaves sleeveEnd at -1, which switches the hem off. A man's upper arm of 0.30
    // puts a short sleeve's edge at 0.165, between the entries at 0.30 and 0.62 of its length.
    if (look.sleeves == Sleeves::Short) sleeveEnd = 0.55f * L1;
    if (look.sleeves == Sleeves::Long) sleeveEnd = L1 + 0.93f * L2;
    std::vector<Ring> rings;
    int hemRing = -1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Fires once, at the first entry below the sleeve's edge. The first entry's distance is
        // negative, so i is at least 1 here and a[i - 1] exists.
        if (sleeveEnd > 0 && hemRing < 0 && a[i].d > sleeveEnd) {
            // Hem: a slightly wider ring, then the arm's own radius just below it.
            const A& prev = a[i - 1];
            const float f = (sleeveEnd - prev.d) / (a[i].d - prev.d);
            const float rad = mathf::lerp(prev.rad, a[i].rad, f) * ls;
            Ring hem;
            hem.c = sh + Vector3{0, -sleeveEnd, 0};
            hem.rx = hem.rz = rad + 0.006f * s;
            // Takes the weights of whichever neighbour is nearer, because the two may name
            // different bones and cannot simply be blended.
            hem.m = f < 0.5f ? prev.m : a[i].m;
            hem.v = 0.62f;
            rings.push_back(hem);
            hemRing = static_cast<int>(rings.size()) - 1;
            // The second ring lies 4 mm below the hem and is narrower, so the band between them is
            // the cuff's edge. It still belongs to the sleeve; the skin starts at this ring.
            Ring in = hem;
            in.c.y -= 0.004f * s;
            in.rx = in.rz = rad * 0.96f;
            rings.push_back(in);
        }
        Ring ring;
        ring.c = sh + Vector3{0, -a[i].d, 0};
        ring.rx = a[i].rad * ls;
        ring.rz = a[i].rad * ls * 1.04f;
        ring.m = a[i].m;
        // The sleeve samples the upper part of the shirt texture: v is 0.92 at the shoulder and
        // falls to 0.62 at the hem, where it stays for the rest of the arm.
        ring.v = 0.62f + 0.3f * std::clamp(1 - a[i].d / std::max(0.01f, sleeveEnd), 0.0f, 1.0f);
        rings.push_back(ring);
    }
    const int hemBand = hemRing;  // bands before hemRing+1 are sleeve
    loft(
        b, rings, {x, 0, 0}, {0, 0, 1}, 10,
        [&](int i) {
            // For short sleeves the hem is ring 5, so bands 0 to 5 take the shirt and band 6
            // onwards the skin.
            if (look.sleeves == Sleeves::None) return Figures::Skin;
            if (look.sleeves == Sleeves::Long && hemBand < 0) return Figures::Top;
            return i <= hemBand ? Figures::Top : Figures::Skin;
        },
        true, b.crowd);  // a crowd's arms end in a rounded cap instead of hands
    // The hand: a mitten with a thumb, palm facing the body, in the hands' slot (gloves or skin).
    const Vector3 wr = k.at[hand];
    // Hands vary less than arms do: a limb factor of 0.66 gives a factor of 0.6 + 0.264 = 0.864
    // here.
    const float hs = s * (0.6f + 0.4f * p.limb) * 1.22f;
    struct H {
        // Distance below the wrist, half the palm's thickness, half its width and a shift forward,
        // before hand scaling. The thickness lies along x, so the palm faces the thigh.
        float d, t, w, z;
    };
    const H hv[] = {{-0.01f, 0.02f, 0.026f, 0}, {0.02f, 0.022f, 0.034f, 0.002f}, {0.05f, 0.023f, 0.041f, 0.003f},
                    {0.08f, 0.02f, 0.042f, 0.002f}, {0.105f, 0.017f, 0.039f, -0.002f}, {0.125f, 0.014f, 0.033f, -0.006f},
                    {0.14f, 0.01f, 0.022f, -0.01f}};
    std::vector<Ring> hr;
    for (const H& h : hv) {
        Ring ring;
        ring.c = wr + Vector3{0, -h.d * hs, h.z * hs};
        ring.rx = h.t * hs;
        ring.rz = h.w * hs;
        ring.power = 2.3f;
        // The ring that starts above the wrist is shared with the forearm, so the glove's edge
        // follows when the wrist bends; the rest is rigid with the hand.
        ring.m = h.d < 0.01f ? Mix{lo, hand, 0.6f} : Mix{hand, hand, 0};
        hr.push_back(ring);
    }
    if (!b.crowd)
        loft(
            b, hr, {x, 0, 0}, {0, 0, 1}, 10, [](int) { return Figures::Hands; }, false, true);
    if (!b.far()) {  // no thumbs from afar
        std::vector<Ring> thumb;
        for (auto [d, z, xi, rad] : {std::tuple{0.02f, 0.018f, -0.008f, 0.012f}, std::tuple{0.05f, 0.034f, -0.012f, 0.011f},
                                     std::tuple{0.075f, 0.044f, -0.012f, 0.009f}}) {
            Ring ring;
            // On the front edge of the palm, a little towards the body.
            ring.c = wr + Vector3{x * xi * hs, -d * hs, z * hs};
            ring.rx = ring.rz = rad * hs;
            ring.m = {hand, hand, 0};
            thumb.push_back(ring);
        }
        loft(
            b, thumb, {x, 0, 0}, {0, 0, 1}, 6, [](int) { return Figures::Hands; }, false, true);
    }
    if (look.shoulderPads) {
        // The pad is rigid with the upper arm and swings with it. Below about 99 degrees from its
        // top the height shrinks to 0.55, which flattens the underside over the sleeve.
        const Vector3 c = sh + Vector3{x * 0.012f * s, 0.018f * s, 0};
        const float pr = 0.085f * p.limb * s;
        ellipsoid(
            b, c, 12, 8,
            [&](float th, float) {
                const float k2 = th < kPi * 0.55f ? 1.0f : 0.55f;
                return Vector3{pr, pr * 0.7f * k2, pr * 1.05f};
            },
            [](float, float) { return Figures::Armour; }, {up, up, 0});
    }
}

// Builds one leg as a tube from hip to ankle, with extra rings where cloth or socks end, and then
// the shoe. slots grows along with rings, one entry for the band below each ring.
void buildLeg(Builder& b, const Proportions& p, const Skeleton& k, const Look& look, int side, float s) {
    const int o = side * 3;
    const int up = LUpperLeg + o, lo = LLowerLeg + o, foot = LFoot + o;
    const float x = side == 0 ? -1.0f : 1.0f;
    const Vector3 hip = k.at[up];
    const float L1 = p.upperLeg * s, L2 = p.lowerLeg * s, r = p.limb;
    struct A {
        // back shifts the ring's centre backwards, which shapes the calf without making the shin
        // thicker.
        float d, rad, back;
        Mix m;
    };
    // The first two rings are shared half and half between hips and thigh and reach up into the
    // torso, so the joint stays covered when the leg swings.
    const std::vector<A> a = {{-0.06f * s, 0.05f, 0, {Hips, up, 0.5f}},      {-0.02f * s, 0.088f, 0, {Hips, up, 0.5f}},
                              {0.06f * L1 / 0.45f, 0.09f, 0, {up, up, 0}},    {0.4f * L1, 0.08f, 0, {up, up, 0}},
                              {0.72f * L1, 0.066f, 0, {up, up, 0}},           {0.9f * L1, 0.057f, 0, {up, lo, 0.25f}},
                              {L1, 0.055f, 0, {up, lo, 0.5f}},                {L1 + 0.1f * L2, 0.055f, 0.004f, {up, lo, 0.8f}},
                              {L1 + 0.3f * L2, 0.061f, 0.012f, {lo, lo, 0}},  {L1 + 0.55f * L2, 0.053f, 0.006f, {lo, lo, 0}},
                              {L1 + 0.8f * L2, 0.042f, 0, {lo, lo, 0}},       {L1 + 0.93f * L2, 0.037f, 0, {lo, foot, 0.3f}},
                              {L1 + 1.02f * L2, 0.036f, 0, {lo, foot, 0.7f}}};
    // Where the trousers or shorts end, and where socks start.
    float clothEnd = L1 + 0.97f * L2;
    // Shorts end at 0.62 of the thigh. With a skirt the value is -1, above the first ring, so the
    // legs are skin all the way unless socks are worn.
    if (look.legwear == Legwear::Shorts) clothEnd = 0.62f * L1;
    if (look.legwear == Legwear::Skirt) clothEnd = -1;
    // Socks start a little below the knee and share the trousers' slot, hence their colour. The
    // huge value means no socks and is filtered out before a hem is made.
    const float sockStart = look.kitSocks ? L1 + 0.22f * L2 : 1e9f;
    std::vector<Ring> rings;
    std::vector<int> slots;
    auto slotAt = [&](float d) {
        if (d <= clothEnd) return Figures::Bottom;
        if (d >= sockStart) return Figures::Bottom;
        return Figures::Skin;
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The two edges fall into different gaps of the table: socks between 0.1 and 0.3 of the
        // shin, cloth at 0.97 of the shin or on the thigh. Rings therefore stay in order down the
        // leg; moving an edge into the other's gap would need a sort.
        for (float edge : {clothEnd, sockStart}) {
            // The gap excludes its upper end and includes its lower one, so an edge that falls
            // exactly on an entry gets one hem, not two.
            if (i == 0 || edge <= 0 || edge > 1e8f || !(a[i - 1].d < edge && a[i].d >= edge)) continue;
            const float f = (edge - a[i - 1].d) / (a[i].d - a[i - 1].d);
            const float rad = mathf::lerp(a[i - 1].rad, a[i].rad, f) * r * s;
            Ring hem;
            hem.c = hip + Vector3{0, -edge, -mathf::lerp(a[i - 1].back, a[i].back, f) * s};
            // Cloth stands 7 mm off the leg and a sock 3 mm.
            hem.rx = hem.rz = rad + (edge == clothEnd ? 0.007f : 0.003f) * s;
            hem.m = f < 0.5f ? a[i - 1].m : a[i].m;
            rings.push_back(hem);
            slots.push_back(edge == clothEnd ? Figures::Bottom : Figures::Bottom);
            Ring in = hem;
            in.c.y -= 0.004f * s;
            in.rx = in.rz = rad;
            rings.push_back(in);
            // Below a cloth edge the leg is bare again; below a sock's edge the sock goes on.
            slots.push_back(edge == clothEnd ? Figures::Skin : Figures::Bottom);
        }
        Ring ring;
        ring.c = hip + Vector3{0, -a[i].d, -a[i].back * s};
        ring.rx = a[i].rad * r * s;
        ring.rz = a[i].rad * r * s * 1.02f;
        ring.m = a[i].m;
        ring.v = 1 - a[i].d / (L1 + L2);
        rings.push_back(ring);
        // Looks 1 mm further down, so a ring lying on an edge takes the material of the band below
        // it.
        slots.push_back(slotAt(a[i].d + 0.001f));
    }
    loft(
        b, rings, {x, 0, 0}, {0, 0, 1}, 10, [&](int i) { return static_cast<Figures::Slot>(slots[i]); }, true, b.crowd);
    if (b.crowd) return;  // no shoes in the stands
    // The shoe: a loft from heel to toe with a flat sole.
    const Vector3 an = k.at[foot];
    // Feet follow leg length and thickness only in part: the child's factors are 0.852 and 0.932,
    // so the shoe is 0.79 of a man's while the thigh is 0.58.
    const float fs = s * (0.65f + 0.35f * p.upperLeg / 0.45f) * (0.8f + 0.2f * p.limb);
    struct F {
        float z, cy, w, h;
    };
    const F fv[] = {{-0.07f, 0.045f, 0.03f, 0.03f},  {-0.058f, 0.05f, 0.045f, 0.048f}, {-0.03f, 0.055f, 0.05f, 0.055f},
                    {0.02f, 0.048f, 0.053f, 0.047f}, {0.07f, 0.037f, 0.053f, 0.036f},  {0.12f, 0.03f, 0.049f, 0.03f},
                    {0.155f, 0.026f, 0.04f, 0.025f}, {0.172f, 0.024f, 0.022f, 0.017f}};
    std::vector<Ring> shoe;
    for (const F& f : fv) {
        Ring ring;
        // The height is measured from the ground, not from the ankle, so the sole stands at zero
        // for each body shape. This holds only while the figure's origin is at ground level.
        ring.c = {an.x, f.cy * fs, an.z + f.z * fs};
        ring.rx = f.w * fs;
        ring.rz = f.h * fs;  // along y here
        ring.power = 2.6f;
        ring.m = {foot, foot, 0};
        shoe.push_back(ring);
    }
    const std::size_t start = b.v.size();
    // The tube runs from heel to toe, so the rings stand upright in the plane of x and y and both
    // ends need caps.
    loft(
        b, shoe, {x, 0, 0}, {0, 1, 0}, 10, [](int) { return Figures::Shoes; }, true, true);
    // Flattens the sole by lifting whatever is lower than 3 mm to that height. The ring with
    // centre 0.055 and half-height 0.055 would otherwise touch the ground at a single line.
    for (std::size_t i = start; i < b.v.size(); ++i) b.v[i].y = std::max(b.v[i].y, 0.003f * s);
}

// Builds the skull first; face, hair and helmet are then placed on its surface through surf, so
// they follow a change of the skull's shape by themselves.
void buildHead(Builder& b, const Proportions& p, const Skeleton& k, const Look& look, const FigureDef& def, float s) {
    const float R = p.headR * s;
    // Centre of the skull above the head joint: 14 cm for a man, less for smaller heads, so the
    // chin stays near the neck. build repeats this sum for the blink centre and buildCrowdBody for
    // its head; change the three together.
    const Vector3 hc = k.at[Head] + Vector3{0, 0.14f * s * (p.headR / 0.135f), 0.012f * s};
    const float rx = R * 0.86f, ry = R, rz = R * 0.93f;
    // Head: narrower at the jaw, fuller at the back; th from the top, ph 0 at the front (+z).
    auto headR = [&](float th, float ph) {
        // jaw is 0 down to 99 degrees from the top and grows to 1 at the chin, where the width is
        // cut by 28 percent. The depth is cut by 12 percent at the back and by 3.6 at the front,
        // which leaves a chin.
        const float jaw = th > kPi * 0.55f ? (th - kPi * 0.55f) / (kPi * 0.45f) : 0;
        const float front = std::cos(ph);
        float x = rx * (1 - 0.28f * jaw * jaw), y = ry, z = rz * (1 - 0.12f * jaw * (front < 0 ? 1.0f : 0.3f));
        if (front < 0) z *= 1.0f + 0.06f * (-front) * (th < kPi * 0.6f ? 1.0f : 0.4f);
        if (front > 0) z *= 1.0f - 0.04f * front * (th < kPi * 0.35f ? 1.0f : 0.0f);
        return Vector3{x, y, z};
    };
    ellipsoid(
        b, hc, b.crowd ? 6 : 16, b.crowd ? 4 : 12, headR, [](float, float) { return Figures::Skin; }, {Head, Head, 0});
    // A point of the head's surface (th from the top, ph from the front), pushed out by `out`.
    auto surf = [&](float th, float ph, float out) {
        const Vector3 r = headR(th, ph);
        // The same direction formula as in ellipsoid; if they differed, features would no longer
        // sit on the skull. A negative out sinks the point below the skin, which hides the inner
        // half of ears, nose and eyes.
        const Vector3 dir{std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph)};
        return hc + Vector3{dir.x * (r.x + out), dir.y * (r.y + out), dir.z * (r.z + out)};
    };
    // Ears and nose (too small to see on the far mesh).
    for (int sdx = -1; sdx <= 1 && !b.far(); sdx += 2) {
        const Vector3 e = surf(kPi * 0.52f, sdx * kPi * 0.5f, -0.004f * s);
        blob(b, Figures::Skin, e + Vector3{0, 0, -0.01f * s}, Vector3{0.013f, 0.03f, 0.021f} * s * (R / (0.135f * s)), {Head, Head, 0});
    }
    if (!b.far())
        blob(b, Figures::Skin, surf(kPi * 0.57f, 0, -0.006f * s), Vector3{0.017f, 0.024f, 0.022f} * s * (R / (0.135f * s)),
             {Head, Head, 0}, 6, 5);
    // Eyes: whites, dark irises and a catch-light, weighted to the blink bone.
    const float es = R / (0.135f * s) * s;
    // Blink lies one past the bind poses that skinnedMesh sets, so eyes are bound to it only when
    // the figure blinks; build then gives the renderer the matching blinkBone and blinkCenter.
    const Mix eyeMix = look.blink ? Mix{Blink, Blink, 0} : Mix{Head, Head, 0};
    const Color white{0.97f, 0.97f, 0.95f, 1}, iris{0.16f, 0.11f, 0.08f, 1}, light{1, 1, 1, 1}, mouth{0.45f, 0.14f, 0.13f, 1};
    // Just below the skull's middle and about 22 degrees to either side of the nose.
    const float eyeTh = kPi * 0.52f, eyePh = 0.39f;
    for (int sdx = -1; sdx <= 1 && !b.crowd; sdx += 2) {
        const Vector3 c = surf(eyeTh, sdx * eyePh, -0.009f * es);
        blob(b, Figures::Face, c, Vector3{0.026f, 0.021f, 0.014f} * es, eyeMix, 10, 6, white);
        const Vector3 fwd = (c - hc).normalized();
        // The white reaches 14 mm from its centre and the iris, moved out by 12.5 mm and 3.5 mm
        // deep, reaches 16 mm. It stands 2 mm proud and is not swallowed by the white.
        const Vector3 ic = c + fwd * (0.0125f * es) + Vector3{0, -0.0015f, 0} * es;
        blob(b, Figures::Face, ic, Vector3{0.0135f, 0.0145f, 0.0035f} * es, eyeMix, 10, 3, iris);
        if (!b.far())
            blob(b, Figures::Face, ic + fwd * (0.003f * es) + Vector3{0.004f * sdx, 0.005f, 0} * es,
                 Vector3{0.0036f, 0.0036f, 0.0012f} * es, eyeMix, 6, 2, light);
        // Brow: a thin arc above the eye, in the hair's colour.
        if (b.far()) continue;
        std::vector<Ring> brow;
        for (int i = 0; i < 4; ++i) {
            const float f = i / 3.0f;
            Ring r;
            // A smaller th is higher on the head, so the sine lifts the middle of the brow by 0.05
            // and leaves its ends lower.
            r.c = surf(eyeTh - 0.25f - 0.05f * std::sin(f * kPi), sdx * (eyePh - 0.19f + 0.38f * f), 0.002f * es);
            r.rx = r.rz = 0.0058f * es * (i == 0 || i == 3 ? 0.7f : 1.0f);
            r.m = {Head, Head, 0};
            brow.push_back(r);
        }
        // The brow runs sideways, so its ring axes are up and out of the head instead of x and z.
        loft(
            b, brow, {0, 1, 0}, (brow[0].c - hc).normalized(), 6, [](int) { return Figures::Hair; }, true, true);
    }
    // Mouth: a small smile.
    std::vector<Ring> smile;
    for (int i = 0; i < 5; ++i) {
        const float f = i / 4.0f * 2 - 1;
        Ring r;
        // The corners, at f = -1 and 1, get a smaller th and so lie higher than the middle; this
        // bends the line into a smile.
        r.c = surf(kPi * 0.675f - 0.04f * f * f, f * 0.3f, -0.001f * es);
        r.rx = r.rz = 0.0052f * es * (1 - 0.4f * f * f);
        r.m = {Head, Head, 0};
        smile.push_back(r);
    }
    if (!b.crowd) {
        // loft creates white vertices, so the mouth's are coloured afterwards, from this count on.
        // The face material is shared by the figures and the colour has to be in the mesh.
        const std::size_t from = b.v.size();
        loft(
            b, smile, {0, 1, 0}, {0, 0, 1}, 6, [](int) { return Figures::Face; }, true, true);
        for (std::size_t i = from; i < b.v.size(); ++i) b.col[i] = mouth;
    }
    // Hair: a cap over the skull whose edge follows a hairline, plus the style's extras.
    auto cap = [&](float thick, float frontTh, float sideTh, float backTh, int slot, auto bump) {
        // Lays a grid over the skull from the crown to the hairline. The hairline is given as
        // three angles from the crown, for front, sides and back; thick is its height above the
        // skin and bump adds the style's relief.
        const int lon = b.seg(22, 8), rows = b.crowd ? 2 : b.seg(8, 4);
        const int base = static_cast<int>(b.v.size());
        for (int i = 0; i <= rows; ++i) {
            const float t = static_cast<float>(i) / rows;
            for (int j = 0; j <= lon; ++j) {
                const float ph = 2 * kPi * j / lon;
                const float c = std::cos(ph);
                // The squared cosine blends from the side's angle to the front's or the back's.
                // Halfway round to the front, Short gives (0.78 + 1.42) / 2 = 1.10.
                const float edge = c >= 0 ? mathf::lerp(sideTh, frontTh, c * c) : mathf::lerp(sideTh, backTh, c * c);
                // The first row keeps 0.02 from the pole; at 0 its points would coincide and its
                // triangles would have no direction to orient by.
                const float th = std::max(0.02f, t * edge);
                // The hair thins to a quarter of its thickness at the rim and the relief fades to
                // zero there, so the edge lies close to the head. Halfway down, 0.91 of the
                // thickness and 0.75 of the bump remain.
                const float out = thick * (1 - 0.75f * t * t * t) + bump(th, ph) * (1 - t * t);
                b.add(surf(th, ph, out), {static_cast<float>(j) / lon, 1 - t}, {Head, Head, 0});
            }
        }
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < lon; ++j) {
                const int a = base + i * (lon + 1) + j, d = a + lon + 1;
                const Vector3 mid = (b.v[a] + b.v[d + 1]) * 0.5f;
                b.tri(slot, a, a + 1, d + 1, mid - hc);
                b.tri(slot, a, d + 1, d, mid - hc);
            }
        // The underside of the rim, so the edge has thickness (not worth it in a crowd).
        if (b.crowd) return;
        // First vertex of the last row. The strip below joins this row to a second one 2 mm under
        // the skin.
        const int rim = base + rows * (lon + 1);
        const int baseIn = static_cast<int>(b.v.size());
        for (int j = 0; j <= lon; ++j) {
            const float ph = 2 * kPi * j / lon;
            const float c = std::cos(ph);
            const float edge = c >= 0 ? mathf::lerp(sideTh, frontTh, c * c) : mathf::lerp(sideTh, backTh, c * c);
            b.add(surf(edge, ph, -0.002f * s), {static_cast<float>(j) / lon, 0}, {Head, Head, 0});
        }
        for (int j = 0; j < lon; ++j) {
            const Vector3 mid = (b.v[rim + j] + b.v[baseIn + j + 1]) * 0.5f;
            // Points along the hair from the row above to the rim. With a little of the outward
            // direction added it orients the strip, which is too narrow to tell its own outer
            // side.
            const Vector3 down = (b.v[rim + j] - b.v[base + (rows - 1) * (lon + 1) + j]).normalized();
            b.tri(slot, rim + j, rim + j + 1, baseIn + j + 1, down + (mid - hc).normalized() * 0.2f);
            b.tri(slot, rim + j, baseIn + j + 1, baseIn + j, down + (mid - hc).normalized() * 0.2f);
        }
    };
    const auto none = [](float, float) { return 0.0f; };
    // Angles are in radians from the crown: Short ends at about 45 degrees in front, 81 at the
    // sides and 112 at the back.
    switch (look.hair) {
        case HairStyle::Bald: break;
        case HairStyle::Short: cap(0.011f * es, 0.78f, 1.42f, 1.95f, Figures::Hair, none); break;
        case HairStyle::Side:
            // Adds up to 8 mm, mostly on the +x side, and only on the upper head, which gives the
            // impression of a parting.
            cap(0.016f * es, 0.72f, 1.45f, 1.95f, Figures::Hair,
                [&](float th, float ph) { return 0.008f * es * std::max(0.0f, std::sin(ph + 0.6f)) * (th < 1.0f ? 1.0f : 0.0f); });
            break;
        case HairStyle::Spiky:
            cap(0.012f * es, 0.8f, 1.4f, 1.9f, Figures::Hair, [&](float th, float ph) {
                // Seven waves round the head multiplied by waves down it. The cube narrows the
                // lobes into spikes: a value of 0.5 leaves only 0.125 of the 2 cm.
                return 0.02f * es * std::pow(std::max(0.0f, std::sin(ph * 7) * std::sin(th * 9)), 3.0f);
            });
            break;
        case HairStyle::Curly:
            cap(0.02f * es, 0.74f, 1.55f, 2.05f, Figures::Hair, [&](float th, float ph) {
                // The same idea with a gentler wave that stays between 0 and 8 mm, so curls make
                // rounded bumps and not points.
                return 0.008f * es * (0.5f + 0.5f * std::sin(ph * 9) * std::sin(th * 11));
            });
            break;
        case HairStyle::Long:
        case HairStyle::Ponytail:
        case HairStyle::Bun:
            cap(0.014f * es, 0.7f, look.hair == HairStyle::Long ? 1.75f : 1.5f, 2.0f, Figures::Hair, none);
            break;
    }
    if (look.hair == HairStyle::Long) {
        // A curtain of hair down the back to the shoulder blades, following the head and then the back.
        std::vector<Ring> fall;
        const float bottom = k.at[LUpperArm].y - 0.1f * s;
        for (int i = 0; i <= 5; ++i) {
            const float f = i / 5.0f;
            Ring r;
            const float y = mathf::lerp(hc.y - 0.02f * s, bottom, f);
            r.c = {0, y, hc.z - 0.02f * es - f * 0.03f * s};
            r.rx = R * (0.98f + 0.35f * f);
            r.rz = R * (0.9f - 0.25f * f);
            // The top stays with the head and the lower part goes over to the spine: for the six
            // rings the spine's shares are 0, 0, 0.08, 0.4, 0.72 and 0.8. Turning the head then
            // does not drag the tips through the back.
            r.m = f < 0.35f ? Mix{Head, Head, 0} : Mix{Head, Spine, std::min(0.8f, (f - 0.35f) * 1.6f)};
            fall.push_back(r);
        }
        // Only the back half of each ring: a shell open at the front.
        const int seg = b.seg(12, 6);
        const int base = static_cast<int>(b.v.size());
        for (const Ring& r : fall)
            for (int j = 0; j <= seg; ++j) {
                // Covers 0.56 of a half turn to either side of the back, about 202 degrees in all,
                // so the shell just passes the ears.
                const float ph = kPi + (static_cast<float>(j) / seg * 2 - 1) * kPi * 0.56f;  // round the back
                b.add(r.c + Vector3{std::sin(ph) * r.rx, 0, std::cos(ph) * r.rz}, {static_cast<float>(j) / seg, 0}, r.m);
            }
        const int baseIn = static_cast<int>(b.v.size());
        for (const Ring& r : fall)
            for (int j = 0; j <= seg; ++j) {
                const float ph = kPi + (static_cast<float>(j) / seg * 2 - 1) * kPi * 0.56f;
                // A second surface 12 mm further in, facing the head, so the curtain has thickness
                // and shows a front face from the inside as well.
                b.add(r.c + Vector3{std::sin(ph) * (r.rx - 0.012f * s), 0.0f, std::cos(ph) * (r.rz - 0.012f * s)},
                      {static_cast<float>(j) / seg, 0}, r.m);
            }
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < seg; ++j) {
                const int a = base + i * (seg + 1) + j, d = a + seg + 1;
                const Vector3 out = (b.v[a] - fall[i].c);
                b.tri(Figures::Hair, a, a + 1, d + 1, out);
                b.tri(Figures::Hair, a, d + 1, d, out);
                const int ai = baseIn + i * (seg + 1) + j, di = ai + seg + 1;
                b.tri(Figures::Hair, ai, ai + 1, di + 1, -out);
                b.tri(Figures::Hair, ai, di + 1, di, -out);
            }
        // Close the bottom edge.
        for (int j = 0; j < seg; ++j) {
            // Row 5 is the last of the six rings; this strip joins the outer and inner surfaces
            // and faces down.
            const int a = base + 5 * (seg + 1) + j, ai = baseIn + 5 * (seg + 1) + j;
            b.tri(Figures::Hair, a, a + 1, ai + 1, {0, -1, 0});
            b.tri(Figures::Hair, a, ai + 1, ai, {0, -1, 0});
        }
    }
    if (look.hair == HairStyle::Ponytail) {
        std::vector<Ring> tail;
        // The root is on the back of the skull at half height. The tail is bound to the head alone
        // and swings rigidly with it.
        const Vector3 root = surf(kPi * 0.5f, kPi, 0.004f * es);
        for (auto [dy, dz, rad] : {std::tuple{0.04f, 0.01f, 0.022f}, std::tuple{0.0f, -0.03f, 0.028f}, std::tuple{-0.06f, -0.055f, 0.026f},
                                   std::tuple{-0.13f, -0.06f, 0.019f}, std::tuple{-0.18f, -0.05f, 0.01f}}) {
            Ring r;
            r.c = root + Vector3{0, dy, dz} * es;
            r.rx = r.rz = rad * es;
            r.m = {Head, Head, 0};
            tail.push_back(r);
        }
        loft(
            b, tail, {1, 0, 0}, {0, 0, 1}, 8, [](int) { return Figures::Hair; }, true, true);
    }
    if (look.hair == HairStyle::Bun) {
        blob(b, Figures::Hair, surf(kPi * 0.28f, kPi, 0.02f * es), Vector3{0.05f, 0.045f, 0.05f} * es, {Head, Head, 0}, 10, 8);
    }
    if (look.beard) {
        const int lon = 12, rows = 4;
        const int base = static_cast<int>(b.v.size());
        for (int i = 0; i <= rows; ++i)
            for (int j = 0; j <= lon; ++j) {
                // A grid over the lower face, about 76 degrees to either side. Near the mouth the
                // second row sits 4 mm off the skin instead of 8, so the beard does not bury the
                // lips.
                const float th = mathf::lerp(kPi * 0.6f, kPi * 0.86f, static_cast<float>(i) / rows);
                const float ph = (static_cast<float>(j) / lon * 2 - 1) * kPi * 0.42f;
                const float mouthGap = (i == 1 && std::fabs(ph) < 0.3f) ? -0.004f : 0.0f;
                b.add(surf(th, ph, 0.008f * es + mouthGap * es), {0, 0}, {Head, Head, 0});
            }
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < lon; ++j) {
                const int a = base + i * (lon + 1) + j, d = a + lon + 1;
                b.tri(Figures::Hair, a, a + 1, d + 1, b.v[a] - hc);
                b.tri(Figures::Hair, a, d + 1, d, b.v[a] - hc);
            }
    }
    if (look.helmet) {
        // The crest is highest at the crown, almost 2.5 cm, and ends at 0.625 from it, where 1 -
        // 1.6 * th reaches zero. The helmet is drawn over the hair, which stays in place.
        cap(0.028f * es, 0.66f, 1.42f, 1.8f, Figures::Armour,
            [&](float th, float) { return 0.025f * es * std::max(0.0f, 1.0f - th * 1.6f); });  // a crest on top
        // A brim round the helmet's edge.
        std::vector<Ring> brim;
        for (float dy : {0.0f, -0.012f}) {
            Ring r;
            r.c = hc + Vector3{0, std::cos(0.62f) * R * 0.6f + dy * s, -0.01f * s};
            r.rx = rx + 0.035f * es;
            r.rz = rz + 0.04f * es;
            r.m = {Head, Head, 0};
            brim.push_back(r);
        }
        loft(
            b, brim, {1, 0, 0}, {0, 0, 1}, 18, [](int) { return Figures::Armour; }, false, false);
    }
    (void)def;
}

void buildNumbers(Builder& b, const Skeleton& k, const TorsoShape& ts, float s) {
    // Patches on the torso's surface, in their own slots: the back number big, the front one small.
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the back. A patch is a grid of four by four quads, enough to bend round the
        // torso, and its uv covers the whole number texture.
        const bool back = side == 0;
        const float cy = back ? k.at[Spine].y + 0.25f * s : k.at[Spine].y + 0.3f * s;
        const float halfH = (back ? 0.115f : 0.06f) * s, halfAng = back ? 0.55f : 0.3f;
        const float centreAng = back ? -kPi / 2 : kPi / 2 + (0.0f);
        const int n = 4;
        const int base = static_cast<int>(b.v.size());
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const float fy = static_cast<float>(i) / n, fx = static_cast<float>(j) / n;
                const float y = cy + (fy * 2 - 1) * halfH;
                // Both read left to right from outside: the back runs the other way round.
                const float ang = centreAng + (fx * 2 - 1) * halfAng;
                // Stands 4 mm off the shirt and takes torsoMix's weights for its height, so it
                // bends with the waist.
                b.add(torsoSurface(ts, y, ang, 0.004f * s), {fx, fy}, torsoMix(k, y, s));
            }
        const Vector3 out{0, 0, back ? -1.0f : 1.0f};
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int a = base + i * (n + 1) + j, d = a + n + 1;
                const int slot = back ? Figures::BackNumber : Figures::FrontNumber;
                b.tri(slot, a, a + 1, d + 1, out);
                b.tri(slot, a, d + 1, d, out);
            }
    }
}

// Smooth normals: face normals summed over every vertex at the same position, so seams and
// hems do not show.
std::vector<Vector3> smoothNormals(const Builder& b) {
    // Normals come from the triangles as wound, so this has to run after winding and positions are
    // final; crowdMesh calls it after posing for that reason.
    std::vector<Vector3> acc(b.v.size(), Vector3::zero());
    // A position rounded to a tenth of a millimetre. Seam copies fall into the same cell, while
    // sheets a few millimetres apart do not.
    struct Key {
        long long x, y, z;
        bool operator<(const Key& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    };
    std::map<Key, std::vector<int>> same;
    for (std::size_t i = 0; i < b.v.size(); ++i)
        same[{std::llround(b.v[i].x * 1e4), std::llround(b.v[i].y * 1e4), std::llround(b.v[i].z * 1e4)}].push_back(
            static_cast<int>(i));
    for (const auto& list : b.sub)
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            // Left unnormalised on purpose of weighting: its length is twice the triangle's area,
            // so large faces count for more than slivers.
            const Vector3 f = Vector3::cross(b.v[list[i + 1]] - b.v[list[i]], b.v[list[i + 2]] - b.v[list[i]]);
            for (int k = 0; k < 3; ++k) acc[list[i + k]] += f;
        }
    std::vector<Vector3> out(b.v.size());
    for (const auto& [key, ids] : same) {
        Vector3 sum = Vector3::zero();
        for (int i : ids) sum += acc[i];
        // Points without a triangle, or whose faces cancel out, have no direction to normalise and
        // get up instead.
        const Vector3 n = sum.magnitude() > 1e-12f ? sum.normalized() : Vector3::up();
        for (int i : ids) out[i] = n;
    }
    return out;
}

// Filled by position in the order of Look's members. One number on either side is enough to set
// numbers, and buildNumbers then makes both patches.
Look lookOf(const FigureDef& d) {
    return Look{d.sleeves, d.legwear, d.hairStyle, d.beard, d.helmet, d.breastplate, d.shoulderPads, d.cape,
                !d.backNumber.empty() || !d.frontNumber.empty(), d.kitSocks, d.blink};
}

using MeshKey = std::tuple<int, int, int, int, int, int, int, int, int, int, int, int, int>;

// The key holds what shapes the mesh and leaves out colours, since materials supply those. The
// five outfit flags are packed as bits, so beard and cape give 1 + 16 = 17. The last two entries
// are free for callers: skinnedMesh puts the detail level there and crowdKey its colour hashes.
MeshKey keyOf(const FigureDef& d, int pose) {
    const Look l = lookOf(d);
    // Scale and girth are compared in thousandths: 1.0 and 1.0004 share a mesh, the one that was
    // built first.
    return {static_cast<int>(d.shape), static_cast<int>(std::lround(d.heightScale * 1000)),
            static_cast<int>(std::lround(d.girth * 1000)), static_cast<int>(l.sleeves), static_cast<int>(l.legwear),
            static_cast<int>(l.hair), l.beard * 1 + l.helmet * 2 + l.breastplate * 4 + l.shoulderPads * 8 + l.cape * 16,
            l.numbers, l.kitSocks, l.blink, pose, 0, 0};
}

struct Built {
    // The skeleton travels with the mesh because its rest positions are needed afterwards, for
    // bind poses or for posing a crowd.
    Builder b;
    Skeleton k;
    float s;
};

// Runs the builders over one vertex buffer. detail and crowd must be set before the first of them,
// as they decide segment counts while parts are added.
Built buildBody(const FigureDef& def, float detail = 1, bool crowd = false) {
    Built out;
    out.b.detail = detail;
    out.b.crowd = crowd;
    // The same limits as in Figures::build, so mesh and bone objects agree for an extreme scale:
    // 10 becomes 5 in both places.
    const float s = std::clamp(def.heightScale, 0.2f, 5.0f);
    const Proportions p = proportionsFor(def);
    out.s = s;
    out.k = skeletonFor(p, s);
    const Look look = lookOf(def);
    const TorsoShape ts = torsoShape(p, out.k, s);
    buildTorso(out.b, p, out.k, ts, look, s);
    for (int side = 0; side < 2; ++side) {
        buildArm(out.b, p, out.k, look, side, s);
        buildLeg(out.b, p, out.k, look, side, s);
    }
    buildHead(out.b, p, out.k, look, def, s);
    if (look.numbers) buildNumbers(out.b, out.k, ts, s);
    return out;
}

// The body of a kind of person: the near mesh (lod 0) or the far one with about a third of
// its triangles (lod 1), same bones and slots.
Ref<Mesh> skinnedMesh(const FigureDef& def, int lod) {
    // Allocated once and not deleted, so meshes stay cached until the program ends and the map is
    // not torn down at exit ahead of its users.
    static auto* cache = new std::map<MeshKey, Ref<Mesh>>();  // shared by every figure of a kind
    MeshKey key = keyOf(def, 0);
    std::get<11>(key) = lod;
    // An entry whose reference no longer holds a mesh counts as a miss and is built again.
    if (auto it = cache->find(key); it != cache->end() && it->second) return it->second;
    Built built = buildBody(def, lod == 0 ? 1.0f : 0.5f);
    Builder& b = built.b;
    Ref<Mesh> m = Mesh::create(lod == 0 ? "FigureBody" : "FigureBodyFar");
    m->setVertices(b.v);
    m->setNormals(smoothNormals(b));
    m->setUV(b.uv);
    m->setColors(b.col);
    m->setBoneWeights(b.w);
    std::vector<Matrix4x4> bind;
    // The rest pose has no rotations, so the inverse of a bone's rest matrix is just the move by
    // minus its position.
    for (int i = 0; i < BoneCount; ++i) bind.push_back(Matrix4x4::translate(-built.k.at[i]));
    m->setBindPoses(bind);
    m->setSubMeshCount(Figures::SlotCount);
    // Slots without triangles still get their submesh, so submesh i matches entry i of the
    // material list in Figures::build.
    for (int i = 0; i < Figures::SlotCount; ++i) m->setTriangles(b.sub[i], i);
    m->recalculateBounds();
    (*cache)[key] = m;
    return m;
}

// Makes an empty object at a rest offset under its parent. Bones, grips and the back socket come
// from here.
Transform& point(Transform& parent, const std::string& name, Vector3 local) {
    GameObject& g = GameObject::create(name);
    g.transform().setParent(&parent, false);
    g.transform().setLocalPosition(local);
    return g.transform();
}

// One material for the faces of all figures: eyes and mouth have their colours in the vertices, so
// nothing in it depends on the figure.
Ref<Material> faceMaterial() {
    static Ref<Material> m;
    if (!m) {
        m = Material::create("FigureFace", "Specular");
        m->setFloat("_Glossiness", 0.8f);
    }
    return m;
}

Color darker(Color c, float f) {
    Color d = c * f;
    // The product may have scaled alpha too; it is put back to 1 so the colour counts as set and
    // opaque.
    d.a = 1;
    return d;
}

// A figure's materials are its own: they go when the figure's object does.
Ref<Material> colorMaterial(const GameObject& owner, const char* name, Color c, const char* shader = "Diffuse") {
    Ref<Material> m = Material::create(name, shader);
    m->freeWith(owner.instanceId());
    m->setColor(c);
    return m;
}

// A fan in the stands, about a hundred and fifty triangles: a few rings for the torso, the
// limbs and the neck, a small head with its hair in the same sphere. Same skeleton and slots
// as the full body, so the pose and the colours work alike.
Built buildCrowdBody(const FigureDef& def) {
    Built out;
    const float s = std::clamp(def.heightScale, 0.2f, 5.0f);
    const Proportions p = proportionsFor(def);
    out.s = s;
    out.k = skeletonFor(p, s);
    const Skeleton& k = out.k;
    Builder& b = out.b;
    // With this detail the counts below fall to their minimums: 4 segments round a tube, 6 by 4 on
    // the head.
    b.detail = 0.3f;
    b.crowd = true;
    const TorsoShape ts = torsoShape(p, k, s);
    std::vector<Ring> torso;
    for (int i : {0, 2, 5, 7, 9}) {
        Ring r;
        r.c = {0, ts.y[i], 0};
        r.rx = ts.rx[i];
        r.rz = ts.rz[i];
        r.m = torsoMix(k, ts.y[i], s);
        torso.push_back(r);
    }
    loft(
        b, torso, {1, 0, 0}, {0, 0, 1}, 6, [](int i) { return i == 0 ? Figures::Bottom : Figures::Top; }, true, true);
    // A limb as three rings, at the upper joint, the lower joint and the end point. The middle
    // ring is shared half and half by both bones, so the elbow of a raised arm bends without a
    // gap.
    auto limb = [&](int upper, int lower, int end, float r0, float r1, Figures::Slot top, Figures::Slot rest, Vector3 endAt) {
        std::vector<Ring> rings;
        const Vector3 pts[3] = {k.at[upper], k.at[lower], endAt};
        const float rad[3] = {r0, (r0 + r1) * 0.5f, r1};
        const Mix mix[3] = {{upper, upper, 0}, {upper, lower, 0.5f}, {lower, lower, 0}};
        for (int i = 0; i < 3; ++i) {
            Ring r;
            r.c = pts[i];
            r.rx = r.rz = rad[i] * p.limb * s;
            r.m = mix[i];
            rings.push_back(r);
        }
        loft(
            b, rings, {1, 0, 0}, {0, 0, 1}, 4, [&](int i) { return i == 0 ? top : rest; }, true, true);
        (void)end;
    };
    for (int side = 0; side < 2; ++side) {
        const int o = side * 3;
        // The end point lies 8 cm below the wrist, so the last part of the arm stands in for the
        // hand.
        limb(LUpperArm + o, LLowerArm + o, LHand + o, 0.055f, 0.035f, def.sleeves == Sleeves::None ? Figures::Skin : Figures::Top,
             def.sleeves == Sleeves::Long ? Figures::Top : Figures::Skin, k.at[LHand + o] + Vector3{0, -0.08f * s, 0});
        // Shorts give a covered thigh and a bare shin, a skirt bares both parts, and trousers
        // cover both.
        const bool bareShins = def.legwear != Legwear::Trousers;
        limb(LUpperLeg + o, LLowerLeg + o, LFoot + o, 0.08f, 0.045f, def.legwear == Legwear::Skirt ? Figures::Skin : Figures::Bottom,
             bareShins ? Figures::Skin : Figures::Bottom, k.at[LFoot + o] + Vector3{0, -0.06f * s, 0.03f * s});
    }
    // Neck and head, the hair on the head's top and back.
    const float R = p.headR * s;
    const Vector3 hc = k.at[Head] + Vector3{0, 0.14f * s * (p.headR / 0.135f), 0.012f * s};
    const bool bald = def.hairStyle == HairStyle::Bald;
    // Hair is chosen by triangle centre. The four rows have their centres at 0.39, 1.18, 1.96 and
    // 2.75, so the upper two are hair all round, the third only in its two rear segments, and the
    // lowest is skin.
    ellipsoid(
        b, hc, 6, 4, [&](float, float) { return Vector3{R * 0.88f, R, R * 0.93f}; },
        [&](float th, float ph) { return !bald && (th < 1.2f || (std::cos(ph) < -0.2f && th < 2.1f)) ? Figures::Hair : Figures::Skin; },
        {Head, Head, 0});
    return out;
}

}  // namespace

// Same order as the Bone enum, since build pairs name i with bone i. A name changed here changes
// the name of the object that is created.
const std::vector<std::string>& Figures::pointNames() {
    static const std::vector<std::string> n = {
        "Hips",          "Spine",         "Head",          "LeftUpperArm", "LeftLowerArm", "LeftHand",
        "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",
        "RightUpperLeg", "RightLowerLeg", "RightFoot"};
    return n;
}

const std::vector<std::string>& Figures::socketNames() {
    static const std::vector<std::string> n = {"LeftGrip", "RightGrip", "BackSocket"};
    return n;
}

// Creates the bone objects, binds the shared body mesh to them and makes this figure's materials.
// Skeleton and mesh are computed separately from the same def, so both must use the same scale
// limits and proportions.
Figure Figures::build(GameObject& root, const FigureDef& def) {
    const float s = std::clamp(def.heightScale, 0.2f, 5.0f);
    const Proportions p = proportionsFor(def);
    const Skeleton k = skeletonFor(p, s);
    Figure f;
    Transform* pts[BoneCount] = {};
    const auto& names = pointNames();
    // Parents have lower indices than their children, so pts already holds the parent when a child
    // is made.
    for (int i = 0; i < BoneCount; ++i)
        pts[i] = &point(k.parent[i] < 0 ? root.transform() : *pts[k.parent[i]], names[i], k.local[i]);
    for (int side = 0; side < 2; ++side) {
        // 7.5 cm below the wrist and slightly forward, in the middle of the palm. The reference is
        // not kept; the grip is reached by its name.
        Transform& grip = point(*pts[side == 0 ? LHand : RHand], side == 0 ? "LeftGrip" : "RightGrip",
                                Vector3{0, -0.075f, 0.012f} * s);
        (void)grip;
    }
    // Between the shoulder blades: the height follows the shoulders, and the distance behind
    // follows the torso's thickness, so something worn there clears a stout back.
    Transform& socket = point(*pts[Spine], "BackSocket", Vector3{0, 0.26f * (p.shoulderY / 0.4f), -0.16f * p.torso} * s);
    socket.setLocalEulerAngles({0, 0, 0});

    GameObject& body = GameObject::create("Body");
    body.transform().setParent(&root.transform(), false);
    body.addComponent<MeshFilter>().sharedMesh = skinnedMesh(def, 0);
    auto& r = body.addComponent<SkinnedMeshRenderer>();
    r.farMesh = skinnedMesh(def, 1);
    // Vertex weights store Bone values, so the list has to be in that order.
    for (int i = 0; i < BoneCount; ++i) r.bones.push_back(Ref<Transform>(*pts[i]));
    if (def.blink) {
        r.blinkBone = Head;
        const float R = p.headR * s;
        // The skull's centre as in buildHead, moved forward by 0.8 of the head's radius to the
        // plane of the eyes. It is a rest-pose position in the figure's space.
        r.blinkCenter = k.at[Head] + Vector3{0, 0.14f * s * (p.headR / 0.135f), 0.012f * s} + Vector3{0, 0, R * 0.8f};
    }
    r.boundsPadding = (def.cape ? 0.4f : 0.28f) * s;

    const bool kit = !def.kitTexture.empty();
    // A kit texture brings its own colours, so the tint is white; with def.top the two would be
    // multiplied.
    Ref<Material> top = colorMaterial(root, kit ? "Kit" : "Shirt", kit ? Color::white() : def.top);
    if (kit) top->setMainTexture(def.kitTexture);
    // Alpha 0 means no colour was chosen, and the legs take a dark shade of the shirt: 0.8, 0.4,
    // 0.2 becomes 0.44, 0.22, 0.11. crowdMesh repeats this rule so that fans match full figures.
    const Color bottomColor = def.bottom.a > 0 ? def.bottom : darker(def.top, 0.55f);
    Ref<Material> skin = colorMaterial(root, "Skin", def.skin);
    Ref<Material> bottom = colorMaterial(root, "Legs", bottomColor);
    Ref<Material> shoes = colorMaterial(root, "Shoes", def.shoes, "Specular");
    shoes->setFloat("_Glossiness", 0.45f);
    Ref<Material> hair = colorMaterial(root, "Hair", def.hair, "Specular");
    hair->setFloat("_Glossiness", 0.35f);
    // Without gloves this is the skin material itself, not a copy, so recolouring the skin
    // recolours the hands too.
    Ref<Material> hands = def.gloves.a > 0 ? colorMaterial(root, "Gloves", def.gloves) : skin;
    Ref<Material> armour = colorMaterial(root, "Armour", def.armour, "Specular");
    armour->setFloat("_Glossiness", 0.75f);
    armour->setFloat("_Metallic", 0.8f);
    Ref<Material> cape = colorMaterial(root, "Cape", def.capeColor);
    // The two number slots fall back to the shirt material. That matters when one number is set:
    // both patches exist then, and the one without a texture of its own still needs a material.
    Ref<Material> back = top, front = top;
    if (!def.backNumber.empty()) {
        back = Material::create("Number", "Transparent/Cutout/Diffuse");
        back->freeWith(root.instanceId());
        back->setMainTexture(def.backNumber);
    }
    if (!def.frontNumber.empty()) {
        front = Material::create("Number", "Transparent/Cutout/Diffuse");
        front->freeWith(root.instanceId());
        front->setMainTexture(def.frontNumber);
    }
    // The position in this list is the slot number, because each slot is one submesh. The order
    // has to stay that of Figures::Slot.
    r.sharedMaterials = {back, front, top, skin, bottom, shoes, hair, faceMaterial(), hands, armour, cape};

    f.body = Ref<SkinnedMeshRenderer>(r);
    // The body is one mesh, so torso, head and the list of renderers all refer to the same
    // renderer; hiding one hides the figure.
    f.torso = Ref<MeshRenderer>(r);
    f.head = Ref<MeshRenderer>(r);
    f.renderers = {Ref<MeshRenderer>(r)};
    f.bodyMaterial = top;
    f.skinMaterial = skin;
    f.legMaterial = bottom;
    f.shoeMaterial = shoes;
    f.hairMaterial = hair;
    f.handMaterial = hands;
    f.armourMaterial = armour;
    f.capeMaterial = cape;
    f.headPoint = Ref<Transform>(*pts[Head]);
    f.leftHand = Ref<Transform>(*pts[LHand]);
    f.rightHand = Ref<Transform>(*pts[RHand]);
    f.backSocket = Ref<Transform>(socket);
    return f;
}

// A default figure with the given shirt and skin; everything else keeps FigureDef's initial
// values.
Figure Figures::buildCharacter(GameObject& root, Color body, Color skin) {
    FigureDef d;
    d.top = body;
    d.skin = skin;
    return build(root, d);
}

namespace {

// A crowd's colours are baked into its vertices, so they are part of what it is keyed by.
MeshKey crowdKey(const FigureDef& d, int pose) {
    MeshKey k = keyOf(d, pose);
    // Two running hashes that take colour components in turn: red and blue feed the first, green
    // and alpha the second.
    std::uint32_t h[2] = {2166136261u, 16777619u};
    int n = 0;
    // The shirt counts although instances colour it, because the legs may be derived from it. Cape
    // and armour colours are left out: buildCrowdBody puts no triangles in those slots.
    for (const Color& c : {d.skin, d.hair, d.bottom, d.shoes, d.top, d.gloves})
        for (float f : {c.r, c.g, c.b, c.a}) {
            // Components are compared as bytes, so colours that differ by less than a display step
            // can share a mesh.
            const auto q = static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
            std::uint32_t& slot = h[n % 2];
            slot = (slot ^ q) * 16777619u;
            ++n;
        }
    // The sign bit is dropped so the stored int is not negative.
    std::get<11>(k) = static_cast<int>(h[0] & 0x7fffffff);
    std::get<12>(k) = static_cast<int>(h[1] & 0x7fffffff);
    return k;
}

}  // namespace

// Builds the simple body, poses it on the processor and bakes the colours, so a fan is one static
// mesh with one submesh and needs no bones at run time.
Ref<Mesh> Figures::crowdMesh(const FigureDef& def, bool armsUp) {
    static auto* cache = new std::map<MeshKey, Ref<Mesh>>();
    FigureDef plain = def;
    // Blinking and numbers do not exist on the simple body. Clearing them before the key is made
    // lets defs that differ only there share a mesh.
    plain.blink = false;
    plain.backNumber.clear();
    plain.frontNumber.clear();
    const MeshKey key = crowdKey(plain, armsUp ? 2 : 1);
    if (auto it = cache->find(key); it != cache->end() && it->second) return it->second;
    Built built = buildCrowdBody(plain);  // crowds are seen from afar
    Builder& b = built.b;
    const Skeleton& k = built.k;
    // Pose: each bone's world matrix from rest offsets and a few rotations, parents first.
    Quaternion rot[BoneCount];
    for (auto& q : rot) q = Quaternion::identity();
    if (armsUp) {
        // Turns are in degrees about z. A left arm hanging along (0, -1, 0) goes to about (-0.42,
        // 0.91, 0), up and outward, and the forearm's further 15 degrees bring it close to
        // vertical. The right side uses opposite signs.
        rot[LUpperArm] = Quaternion::euler(0, 0, -155);
        rot[RUpperArm] = Quaternion::euler(0, 0, 155);
        rot[LLowerArm] = Quaternion::euler(0, 0, -15);
        rot[RLowerArm] = Quaternion::euler(0, 0, 15);
    } else {
        rot[LUpperArm] = Quaternion::euler(0, 0, -8);
        rot[RUpperArm] = Quaternion::euler(0, 0, 8);
    }
    Matrix4x4 world[BoneCount + 1];
    for (int i = 0; i < BoneCount; ++i) {
        const Matrix4x4 local = Matrix4x4::trs(k.local[i], rot[i], Vector3::one());
        // A parent's matrix must be finished before its child's, which the bone order ensures.
        world[i] = k.parent[i] < 0 ? local : world[k.parent[i]] * local;
    }
    // Blink has no place in the skeleton, so a vertex bound to it moves with the head.
    world[Blink] = world[Head];
    // Region colours: what each slot looks like with the def's colours; the shirt is left for
    // the per-instance colour (alpha 0 in the vertex colour).
    Color slotColor[SlotCount];
    const Color bottomColor = def.bottom.a > 0 ? def.bottom : darker(def.top, 0.55f);
    for (auto& c : slotColor) c = Color::white();
    // drawCard recognises the shirt by this zero alpha, so no other region of a crowd body may
    // have a fully transparent colour.
    slotColor[Top] = Color(1, 1, 1, 0);
    slotColor[BackNumber] = slotColor[FrontNumber] = Color(1, 1, 1, 0);
    slotColor[Skin] = def.skin;
    slotColor[Bottom] = bottomColor;
    slotColor[Shoes] = def.shoes;
    slotColor[Hair] = def.hair;
    slotColor[Hands] = def.gloves.a > 0 ? def.gloves : def.skin;
    slotColor[Armour] = def.armour;
    slotColor[Cape] = def.capeColor;
    // Every slot gets its own copies of the vertices it shares with a neighbour (a hem ring),
    // so each region keeps its colour right up to its edge.
    {
        const std::size_t n = b.v.size();
        std::vector<int> owner(n, -1);
        for (int sl = 0; sl < SlotCount; ++sl)
            for (int& i : b.sub[sl]) {
                // The first slot to use a vertex keeps it; a later slot gets its own. The order of
                // the slots decides who that is, but the result looks the same.
                if (owner[i] < 0 || owner[i] == sl) {
                    owner[i] = sl;
                    continue;
                }
                // Already taken by another slot: use (or make) this slot's copy.
                b.v.push_back(b.v[i]);
                // The other arrays and owner have to grow with v, or the indices of new vertices
                // would point past their ends.
                b.uv.push_back(b.uv[i]);
                b.col.push_back(b.col[i]);
                b.w.push_back(b.w[i]);
                owner.push_back(sl);
                // i refers to the entry in the triangle list, so this redirects the corner to the
                // new vertex.
                i = static_cast<int>(b.v.size()) - 1;
            }
    }
    std::vector<Color> col(b.v.size(), Color::white());
    // After the split a vertex belongs to one slot, so this loop cannot overwrite a neighbour's
    // colour.
    for (int sl = 0; sl < SlotCount; ++sl)
        for (int i : b.sub[sl]) col[i] = sl == Face ? b.col[i] : slotColor[sl];
    std::vector<Vector3> pos(b.v.size());
    for (std::size_t i = 0; i < b.v.size(); ++i) {
        Vector3 p = Vector3::zero();
        for (int j = 0; j < 2; ++j) {
            const int bone = b.w[i].index[j];
            if (b.w[i].weight[j] <= 0) continue;
            // Moves the vertex into the bone's rest space by subtracting the joint, then out
            // through the posed matrix, weighted by its share. As the rest pose has no rotation,
            // the subtraction replaces a bind pose.
            p += world[bone].multiplyPoint3x4(b.v[i] - k.at[bone == Blink ? Head : bone]) * b.w[i].weight[j];
        }
        pos[i] = p;
    }
    // Stored before smoothNormals runs, so the normals belong to raised arms and not to the rest
    // pose. Copies made for colour still lie together and get a common normal.
    b.v = pos;
    std::vector<int> all;
    // The colours are in the vertices now, so the slots can be merged into a single list.
    for (auto& list : b.sub) all.insert(all.end(), list.begin(), list.end());
    Ref<Mesh> m = Mesh::create(armsUp ? "CrowdCheer" : "CrowdIdle");
    m->setVertices(b.v);
    m->setNormals(smoothNormals(b));
    m->setUV(b.uv);
    m->setColors(col);
    m->setTriangles(all);
    m->recalculateBounds();
    (*cache)[key] = m;
    return m;
}

namespace {

// One pose of a crowd mesh drawn from the front (+z towards the viewer) into a frame of
// fw x fh texels over [x0, x1] x [y0, y1], two by two samples a texel. Per texel: the lit
// colour, how much of it the body covers, and how much of that is shirt.
struct CardFrame {
    // One entry per texel, row by row from the bottom. The colour is averaged over covered samples
    // only; cover and shirt are fractions of the whole texel.
    std::vector<Color> colour;
    std::vector<float> cover, shirt;
};

// A small software rasteriser looking along -z without perspective. It keeps the nearest surface
// at each sample, shades it, and then averages blocks of samples into texels.
CardFrame drawCard(const Mesh& m, int fw, int fh, float x0, float y0, float x1, float y1) {
    constexpr int kSub = 2;
    const int sw = fw * kSub, sh = fh * kSub;
    // The viewer is at +z, so a larger z is nearer and the buffer starts far behind the body.
    std::vector<float> depth(static_cast<std::size_t>(sw) * sh, -1e9f);
    std::vector<Color> col(depth.size(), Color(0, 0, 0, 0));
    std::vector<std::uint8_t> isShirt(depth.size(), 0);
    const auto& v = m.vertices();
    const auto& nrm = m.normals();
    const auto& vc = m.colors();
    const List<int> tris = m.triangles();
    // A soft key light from above and in front, a little from the left: the sun of the scene
    // still lights the card as a whole, this gives each fan its shape.
    const Vector3 key = Vector3{-0.35f, 0.75f, 0.55f}.normalized();
    auto toPx = [&](const Vector3& p) {
        return Vector2{(p.x - x0) / (x1 - x0) * sw, (p.y - y0) / (y1 - y0) * sh};
    };
    for (int t = 0; t + 2 < tris.count(); t += 3) {
        const int i[3] = {tris[t], tris[t + 1], tris[t + 2]};
        const Vector2 a = toPx(v[i[0]]), b = toPx(v[i[1]]), c = toPx(v[i[2]]);
        // Twice the signed area. Dividing by it makes the weights positive inside for either
        // winding, so back faces are drawn as well and the depth test hides them.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // A triangle seen edge-on covers nothing, and dividing by its area would fail.
        if (std::fabs(area) < 1e-9f) continue;
        // The box of the triangle is cut to the frame, so the writes below stay inside the
        // buffers.
        const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int maxX = std::min(sw - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int maxY = std::min(sh - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Weights of the three corners at the sample's centre; they sum to 1, and a
                // negative one means the sample lies outside.
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = v[i[0]].z * w0 + v[i[1]].z * w1 + v[i[2]].z * w2;
                const std::size_t k = static_cast<std::size_t>(y) * sw + x;
                if (z <= depth[k]) continue;
                depth[k] = z;
                Vector3 n = nrm[i[0]] * w0 + nrm[i[1]] * w1 + nrm[i[2]] * w2;
                n = n.magnitude() > 1e-6f ? n.normalized() : Vector3{0, 0, 1};
                // Brightness runs from 0.68 without light to 1.08 facing the key light, and a
                // surface facing straight down drops to 0.56. Values above 1 are clamped when
                // byteOf stores them.
                const float shade = 0.68f + 0.4f * std::max(Vector3::dot(n, key), 0.0f) - 0.12f * std::max(-n.y, 0.0f);
                // One corner is enough, because crowdMesh gives each slot its own vertices and a
                // triangle therefore has a single colour.
                const Color& c0 = vc[i[0]];
                const bool shirt = c0.a < 0.01f;
                isShirt[k] = shirt ? 1 : 0;
                // The shirt is drawn white, so its samples hold light and shade alone, for the
                // instance's colour to multiply.
                const Color base = shirt ? Color::white() : c0;
                col[k] = Color(base.r * shade, base.g * shade, base.b * shade, 1);
            }
    }
    CardFrame out;
    out.colour.assign(static_cast<std::size_t>(fw) * fh, Color(0, 0, 0, 0));
    out.cover.assign(out.colour.size(), 0);
    out.shirt.assign(out.colour.size(), 0);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            Color sum(0, 0, 0, 0);
            float cover = 0, shirt = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    const std::size_t k = static_cast<std::size_t>(y * kSub + j) * sw + x * kSub + i;
                    // Empty samples are left out of the average, so edge texels keep the body's
                    // full colour and do not darken. With three samples hit, one of them shirt,
                    // cover is 0.75 and shirt 0.25.
                    if (col[k].a <= 0) continue;
                    sum = Color(sum.r + col[k].r, sum.g + col[k].g, sum.b + col[k].b, 0);
                    cover += 1;
                    shirt += isShirt[k];
                }
            const std::size_t o = static_cast<std::size_t>(y) * fw + x;
            if (cover > 0) out.colour[o] = Color(sum.r / cover, sum.g / cover, sum.b / cover, 1);
            out.cover[o] = cover / (kSub * kSub);
            out.shirt[o] = shirt / (kSub * kSub);
        }
    return out;
}

// Spreads the colour of covered texels into their empty neighbours, so that filtering at the
// silhouette blends with the body's own colour instead of black.
void bleed(std::vector<std::uint8_t>& rgba, int w, int h, int passes) {
    // Reads one buffer and writes another, so colour moves one texel per pass in each direction;
    // in place it would run along the scan order.
    for (int p = 0; p < passes; ++p) {
        std::vector<std::uint8_t> next = rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t o = (static_cast<std::size_t>(y) * w + x) * 4;
                // Empty means transparent and black. A texel filled by an earlier pass has colour,
                // so it is kept and serves as a source for the next pass.
                if (rgba[o + 3] > 0 || (rgba[o] | rgba[o + 1] | rgba[o + 2]) != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t q = (static_cast<std::size_t>(ny) * w + nx) * 4;
                        if (rgba[q + 3] == 0 && (rgba[q] | rgba[q + 1] | rgba[q + 2]) == 0) continue;
                        r += rgba[q];
                        g += rgba[q + 1];
                        b += rgba[q + 2];
                        ++n;
                    }
                if (n == 0) continue;
                // Alpha is left at 0, so the silhouette of the cut-out does not grow.
                next[o] = static_cast<std::uint8_t>(r / n);
                next[o + 1] = static_cast<std::uint8_t>(g / n);
                next[o + 2] = static_cast<std::uint8_t>(b / n);
            }
        rgba.swap(next);
    }
}

// Clamps and rounds to the nearest byte: 0.5 gives 128, and the brightest shading of 1.08 gives
// 255.
std::uint8_t byteOf(float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); }

}  // namespace

// Draws the sitting and cheering mesh of a fan into one texture and builds a flat mesh for each
// from the filled parts. The result is cached by shape and colours like the meshes it is drawn
// from.
Figures::CrowdCards Figures::crowdCards(const FigureDef& def) {
    static auto* cache = new std::map<MeshKey, CrowdCards>();
    FigureDef plain = def;
    plain.blink = false;
    plain.backNumber.clear();
    plain.frontNumber.clear();
    const MeshKey key = crowdKey(plain, 3);
    // The entry counts only while both meshes and the texture are there; if one is gone the set is
    // made anew, since the cards' uv fit their own atlas.
    if (auto it = cache->find(key); it != cache->end() && it->second.sitting && it->second.cheering && it->second.texture)
        return it->second;
    const Ref<Mesh> pose[2] = {crowdMesh(plain, false), crowdMesh(plain, true)};
    // One frame round both poses, so that a fan stands on the same spot in either.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Ref<Mesh>& m : pose)
        for (const Vector3& p : m->vertices()) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    // Empty texels round every frame keep the neighbours' colours out of the filtering.
    constexpr int kFrameH = 112, kPad = 4;
    // The texel size comes from the height: a span of 1.8 m over 104 rows is 0.0173 m. The same
    // size serves for the width, so 0.7 m needs 41 columns and the frame is 41 + 8 = 49 wide.
    const float perTexel = (y1 - y0) / (kFrameH - 2 * kPad);
    const int fw = static_cast<int>(std::ceil((x1 - x0) / perTexel)) + 2 * kPad;
    x0 -= kPad * perTexel;
    // Computed from the rounded column count and not from the mesh, so texels stay square; the
    // leftover lies at the right edge.
    x1 = x0 + fw * perTexel;
    y0 -= kPad * perTexel;
    y1 = y0 + kFrameH * perTexel;
    // The atlas, left to right: sitting body, sitting shirt, cheering body, cheering shirt.
    const int w = fw * 4, h = kFrameH;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    CardFrame frame[2];
    for (int p = 0; p < 2; ++p) {
        // Both poses use the same limits, which is what keeps the feet in place when a card
        // changes pose.
        frame[p] = drawCard(*pose[p], fw, kFrameH, x0, y0, x1, y1);
        const CardFrame& f = frame[p];
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < fw; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * fw + x;
                if (f.cover[i] <= 0) continue;
                const Color& c = f.colour[i];
                // The body layer covers the whole fan (under the shirt a shaded mid grey, so a
                // crack between the two layers never shows the stand through); the shirt layer
                // is white light and shade for the fan's own colour, in front of it.
                const float shirt = f.cover[i] > 0 ? f.shirt[i] / f.cover[i] : 0;
                const std::size_t body = (static_cast<std::size_t>(y) * w + (2 * p) * fw + x) * 4;
                const float g = 0.45f;
                // Darkens in proportion to the shirt's part of the texel: full shirt keeps 0.45 of
                // the brightness, half shirt 0.725, and none leaves the colour as it is.
                const float mix[3] = {c.r * (1 - shirt * (1 - g)), c.g * (1 - shirt * (1 - g)), c.b * (1 - shirt * (1 - g))};
                rgba[body] = byteOf(mix[0]);
                rgba[body + 1] = byteOf(mix[1]);
                rgba[body + 2] = byteOf(mix[2]);
                rgba[body + 3] = byteOf(f.cover[i]);
                if (f.shirt[i] <= 0) continue;
                const std::size_t top = (static_cast<std::size_t>(y) * w + (2 * p + 1) * fw + x) * 4;
                // Where a texel is all shirt its three channels are equal, so one of them is
                // enough for the grey.
                rgba[top] = rgba[top + 1] = rgba[top + 2] = byteOf(c.r);
                rgba[top + 3] = byteOf(f.shirt[i]);
            }
    }
    // As many passes as there are texels of padding: colour reaches the frame's edge but does not
    // cross into the next frame.
    bleed(rgba, w, h, kPad);
    CrowdCards cards;
    cards.texture = Textures::add("Figures/CrowdCards/" + std::to_string(cache->size()), w, h, std::move(rgba));
    // Keeps filtering at the atlas's outer edge from fetching the opposite side.
    cards.texture->wrapMode = WrapMode::Clamp;
    // A card is drawn as horizontal bands, each as wide as what it holds: a software
    // rasteriser shades every pixel a triangle covers before the cut-out test throws it away.
    constexpr int kBand = 8;  // texels
    // The size of one texel in metres, used to place rectangles where the drawn body was.
    const float tw = (x1 - x0) / fw, th = (y1 - y0) / kFrameH;
    for (int p = 0; p < 2; ++p) {
        std::vector<Vector3> v;
        std::vector<Vector3> n;
        std::vector<Vector2> uv;
        std::vector<Color> c;
        std::vector<int> tri;
        // One rectangle of the frame (texel columns cx0..cx1, rows ry0..ry1, both ends
        // included) on the card's plane at depth z, facing +z (front) or -z.
        auto rect = [&](int layer, int cx0, int cx1, int ry0, int ry1, float z, bool front) {
            // The last column and row are included, hence the + 1: columns 3 to 5 are three texels
            // wide.
            const float ax = x0 + cx0 * tw, bx = x0 + (cx1 + 1) * tw, ay = y0 + ry0 * th, by = y0 + (ry1 + 1) * th;
            // Left edge of this pose's body or shirt frame in the atlas, counted in texels.
            const float col0 = static_cast<float>((2 * p + layer) * fw);
            const float u0 = (col0 + cx0) / w, u1 = (col0 + cx1 + 1) / w;
            const float v0 = static_cast<float>(ry0) / kFrameH, v1 = static_cast<float>(ry1 + 1) / kFrameH;
            const int base = static_cast<int>(v.size());
            const Vector3 corner[4] = {{ax, ay, z}, {bx, ay, z}, {bx, by, z}, {ax, by, z}};
            const Vector2 t[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            // Facing the viewer, a little upwards, so the sun lights the stands as it lights
            // the ground; the back face faces away.
            const Vector3 face = front ? Vector3{0, 0.3f, 1}.normalized() : Vector3{0, 0.3f, -1}.normalized();
            for (int q = 0; q < 4; ++q) {
                v.push_back(corner[q]);
                n.push_back(face);
                uv.push_back(t[q]);
                // Zero alpha marks the shirt layer for the instance's colour, the same sign as in
                // crowdMesh.
                c.push_back(layer == 1 ? Color(1, 1, 1, 0) : Color::white());
            }
            const Vector3 out{0, 0, front ? 1.0f : -1.0f};
            static const int kQuad[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const auto& q : kQuad) {
                int a = base + q[0], b = base + q[1], d = base + q[2];
                // Turns the triangle to face out, as Builder::tri does, so one corner list serves
                // front and back.
                if (Vector3::dot(Vector3::cross(v[b] - v[a], v[d] - v[a]), out) < 0) std::swap(b, d);
                tri.insert(tri.end(), {a, b, d});
            }
        };
        const CardFrame& f = frame[p];
        // Starts inverted, so the first band sets all four limits and allX1 stays negative for an
        // empty frame.
        int allX0 = fw, allX1 = -1, allY0 = kFrameH, allY1 = -1;
        for (int layer = 0; layer < 2; ++layer) {
            // The body layer follows total coverage, the shirt part included, so it also lies
            // behind the shirt layer.
            const std::vector<float>& what = layer == 0 ? f.cover : f.shirt;
            for (int by = 0; by < kFrameH; by += kBand) {
                const int ey = std::min(kFrameH - 1, by + kBand - 1);
                int bx0 = fw, bx1 = -1;
                for (int y = by; y <= ey; ++y)
                    for (int x = 0; x < fw; ++x)
                        if (what[static_cast<std::size_t>(y) * fw + x] > 0) {
                            bx0 = std::min(bx0, x);
                            bx1 = std::max(bx1, x);
                        }
                // Rows without content, such as those above the head of the sitting pose, get no
                // rectangle.
                if (bx1 < 0) continue;
                // A texel of margin: filtering reaches that far.
                bx0 = std::max(0, bx0 - 1);
                // Kept inside the frame, or the rectangle would show texels of the neighbouring
                // one.
                bx1 = std::min(fw - 1, bx1 + 1);
                // The shirt a couple of centimetres in front of the body, so the two never fight.
                rect(layer, bx0, bx1, by, ey, 0.02f * layer, true);
                allX0 = std::min(allX0, bx0);
                allX1 = std::max(allX1, bx1);
                allY0 = std::min(allY0, by);
                allY1 = std::max(allY1, ey);
            }
        }
        // The back: the whole body in one piece, only ever seen by the sun.
        if (allX1 >= 0) rect(0, allX0, allX1, allY0, allY1, 0, false);
        Ref<Mesh> m = Mesh::create(p == 0 ? "CrowdCardsIdle" : "CrowdCardsCheer");
        m->setVertices(std::move(v));
        m->setNormals(std::move(n));
        m->setUV(std::move(uv));
        m->setColors(std::move(c));
        m->setTriangles(std::move(tri));
        m->recalculateBounds();
        (p == 0 ? cards.sitting : cards.cheering) = m;
    }
    (*cache)[key] = cards;
    return cards;
}

}  // namespace dd
