/*
 * Builds a fruit creature from a tree of named points with meshes hung under them, and on request
 * a flattened version of it for after the burst. FruitFigure::Awake takes the proportions from
 * shapeOf and hands each part to MeshParts, which builds a mesh once per look and shares it
 * afterwards. Kind, size, body and squash have to be set before Awake, since parts already built
 * do not follow later changes. UprightYaw then works every frame on the splat alone and keeps it
 * level.
 */
#include "archery/fruit_figure.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "archery/prop_material.h"
#include "platform/render/mesh_builder.h"
#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"
#include "platform/render/mesh_renderer.h"

namespace dd {

namespace {

Color rgb(int r, int g, int b) { return Color::fromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)); }
Color mix(Color a, Color b, float t) {
    t = mathf::clamp01(t);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

struct Shape {
    float radius;      // body radius
    Vector3 stretch;   // body radii over the radius
    float leg;         // hip height
};

// Apple is the default case. At size 1 its hips are at 0.42, the body's centre 0.391 above them
// and the stalk's end at about 1.33, the height of the finished fruit.
Shape shapeOf(FruitKind k) {
    switch (k) {
        case FruitKind::Orange: return {0.48f, {1, 0.97f, 1}, 0.40f};
        case FruitKind::Watermelon: return {0.6f, {1.18f, 0.92f, 1.0f}, 0.36f};
        case FruitKind::Strawberry: return {0.44f, {0.95f, 1.12f, 0.95f}, 0.44f};
        default: return {0.5f, {1, 0.92f, 1}, 0.42f};
    }
}

GameObject& point(Transform& parent, const std::string& name, Vector3 local) {
    GameObject& go = GameObject::create(name);
    go.transform().setParent(&parent, false);
    go.transform().setLocalPosition(local);
    return go;
}

// The meshes of one look (kind and size), built for the first fruit of that look and shared
// by every fruit after it: a level spawns dozens of the same few fruit, and each burst one
// goes, so a mesh built per fruit would cost a build a spawn and be kept for the run.
struct Look {
    FruitKind kind;
    float size;
    // Sizes are compared exactly, so 1 and 1.01 are two looks with a set of meshes each.
    bool operator<(const Look& o) const { return kind != o.kind ? kind < o.kind : size < o.size; }
};
// The cache only grows. A std::map keeps its entries in place on insertion, so the reference a
// MeshParts holds stays valid while other looks are added.
std::map<Look, std::map<std::string, Ref<Mesh>>>& builtLooks() {
    static std::map<Look, std::map<std::string, Ref<Mesh>>> looks;
    return looks;
}

class MeshParts {
public:
    explicit MeshParts(Look look) : meshes_(builtLooks()[look]) {}
    /// A part under parent with the look's mesh of that name, filled by fill the first time.
    void on(Transform& parent, const std::string& name, const std::function<void(MeshBuilder&)>& fill) {
        // fill runs only when the look has no mesh of this name, so what it draws may depend on
        // kind and size alone; anything else would be frozen into later fruit. Two parts of a look
        // with one name would share the first one's mesh.
        Ref<Mesh>& mesh = meshes_[name];
        if (!mesh) {
            MeshBuilder m;
            fill(m);
            mesh = m.build(name);
        }
        GameObject& go = point(parent, name, Vector3::zero());
        go.addComponent<MeshFilter>().setMesh(mesh);
        go.addComponent<MeshRenderer>().setSharedMaterial(propMaterial());
    }

private:
    std::map<std::string, Ref<Mesh>>& meshes_;
};

/// The fruit's skin, painted per point: stripes, speckles and a lighter crown as the kind has them.
std::function<Color(float, float)> skinPaint(FruitKind k) {
    // base is captured by value because the returned painter outlives this call. v runs from 0 at
    // the crown to 1 at the underside.
    const Color base = FruitFigure::skinColor(k);
    switch (k) {
        case FruitKind::Watermelon:
            return [base](float u, float v) {
                // Nine whole waves round the body let the pattern meet itself where u goes from 1
                // back to 0, and the sine of v bends the stripes. The threshold gives hard edges:
                // it turns dark where the outer sine is above 0.24, about 42 percent of the way
                // round.
                const float stripe = 0.5f + 0.5f * std::sin(u * 2 * mathf::PI * 9 + std::sin(v * 9) * 0.8f);
                return mix(base, rgb(32, 96, 40), stripe > 0.62f ? 1.0f : 0.0f);
            };
        case FruitKind::Orange:
            return [base](float u, float v) {
                const float dimple = std::fmod(std::fabs(std::sin(u * 173.0f) * std::cos(v * 131.0f)) * 7.0f, 1.0f);
                return mix(base, rgb(255, 178, 60), (1 - v) * 0.35f + (dimple < 0.15f ? 0.08f : 0.0f));
            };
        case FruitKind::Strawberry:
            return [base](float u, float v) {
                // Yellow seeds on a diagonal lattice.
                const float a = std::fmod(u * 14 + v * 7, 1.0f), b = std::fmod(v * 10, 1.0f);
                // At v 0.25, b is 0.5, and u 0.054 makes a the fraction of 0.756 + 1.75, about
                // 0.51, so a seed is there. The first test keeps seeds away from the crown.
                const bool seed = v > 0.18f && a > 0.42f && a < 0.58f && b > 0.4f && b < 0.6f;
                return seed ? rgb(255, 224, 110) : mix(base, rgb(160, 10, 30), v * 0.4f);
            };
        default:
            return [base](float u, float v) {
                const float streak = 0.5f + 0.5f * std::sin(u * 2 * mathf::PI * 11);
                return mix(mix(base, rgb(255, 196, 120), (1 - v) * 0.3f), rgb(150, 20, 20), streak * v * 0.25f);
            };
    }
}

// Gives a factor on the body's radius: 1 - 0.22 = 0.78 at the apple's crown and 0.96 at v 0.8.
// Orange and watermelon get an empty function, meaning no shaping.
std::function<float(float, float)> skinBump(FruitKind k) {
    switch (k) {
        case FruitKind::Apple:
            // The dip round the stalk and the slight waist of an apple.
            return [](float, float v) { return 1.0f - 0.22f * std::exp(-v * v * 60.0f) - 0.04f * std::exp(-(v - 0.8f) * (v - 0.8f) * 40); };
        case FruitKind::Strawberry:
            // Broad shoulders, a rounded point.
            return [](float, float v) { return 0.55f + 0.5f * std::sin(mathf::PI * std::pow(1 - v, 0.8f) * 0.95f + 0.1f); };
        default: return {};
    }
}

/// Eyes, brows and a gritted mouth on the front of the body (front = +z).
void face(MeshBuilder& m, float r, Vector3 c, Vector3 stretch) {
    const Color white = rgb(255, 255, 255), ink = rgb(25, 20, 20), brow = rgb(40, 22, 18);
    // Nine tenths of the depth sinks the features partly into the skin. The layers of an eye then
    // reach further forward in turn, for an apple of size 1 to z 0.51, 0.525 and 0.53, so that
    // white, pupil and glint do not hide one another. The face is centred on x = 0; c.x is not
    // read.
    const float zf = r * stretch.z * 0.9f;
    const float ey = c.y + r * 0.18f;
    for (int side = -1; side <= 1; side += 2) {
        const float ex = side * r * 0.34f;
        m.ellipsoid({ex, ey, c.z + zf}, {r * 0.2f, r * 0.24f, r * 0.12f}, white, 12, 8);
        m.ellipsoid({ex - side * r * 0.03f, ey - r * 0.03f, c.z + zf + r * 0.1f}, {r * 0.09f, r * 0.11f, r * 0.05f}, ink, 10, 6);
        m.ellipsoid({ex - side * r * 0.06f, ey + r * 0.02f, c.z + zf + r * 0.14f}, {r * 0.03f, r * 0.03f, r * 0.02f}, white, 6, 4);
        // Brows slant down towards the nose: an angry fruit.
        m.turnedBox({ex, ey + r * 0.3f, c.z + zf + r * 0.04f}, {r * 0.34f, r * 0.08f, r * 0.08f}, brow,
              Quaternion::euler({0, 0, side * 22.0f}));
    }
    const float my = c.y - r * 0.26f;
    m.ellipsoid({0, my, c.z + zf - r * 0.02f}, {r * 0.3f, r * 0.12f, r * 0.1f}, rgb(90, 18, 18), 14, 8);
    m.turnedBox({0, my + r * 0.02f, c.z + zf + r * 0.06f}, {r * 0.42f, r * 0.07f, r * 0.04f}, white);
}

/// What grows on top: a stalk and leaf, a crown of leaves, or a curly stem.
void crown(MeshBuilder& m, FruitKind k, float r, Vector3 top) {
    const Color stalk = rgb(110, 72, 40), leaf = rgb(76, 175, 80), dark = rgb(46, 125, 50);
    switch (k) {
        case FruitKind::Strawberry:
            for (int i = 0; i < 6; ++i) {
                const float a = i * mathf::PI / 3;
                m.ellipsoid(top + Vector3{std::cos(a) * r * 0.28f, -r * 0.05f, std::sin(a) * r * 0.28f},
                            {r * 0.22f, r * 0.05f, r * 0.1f}, i % 2 ? leaf : dark, 8, 5);
            }
            m.tube(top, top + Vector3{0, r * 0.22f, 0}, r * 0.05f, r * 0.04f, dark, 6);
            break;
        case FruitKind::Watermelon:
            m.curve({top, top + Vector3{0.02f, r * 0.12f, 0}, top + Vector3{0.08f, r * 0.2f, 0.02f},
                     top + Vector3{0.12f, r * 0.16f, 0.05f}},
                    r * 0.035f, rgb(96, 140, 60), 6);
            break;
        default:
            // Starting below top roots the stalk in the apple's dip: at size 1 it begins 0.343
            // above the body's centre, where the surface is at about 0.359.
            m.tube(top - Vector3{0, r * 0.05f, 0}, top + Vector3{r * 0.04f, r * 0.3f, 0}, r * 0.06f, r * 0.045f, stalk, 6);
            m.ellipsoid(top + Vector3{r * 0.22f, r * 0.2f, 0}, {r * 0.24f, r * 0.05f, r * 0.12f}, leaf, 10, 6);
            break;
    }
}

}  // namespace

Color FruitFigure::skinColor(FruitKind k) {
    switch (k) {
        case FruitKind::Orange: return rgb(255, 140, 20);
        case FruitKind::Watermelon: return rgb(76, 160, 70);
        case FruitKind::Strawberry: return rgb(230, 30, 55);
        default: return rgb(220, 36, 36);
    }
}

Color FruitFigure::juiceColor(FruitKind k) {
    switch (k) {
        case FruitKind::Orange: return rgb(255, 170, 40);
        case FruitKind::Watermelon: return rgb(240, 60, 80);
        case FruitKind::Strawberry: return rgb(200, 20, 45);
        default: return rgb(250, 232, 180);
    }
}

void FruitFigure::Awake() {
    // Finding Hips below ends the whole of Awake, so a clone has to bring its Splat along as well,
    // and its Animator is not rebound here.
    GameObject& host = body ? *body : gameObject();
    // A clone carries the parts its original built.
    if (host.transform().find("Hips")) return;
    const Shape sh = shapeOf(kind);
    const float r = sh.radius * size, leg = sh.leg * size;
    const Color glove = rgb(250, 250, 250), limb = rgb(40, 30, 28), shoe = rgb(235, 70, 60), sole = rgb(250, 250, 250);

    MeshParts parts({kind, size});
    Transform& hips = point(host.transform(), "Hips", {0, leg, 0}).transform();
    // Spine sits on the same spot as Hips but carries only the body and arms, so turning it bends
    // the upper part while the legs, hung from Hips, stay put.
    Transform& spine = point(hips, "Spine", Vector3::zero()).transform();
    // The factor 0.85 lowers the body over the hips: an apple's unshaped ellipsoid reaches 0.069
    // below them at size 1, which covers the tops of the legs.
    const Vector3 centre{0, r * sh.stretch.y * 0.85f, 0};
    const FruitKind k = kind;
    parts.on(spine, "BodyMesh", [&](MeshBuilder& m) {
        m.ellipsoid(centre, Vector3{r * sh.stretch.x, r * sh.stretch.y, r * sh.stretch.z}, skinPaint(k), 28, 18,
                    skinBump(k));
        face(m, r, centre, sh.stretch);
        crown(m, k, r, centre + Vector3{0, r * sh.stretch.y * (k == FruitKind::Apple ? 0.8f : 0.97f), 0});
    });
    for (int side = -1; side <= 1; side += 2) {
        const std::string s = side < 0 ? "Left" : "Right";
        Transform& upper = point(spine, s + "UpperArm", {side * r * sh.stretch.x * 0.92f, centre.y, 0}).transform();
        parts.on(upper, s + "UpperArmMesh",
                 [&](MeshBuilder& a) { a.tube(Vector3::zero(), {0, -0.2f * size, 0}, 0.035f * size, 0.03f * size, limb, 8); });
        // A joint's origin is the end of the tube above it, so a rotation bends the limb there.
        // The offset and that tube's length have to change together.
        Transform& lower = point(upper, s + "LowerArm", {0, -0.2f * size, 0}).transform();
        parts.on(lower, s + "LowerArmMesh",
                 [&](MeshBuilder& b) { b.tube(Vector3::zero(), {0, -0.16f * size, 0}, 0.03f * size, 0.03f * size, limb, 8); });
        Transform& hand = point(lower, s + "Hand", {0, -0.16f * size, 0}).transform();
        parts.on(hand, s + "HandMesh", [&](MeshBuilder& h) {
            h.ellipsoid(Vector3::zero(), Vector3{0.075f, 0.07f, 0.07f} * size, glove, 10, 7);
            h.ellipsoid({side * -0.05f * size, 0.02f * size, 0.03f * size}, Vector3{0.03f, 0.03f, 0.03f} * size, glove, 6, 4);
        });

        const float lx = side * r * 0.32f;
        Transform& thigh = point(hips, s + "UpperLeg", {lx, 0, 0}).transform();
        parts.on(thigh, s + "UpperLegMesh",
                 [&](MeshBuilder& l) { l.tube(Vector3::zero(), {0, -leg * 0.5f, 0}, 0.045f * size, 0.04f * size, limb, 8); });
        Transform& shin = point(thigh, s + "LowerLeg", {0, -leg * 0.5f, 0}).transform();
        parts.on(shin, s + "LowerLegMesh",
                 [&](MeshBuilder& m) { m.tube(Vector3::zero(), {0, -leg * 0.42f, 0}, 0.04f * size, 0.04f * size, limb, 8); });
        // Thigh and shin take 0.92 of the hip height and leave the rest to the shoe. For an apple
        // of size 1 the ankle is at 0.034 and the middle of the sole at about ground level.
        Transform& foot = point(shin, s + "Foot", {0, -leg * 0.42f, 0}).transform();
        parts.on(foot, s + "FootMesh", [&](MeshBuilder& f) {
            f.ellipsoid({0, 0.01f * size, 0.06f * size}, Vector3{0.085f, 0.06f, 0.14f} * size, shoe, 12, 8);
            f.turnedBox({0, -0.035f * size, 0.06f * size}, Vector3{0.16f, 0.03f, 0.27f} * size, sole);
        });
    }

    if (GameObject* sq = squash.get()) {
        // Laid flat by UprightYaw whatever way the squashed model is turned to face the camera.
        GameObject& splat = point(sq->transform(), "Splat", Vector3::zero());
        splat.addComponent<UprightYaw>();
        parts.on(splat.transform(), "SplatMesh", [&](MeshBuilder& m) {
            const Color juice = juiceColor(k), skin = skinColor(k);
            // The puddle lies at 0.02 and the blobs at 0.021; the small step keeps the flat
            // surfaces from flickering through one another.
            m.ring({0, 0.02f, 0}, Vector3::up(), 0, r * 1.5f, mix(juice, rgb(0, 0, 0), 0.15f), 40);
            for (int i = 0; i < 7; ++i) {
                // Seven steps of 0.9 radians make about one turn, while the distance cycles
                // through 1.5, 1.75 and 2 radii to break up the puddle's outline.
                const float a = i * 0.9f + 0.3f, d = r * (1.5f + 0.25f * (i % 3));
                m.ring({std::cos(a) * d, 0.021f, std::sin(a) * d}, Vector3::up(), 0, r * (0.14f + 0.05f * (i % 2)), juice, 14);
            }
            m.ellipsoid({0, r * 0.16f, 0}, Vector3{r * 1.2f, r * 0.26f, r * 1.15f}, [=](float u, float v) {
                return v < 0.35f ? mix(skin, juice, 0.55f) : skin;
            }, 24, 10);
            // The eyes, crossed out.
            for (int side = -1; side <= 1; side += 2) {
                const Vector3 e{side * r * 0.35f, r * 0.43f, r * 0.3f};
                m.turnedBox(e, {r * 0.32f, r * 0.05f, r * 0.06f}, rgb(25, 20, 20), Quaternion::euler({0, 45, 0}));
                m.turnedBox(e, {r * 0.32f, r * 0.05f, r * 0.06f}, rgb(25, 20, 20), Quaternion::euler({0, -45, 0}));
            }
            for (int i = 0; i < 4; ++i) {
                const float a = i * 1.7f + 0.8f;
                m.ellipsoid({std::cos(a) * r * 1.3f, r * 0.1f, std::sin(a) * r * 1.3f}, Vector3{0.16f, 0.09f, 0.12f} * (r * 1.4f),
                            i % 2 ? skin : juice, 8, 6);
            }
        });
    }
    // This comes last, when the named points exist for the animator to bind to. Only an Animator
    // on this same object is looked for, not one on body.
    if (auto anim = getComponent<Animator>()) anim->rebind();
}

void UprightYaw::LateUpdate() {
    Transform& t = transform();
    Transform* parent = t.parent();
    // The parent's heading is read because this object's own rotation was overwritten the frame
    // before. A parent facing along (0.6, -0.5, 0.6) gives a turn of 45 degrees; one facing
    // straight up or down has no heading left, and identity is used instead of normalising a zero
    // vector.
    const Vector3 f = parent ? parent->forward() : t.forward();
    const Vector3 flat{f.x, 0, f.z};
    t.setRotation(flat.sqrMagnitude() > 1e-8f ? Quaternion::lookRotation(flat.normalized()) : Quaternion::identity());
}

DD_REGISTER(FruitFigure) {
    t.field("kind", &FruitFigure::kind);
    t.field("size", &FruitFigure::size);
    t.field("body", &FruitFigure::body);
    t.field("squash", &FruitFigure::squash);
}

DD_REGISTER(UprightYaw) {}

}  // namespace dd
