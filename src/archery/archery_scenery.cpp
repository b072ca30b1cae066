/*
 * Builds the props of an archery range as meshes in code and sets the sky and fog around them. A
 * prop's Awake turns its settings into a key and runs the matching builder function only when no
 * mesh is stored under that key. Colours are passed into the mesh while the props share one
 * material, so differently coloured props need different meshes. A bow also gets a string of two
 * stretched segments, and a target gets a board on a hinge. The scene's look is written to global
 * render settings and reset when its object is destroyed.
 */
#include "archery/archery_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "archery/prop_material.h"
#include "platform/render/mesh_builder.h"
#include "platform/core/type_builder.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

namespace {

// Arguments must lie in 0..255, since the casts wrap larger values around: 256 would become 0.
Color rgb(int r, int g, int b) {
    return Color::fromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}
// Nothing is clamped: a factor above 1 brightens, as with the 1.1 used for loose straw, and may
// push a channel past 1. Alpha is kept.
Color shade(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }
// The result is opaque whatever the alphas of the inputs, and t is expected in 0..1.
Color mix(Color a, Color b, float t) { return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

/// A small deterministic hash in 0..1, so every seed gives the same model on every run.
float hash(int a, int b) {
    // Unsigned arithmetic makes the overflow wrap in a defined way; the same products in signed
    // integers would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 16 bits and divides by their largest value, so both 0 and 1 can come out.
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

/// Smooth value noise over the plane, for the meadow's patches.
float noise(float x, float z, int seed) {
    // Floor is needed rather than a plain cast: -0.5 must fall in cell -1, not 0, for the
    // fractions below to stay within 0..1 on both sides of the origin.
    const int xi = static_cast<int>(std::floor(x)), zi = static_cast<int>(std::floor(z));
    const float fx = x - xi, fz = z - zi;
    // Eases each fraction so that the slope is zero at cell borders and no creases show there;
    // 0.25 becomes about 0.156. Neighbouring cells read the same corner values, so they also meet
    // without a step.
    const float sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
    auto h = [&](int i, int j) { return hash(i * 31 + seed, j * 17 - seed); };
    const float a = h(xi, zi) + (h(xi + 1, zi) - h(xi, zi)) * sx;
    const float b = h(xi, zi + 1) + (h(xi + 1, zi + 1) - h(xi, zi + 1)) * sx;
    return a + (b - a) * sz;
}

void bow(MeshBuilder& m, Color wood, Color string) {
    // The stave along local z (upright when the bow arm points ahead), bent away from the
    // archer (-y); the string joins the tips on his side.
    std::vector<Vector3> pts;
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
        const float z = -0.62f + 1.24f * i / n;
        // t runs from -1 at one tip to 1 at the other. The middle lies at y = -0.16 and the tips
        // curl back to 0.05, as the fourth power hardly acts before the ends. BowString keeps its
        // end points in fields of its own, so a change to this curve has to be matched there.
        const float t = z / 0.62f;
        pts.push_back({0, -0.16f * (1 - t * t) + 0.05f * t * t * t * t, z});
    }
    m.curve(pts, 0.022f, wood, 8);
    m.tube({0, -0.17f, -0.09f}, {0, -0.17f, 0.09f}, 0.035f, 0.035f, shade(wood, 0.55f), 10);
    (void)string;  // the string is its own pair of segments (BowString)
}

void arrow(MeshBuilder& m, Color shaft, Color fletch) {
    // Along +z, the point at the front; about 0.8 long.
    m.tube({0, 0, -0.4f}, {0, 0, 0.34f}, 0.011f, 0.011f, shaft, 6);
    // Starts at 0.33, just inside the shaft's end at 0.34, so that no gap shows between them.
    m.cone({0, 0, 0.33f}, {0, 0, 0.42f}, 0.022f, rgb(200, 205, 210), 8);
    for (int i = 0; i < 3; ++i) {
        // 2.0944 radians is a third of a turn, which spaces the three fletches evenly.
        const float a = i * 2.0944f;
        const Vector3 out{std::cos(a) * 0.03f, std::sin(a) * 0.03f, 0};
        // The box is given no rotation, so its width and height imitate the direction instead. The
        // first fletch is 0.054 by 0.004, the second about 0.029 by 0.047; the added 0.004 keeps a
        // side from shrinking to nothing.
        m.turnedBox(Vector3{0, 0, -0.33f} + out, {std::fabs(std::cos(a)) * 0.05f + 0.004f, std::fabs(std::sin(a)) * 0.05f + 0.004f, 0.11f},
              fletch);
    }
}

void target(MeshBuilder& m, Color wood) {
    // The stand: two legs and a back strut; the board itself is built on the "Board" child.
    m.tube({-0.45f, 0, 0.1f}, {-0.3f, 1.3f, 0}, 0.04f, 0.035f, wood, 8);
    m.tube({0.45f, 0, 0.1f}, {0.3f, 1.3f, 0}, 0.04f, 0.035f, wood, 8);
    m.tube({0, 0, -0.55f}, {0, 1.15f, -0.05f}, 0.035f, 0.03f, wood, 8);
    m.turnedBox({0, 0.5f, 0.06f}, {0.8f, 0.07f, 0.07f}, shade(wood, 0.8f));
}

void board(MeshBuilder& m) {
    const Color rings[] = {rgb(250, 250, 245), rgb(40, 40, 45), rgb(40, 120, 220), rgb(225, 40, 40), rgb(255, 210, 40)};
    const float r = 0.62f;
    m.tube({0, 0, -0.06f}, {0, 0, 0.0f}, r + 0.04f, r + 0.04f, rgb(214, 190, 120), 40);
    // The five bands touch without overlapping: the first spans 0.496 to 0.62, the last 0 to
    // 0.124. Each lies slightly in front of the board, whose face is at z = 0, so the surfaces do
    // not flicker against each other.
    for (int i = 0; i < 5; ++i)
        m.ring({0, 0, 0.002f + 0.001f * i}, Vector3::forward(), r * (4 - i) / 5.0f, r * (5 - i) / 5.0f, rings[i], 40);
    // This dot does overlap the innermost band, so it must lie beyond that band's depth of 0.006.
    m.ring({0, 0, 0.008f}, Vector3::forward(), 0, 0.03f, rgb(30, 30, 30), 12);
}

void tree(MeshBuilder& m, int seed, float size, Color leaves, Color fruit) {
    const Color bark = rgb(110, 76, 50);
    // Between 2.0 and 2.8 times size. Each trait hashes the seed with a different second number,
    // and the loops below take blocks ten apart, which keeps traits independent for up to ten
    // clumps or fruits.
    const float h = (2.0f + hash(seed, 1) * 0.8f) * size;
    m.tube({0, 0, 0}, {0.1f * (hash(seed, 2) - 0.5f), h, 0}, 0.2f * size, 0.13f * size, bark, 10);
    for (int b = 0; b < 3; ++b) {
        const float a = b * 2.1f + hash(seed, 3);
        m.tube({0, h * 0.8f, 0}, {std::cos(a) * 0.8f * size, h * 1.15f, std::sin(a) * 0.8f * size}, 0.08f * size, 0.04f * size, bark, 6);
    }
    const int clumps = 5;
    for (int i = 0; i < clumps; ++i) {
        const float a = i * 2.4f + hash(seed, i + 10) * 0.8f;
        // The first clump sits over the trunk to close the crown; the others stand 0.7 to 1.1
        // sizes out around it.
        const float d = i == 0 ? 0 : (0.7f + 0.4f * hash(seed, i + 20)) * size;
        const Vector3 c{std::cos(a) * d, h + (0.55f + 0.5f * hash(seed, i + 30)) * size, std::sin(a) * d};
        const float r = (0.9f + 0.35f * hash(seed, i + 40)) * size;
        const Color leaf = mix(leaves, rgb(150, 200, 80), 0.3f * hash(seed, i + 50));
        m.ellipsoid(c, {r, r * 0.85f, r}, [=](float, float v) { return shade(leaf, 1.05f - 0.35f * v); }, 10, 6);
    }
    for (int i = 0; i < 7; ++i) {
        const float a = i * 0.7f + hash(seed, i + 60) * 6.28f;
        const float y = h + (0.3f + 0.9f * hash(seed, i + 70)) * size;
        const float d = (1.0f + 0.2f * hash(seed, i + 80)) * size;
        m.ellipsoid({std::cos(a) * d, y, std::sin(a) * d}, Vector3{0.1f, 0.1f, 0.1f} * size, fruit, 6, 4);
    }
}

void fence(MeshBuilder& m, float length, Color wood) {
    // A length of 7 gives four posts, at -3.5, -1.17, 1.17 and 3.5. The minimum of two puts a post
    // at each end of a short run and keeps the divisor posts - 1 from being zero.
    const int posts = std::max(2, static_cast<int>(length / 2.0f) + 1);
    for (int i = 0; i < posts; ++i) {
        const float x = -length / 2 + length * i / (posts - 1);
        m.turnedBox({x, 0.5f, 0}, {0.12f, 1.0f, 0.12f}, shade(wood, 0.85f));
        m.turnedBox({x, 1.04f, 0}, {0.16f, 0.08f, 0.16f}, shade(wood, 0.7f));
    }
    // The posts reach z = 0.06 and the rails begin at 0.05, so the rails sink slightly into the
    // posts instead of floating before them.
    m.turnedBox({0, 0.75f, 0.07f}, {length, 0.1f, 0.04f}, wood);
    m.turnedBox({0, 0.4f, 0.07f}, {length, 0.1f, 0.04f}, wood);
}

void hayBale(MeshBuilder& m, float size) {
    const Color straw = rgb(226, 190, 92);
    m.turnedBox({0, 0.35f * size, 0}, Vector3{1.2f, 0.7f, 0.7f} * size, straw);
    // The hashes use only the loop index, so bales of one size are identical and can share a mesh.
    for (int i = 0; i < 8; ++i)
        m.turnedBox({(hash(i, 5) - 0.5f) * 1.1f * size, 0.71f * size, (hash(i, 6) - 0.5f) * 0.6f * size},
              Vector3{0.3f, 0.02f, 0.02f} * size, shade(straw, 1.1f), Quaternion::euler({0, hash(i, 7) * 180, 0}));
    // The bands are 0.72 against the bale's 0.7, which lets them stand out by a hundredth of the
    // size instead of vanishing into its faces.
    for (float x : {-0.3f, 0.3f}) m.turnedBox({x * size, 0.35f * size, 0}, Vector3{0.05f, 0.72f, 0.72f} * size, rgb(140, 96, 50));
}

void bush(MeshBuilder& m, int seed, float size, Color leaves) {
    for (int i = 0; i < 5; ++i) {
        const float a = i * 1.3f + hash(seed, i);
        const float d = i == 0 ? 0 : 0.45f * size;
        const float r = (0.45f + 0.2f * hash(seed, i + 9)) * size;
        // The centre is at 0.7 of the radius and the half-height is 0.8, so each clump dips a
        // little below ground and leaves no gap under the bush.
        m.ellipsoid({std::cos(a) * d, r * 0.7f, std::sin(a) * d}, {r, r * 0.8f, r},
                    [=](float, float v) { return shade(leaves, 1.05f - 0.4f * v); }, 9, 6);
    }
}

void barrel(MeshBuilder& m, Color fruit) {
    const Color wood = rgb(150, 100, 55);
    // Two tapered halves meet at their widest, 0.42, to form the bulge; the hoops at 0.43 stay
    // just outside it.
    m.tube({0, 0, 0}, {0, 0.45f, 0}, 0.38f, 0.42f, wood, 18);
    m.tube({0, 0.45f, 0}, {0, 0.9f, 0}, 0.42f, 0.38f, wood, 18);
    for (float y : {0.12f, 0.45f, 0.8f}) m.tube({0, y - 0.03f, 0}, {0, y + 0.03f, 0}, 0.43f, 0.43f, rgb(70, 70, 75), 18);
    for (int i = 0; i < 7; ++i) {
        const float a = i * 0.9f;
        const float d = i == 0 ? 0 : 0.22f;
        m.ellipsoid({std::cos(a) * d, 0.95f, std::sin(a) * d}, {0.12f, 0.11f, 0.12f}, shade(fruit, 0.9f + 0.2f * hash(i, 3)), 8, 6);
    }
}

void mat(MeshBuilder& m) {
    // The three flat rings overlap, so each has its own small height above the ground to keep them
    // from flickering.
    m.ring({0, 0.012f, 0}, Vector3::up(), 0, 1.3f, rgb(214, 178, 110), 40);
    m.ring({0, 0.014f, 0}, Vector3::up(), 1.1f, 1.3f, rgb(170, 120, 60), 40);
    m.ring({0, 0.015f, 0}, Vector3::up(), 0.5f, 0.56f, rgb(170, 120, 60), 40);
}

void hill(MeshBuilder& m, float size, Color grass) {
    // Centred at ground level, so only the upper half of the ellipsoid rises above the base.
    m.ellipsoid({0, 0, 0}, Vector3{1.0f, 0.35f, 0.6f} * size, [=](float, float v) { return shade(grass, 1.08f - 0.3f * v); }, 20, 8);
}

void flowers(MeshBuilder& m, int seed, float size) {
    const Color petals[] = {rgb(255, 255, 255), rgb(255, 214, 64), rgb(240, 98, 146), rgb(186, 104, 200)};
    for (int i = 0; i < 14; ++i) {
        const Vector3 p{(hash(seed, i) - 0.5f) * 2 * size, 0, (hash(seed, i + 40) - 0.5f) * 2 * size};
        const float h = 0.15f + 0.12f * hash(seed, i + 80);
        m.tube(p, p + Vector3{0, h, 0}, 0.01f, 0.008f, rgb(70, 140, 60), 3);
        // Colours are taken in turn from the seed: seed 5 starts at entry 1. The sum must not be
        // negative, because % keeps the sign and the result is an array index.
        m.ellipsoid(p + Vector3{0, h, 0}, {0.06f, 0.03f, 0.06f}, petals[(seed + i) % 4], 5, 3);
    }
}

void meadow(MeshBuilder& m, float width, int seed, Color grass) {
    // A gently patched meadow of 1-unit cells; the range in front of the archer is mown in stripes.
    // Cells of four units: the patches are broad, and the ground is most of every frame's draw.
    const int n = std::max(1, static_cast<int>(width / 4));
    const float half = width / 2;
    std::function<Color(float, float)> fn = [&](float x, float z) {
        float k = 0.86f + 0.22f * noise(x * 0.08f, z * 0.08f, seed) + 0.08f * noise(x * 0.5f, z * 0.5f, seed + 3);
        // Stripes are 4 units deep. Adding 100 keeps the number positive over this range, so the
        // remainder is 0 or 1 even for negative z: z = -5 gives 98 and the darker 0.92, z = 5
        // gives 101 and full brightness.
        if (std::fabs(x) < 18 && z > -6 && z < 38) k *= (static_cast<int>(std::floor(z / 4.0f + 100)) % 2) ? 1.0f : 0.92f;
        return shade(grass, k);
    };
    m.grid({-half, 0, -half}, {half, 0, half}, n, n, fn);
}

}  // namespace

void ArcheryProp::Awake() {
    Ref<MeshFilter> filter = getComponent<MeshFilter>();
    // Leaving here also skips adding the bow's string and the target's board, so a prop that
    // already has a mesh gets no second set.
    if (filter && filter->sharedMesh) return;  // a clone carries its original's mesh
    // Props that look alike share one mesh (trees of a kind, fence runs, bales), so the renderer
    // draws them together.
    char key[160];
    // The key decides which props share a mesh. A builder that starts to read another field needs
    // that field here too, or props differing in it would all get the mesh made first. Numbers are
    // compared to three decimals, so sizes 1.0001 and 1.0002 share.
    std::snprintf(key, sizeof key, "%d|%.3f %.3f %.3f|%.3f %.3f %.3f|%.3f|%d", static_cast<int>(kind), color.r, color.g,
                  color.b, accent.r, accent.g, accent.b, size, seed);
    static std::map<std::string, Ref<Mesh>> shared;
    // A reference into the map's own entry, empty on first use; the assignment after the switch
    // fills it for later props. The map is static, so the meshes are kept across scene loads.
    Ref<Mesh>& made = shared[key];
    MeshBuilder m;
    if (!made) switch (kind) {
        case ArcheryPropKind::Bow: bow(m, color, accent); break;
        case ArcheryPropKind::Arrow: arrow(m, color, accent); break;
        case ArcheryPropKind::Quiver: {
            m.tube({0, -0.3f, 0}, {0, 0.3f, 0}, 0.09f, 0.1f, color, 12);
            m.tube({0, 0.22f, 0}, {0, 0.28f, 0}, 0.105f, 0.105f, shade(color, 0.6f), 12);
            // Arrows point down in the quiver, their fletching out of the top.
            for (int i = 0; i < 4; ++i) {
                Matrix4x4 save = m.place;
                // The remainder and the whole-number division by 2 place the four arrows on the
                // corners of a small square: i = 3 gives 0.035 on both axes. The extra degrees per
                // arrow fan them out.
                m.place = m.place * Matrix4x4::trs({(i % 2 - 0.5f) * 0.07f, 0.12f, (i / 2 - 0.5f) * 0.07f},
                                                   Quaternion::euler({90 + i * 4.0f, 0, i * 7.0f}), Vector3::one());
                arrow(m, rgb(215, 170, 110), accent);
                // Restored so that the next arrow is placed relative to the quiver and not to the
                // arrow before it.
                m.place = save;
            }
            break;
        }
        case ArcheryPropKind::Target: target(m, color); break;
        case ArcheryPropKind::Tree: tree(m, seed, size, color, accent); break;
        case ArcheryPropKind::Fence: fence(m, size, color); break;
        case ArcheryPropKind::HayBale: hayBale(m, size); break;
        case ArcheryPropKind::Bush: bush(m, seed, size, color); break;
        case ArcheryPropKind::Barrel: barrel(m, accent); break;
        case ArcheryPropKind::Mat: mat(m); break;
        case ArcheryPropKind::Hill: hill(m, size, color); break;
        case ArcheryPropKind::Flowers: flowers(m, seed, size); break;
        case ArcheryPropKind::Meadow: meadow(m, size, seed, color); break;
    }
    // Kept outside the mesh test because the string belongs to each bow, including those that
    // reuse a stored mesh.
    if (kind == ArcheryPropKind::Bow && !getComponent<BowString>()) gameObject().addComponent<BowString>().color = accent;
    if (!made) made = m.build(gameObject().name());
    if (!filter) filter = Ref<MeshFilter>(gameObject().addComponent<MeshFilter>());
    filter->setMesh(made);
    Ref<MeshRenderer> r = getComponent<MeshRenderer>();
    if (!r) r = Ref<MeshRenderer>(gameObject().addComponent<MeshRenderer>());
    r->setSharedMaterial(propMaterial());

    // The practice target's face hangs on its own point, which its animation tips open and shut.
    if (kind == ArcheryPropKind::Target) {
        GameObject& hinge = GameObject::create("Board");
        hinge.transform().setParent(&transform(), false);
        // The board's centre ends up at 0.62 + 0.6 = 1.22 above the base. Its radius is 0.66, so
        // the hinge lies near the lower edge and turning it tips the whole face.
        hinge.transform().setLocalPosition({0, 0.62f, 0.12f});
        GameObject& face = GameObject::create("BoardMesh");
        face.transform().setParent(&hinge.transform(), false);
        face.transform().setLocalPosition({0, 0.6f, 0});
        // One board for every target: a mesh per target would be built again, and kept, with
        // every load of the range.
        static Ref<Mesh> boardMesh;
        if (!boardMesh) {
            MeshBuilder b;
            board(b);
            boardMesh = b.build("TargetBoard");
        }
        face.addComponent<MeshFilter>().setMesh(boardMesh);
        face.addComponent<MeshRenderer>().setSharedMaterial(propMaterial());
    }
}

DD_REGISTER(ArcheryProp) {
    t.field("kind", &ArcheryProp::kind);
    t.field("color", &ArcheryProp::color);
    t.field("accent", &ArcheryProp::accent);
    t.field("size", &ArcheryProp::size);
    t.field("seed", &ArcheryProp::seed);
}

void BowString::Awake() {
    for (Ref<Transform>* seg : {&upper, &lower}) {
        // A segment that is already assigned is kept, so only missing ones are created.
        if (*seg) continue;
        GameObject& go = GameObject::create(seg == &upper ? "StringUpper" : "StringLower");
        go.transform().setParent(&transform(), false);
        // The segment is a unit length stretched by its scale, so bows of one colour share it.
        static std::map<std::string, Ref<Mesh>> strings;
        Ref<Mesh>& mesh = strings[color.toHex()];
        if (!mesh) {
            MeshBuilder m;
            // Must be exactly one unit long along z, because span uses the gap itself as the z
            // scale.
            m.tube({0, 0, 0}, {0, 0, 1}, 0.006f, 0.006f, color, 5);
            mesh = m.build("BowString");
        }
        go.addComponent<MeshFilter>().setMesh(mesh);
        go.addComponent<MeshRenderer>().setSharedMaterial(propMaterial());
        *seg = Ref<Transform>(go.transform());
    }
    // Comes after the loop because it does nothing until both segments exist.
    rest();
}

void BowString::span(Transform& segment, Vector3 from, Vector3 to) {
    const Vector3 d = to - from;
    const float len = d.magnitude();
    segment.setPosition(from);
    // When the two points coincide there is no direction to divide out, so the former rotation
    // stays. The scale below has its own floor to avoid a zero length.
    if (len > 1e-5f) segment.setRotation(Quaternion::lookRotation(d / len, transform().forward()));
    // The segment's own unit length along its z, stretched to the gap (the bow is unscaled).
    segment.setLocalScale({1, 1, std::max(len, 1e-4f)});
}

// The nock is a world position, while the tips are local to the bow and are converted first. Each
// segment starts at its tip, so the two meet at the nock.
void BowString::pullTo(Vector3 nock) {
    if (!upper || !lower) return;
    span(*upper, transform().transformPoint(top), nock);
    span(*lower, transform().transformPoint(bottom), nock);
}

void BowString::rest() {
    if (!upper || !lower) return;
    const Vector3 a = transform().transformPoint(top), b = transform().transformPoint(bottom);
    // A straight string is drawn as two halves meeting midway: tips 1.24 apart give two segments
    // of 0.62. The segments are children of the bow, so the string then follows its movement
    // without another call.
    const Vector3 mid = (a + b) * 0.5f;
    span(*upper, a, mid);
    span(*lower, b, mid);
}

DD_REGISTER(BowString) {
    t.field("top", &BowString::top);
    t.field("bottom", &BowString::bottom);
    t.field("color", &BowString::color);
    t.field("upper", &BowString::upper);
    t.field("lower", &BowString::lower);
    t.op("rest", &BowString::rest);
}

void OrchardLook::Awake() {
    RenderSettings::skyColor() = skyColor;
    RenderSettings::horizonColor() = horizonColor;
    RenderSettings::ambientLight() = ambientLight;
    RenderSettings::fog() = true;
    // Linear fog grows evenly from none at the start distance to full at the end distance, so the
    // start must be the smaller of the two.
    RenderSettings::fogMode() = FogMode::Linear;
    RenderSettings::fogColor() = fogColor;
    RenderSettings::fogStartDistance() = fogStart;
    RenderSettings::fogEndDistance() = fogEnd;
}

// The look belongs to this scene only; the next scene starts from the defaults.
void OrchardLook::OnDestroy() { RenderSettings::reset(); }

DD_REGISTER(OrchardLook) {
    t.field("skyColor", &OrchardLook::skyColor);
    t.field("horizonColor", &OrchardLook::horizonColor);
    t.field("ambientLight", &OrchardLook::ambientLight);
    t.field("fogColor", &OrchardLook::fogColor);
    t.field("fogStart", &OrchardLook::fogStart);
    t.field("fogEnd", &OrchardLook::fogEnd);
}

}  // namespace dd
