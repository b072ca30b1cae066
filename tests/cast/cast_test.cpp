// The game's people, headless: a figure's material slots, submeshes and skinning; every body
// shape standing on its feet at its own height with shared meshes and own materials; the
// named points; blinking; and the stands' cut-out cards.
#include <gtest/gtest.h>

#include <set>

#include "cast/figures.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

namespace dd {
namespace {

Transform* findDeep(Transform& t, const std::string& name) {
    for (Transform* c : t.children()) {
        if (c->gameObject().name() == name) return c;
        if (Transform* r = findDeep(*c, name)) return r;
    }
    return nullptr;
}

class CastTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        Screen::setSize(1280, 720);
        system = &world.addSystem(std::make_unique<RenderSystem>());
    }
    Camera& makeCamera(Vector3 pos) {
        GameObject& g = GameObject::create("Camera");
        g.setTag("MainCamera");
        g.transform().setPosition(pos);
        return g.addComponent<Camera>();
    }
    log::Capture logs;
    World world;
    RenderSystem* system = nullptr;
};

TEST_F(CastTest, FigureSlotsDrawTheirSubmeshesAndSkinWithThePoints) {
    makeCamera({0, 1, -5});
    GameObject& g = GameObject::create("wall man");
    FigureDef d;
    d.kitTexture = "Materials/Fabric";
    d.backNumber = "white";
    d.frontNumber = "black";
    Figure fig = Figures::build(g, d);
    ASSERT_EQ(fig.torso->sharedMaterials.size(), static_cast<std::size_t>(Figures::SlotCount));
    EXPECT_EQ(fig.torso->sharedMaterials[Figures::Top]->mainTextureName(), "Materials/Fabric");
    EXPECT_EQ(fig.torso->sharedMaterials[Figures::BackNumber]->mainTextureName(), "white");
    EXPECT_TRUE(fig.torso->sharedMaterials[Figures::FrontNumber]->cutout());
    world.stepFrames(1);
    const FrameData& f = system->lastFrame();
    std::set<int> subs;
    int bones = -1;
    for (auto& d2 : f.cameras[0].opaque)
        if (d2.owner == fig.torso->instanceId()) {
            subs.insert(d2.submesh);
            bones = d2.bones;
        }
    // Numbers, kit, skin, legs, shoes, hair, face, hands; no armour or cape on a plain man.
    for (int slot : {0, 1, 2, 3, 4, 5, 6, 7, 8}) EXPECT_TRUE(subs.count(slot)) << slot;
    ASSERT_GE(bones, 0);
    ASSERT_GE(f.bones.size(), static_cast<std::size_t>(bones) + Figures::pointNames().size() + 1);
    // Skin matrices carry the rest pose to where the points are: at rest, the hand's matrix
    // maps the hand's rest position onto the hand point.
    Transform* hand = g.transform().find("Hips/Spine/LeftUpperArm/LeftLowerArm/LeftHand");
    ASSERT_NE(hand, nullptr);
    const Matrix4x4& m = f.bones[static_cast<std::size_t>(bones) + 5];
    const Vector3 rest = hand->position();
    EXPECT_LT(Vector3::distance(m.multiplyPoint3x4(rest), hand->position()), 1e-4f);
    // Raising the arm moves the hand's matrix with it, and so the vertices weighted to it.
    g.transform().find("Hips/Spine/LeftUpperArm")->setLocalEulerAngles({0, 0, -90});
    world.stepFrames(1);
    const Matrix4x4& raised = system->lastFrame().cameras[0].opaque.empty() ? m : system->lastFrame().bones[static_cast<std::size_t>(bones) + 5];
    EXPECT_LT(Vector3::distance(raised.multiplyPoint3x4(rest), hand->position()), 1e-3f);
    EXPECT_GT(Vector3::distance(hand->position(), rest), 0.3f);
}

TEST_F(CastTest, BodyShapesStandOnTheirFeetAtTheirOwnHeights) {
    struct Case {
        BodyShape shape;
        float minTop, maxTop;
    };
    const Case cases[] = {{BodyShape::Man, 1.72f, 1.9f},  {BodyShape::Woman, 1.6f, 1.78f}, {BodyShape::Granny, 1.48f, 1.66f},
                          {BodyShape::Child, 1.1f, 1.3f}, {BodyShape::Guard, 1.78f, 1.98f}};
    for (const Case& c : cases) {
        FigureDef d;
        d.shape = c.shape;
        d.hairStyle = HairStyle::Bun;
        d.helmet = c.shape == BodyShape::Guard;
        d.breastplate = d.shoulderPads = d.cape = c.shape == BodyShape::Guard;
        d.legwear = c.shape == BodyShape::Woman ? Legwear::Skirt : Legwear::Trousers;
        GameObject& g = GameObject::create("person");
        Figure f = Figures::build(g, d);
        Mesh* mesh = f.body->mesh().get();
        ASSERT_NE(mesh, nullptr);
        const Bounds b = mesh->bounds();
        EXPECT_NEAR(b.min().y, 0.0f, 0.02f) << static_cast<int>(c.shape);
        EXPECT_GT(b.max().y, c.minTop) << static_cast<int>(c.shape);
        EXPECT_LT(b.max().y, c.maxTop) << static_cast<int>(c.shape);
        EXPECT_EQ(mesh->boneWeights().count(), mesh->vertexCount());
        for (const BoneWeight& w : mesh->boneWeights()) {
            ASSERT_NEAR(w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3], 1.0f, 1e-4f);
            ASSERT_LE(w.index[0], 15);
            ASSERT_LE(w.index[1], 15);
        }
        const bool armoured = c.shape == BodyShape::Guard;
        EXPECT_EQ(mesh->getTriangles(Figures::Armour).count() > 0, armoured);
        EXPECT_EQ(mesh->getTriangles(Figures::Cape).count() > 0, armoured);
        // The same kind of person shares one mesh; a figure's colours live in its own materials.
        GameObject& twin = GameObject::create("twin");
        FigureDef other = d;
        other.top = Color::red();
        Figure t = Figures::build(twin, other);
        EXPECT_EQ(t.body->mesh(), f.body->mesh());
        EXPECT_NE(t.bodyMaterial, f.bodyMaterial);
        for (const std::string& s : Figures::socketNames()) EXPECT_NE(findDeep(g.transform(), s.c_str()), nullptr) << s;
    }
    // A taller guard is the same shape, scaled, points included.
    FigureDef big;
    big.shape = BodyShape::Guard;
    big.heightScale = 1.2f;
    GameObject& g = GameObject::create("big guard");
    Figures::build(g, big);
    EXPECT_NEAR(g.transform().find("Hips")->localPosition().y, 0.97f * 1.2f, 1e-4f);
}

TEST_F(CastTest, EyesBlinkNowAndThenAndNotAllAtOnce) {
    int shutA = 0, shutB = 0, together = 0;
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    Figure fa = Figures::build(a, FigureDef{});
    Figure fb = Figures::build(b, FigureDef{});
    for (int i = 0; i < 600; ++i) {
        const float t = i / 60.0f;
        const bool sa = fa.body->eyeOpening(t) < 0.5f, sb = fb.body->eyeOpening(t) < 0.5f;
        shutA += sa;
        shutB += sb;
        together += sa && sb;
    }
    // About one blink every three to five seconds, each a tenth of a second or so.
    EXPECT_GE(shutA, 6);
    EXPECT_LE(shutA, 40);
    EXPECT_GE(shutB, 6);
    EXPECT_LT(together, std::min(shutA, shutB));
}

TEST_F(CastTest, CharacterHasEveryNamedPointInPlace) {
    GameObject& root = GameObject::create("npc");
    root.transform().setPosition({5, 0, 0});
    Figure f = Figures::buildCharacter(root, {0.2f, 0.3f, 0.8f, 1}, {0.9f, 0.7f, 0.55f, 1});
    for (const char* n : {"LeftHand", "RightHand", "LeftFoot", "RightFoot", "Head", "Spine", "LeftUpperArm",
                          "LeftLowerArm", "RightUpperArm", "RightLowerArm"})
        ASSERT_NE(findDeep(root.transform(), n), nullptr) << n;
    for (const auto& n : Figures::pointNames()) EXPECT_NE(findDeep(root.transform(), n), nullptr) << n;
    auto pos = [&](const char* n) { return findDeep(root.transform(), n)->position(); };
    EXPECT_GT(pos("Head").y, pos("Spine").y);
    EXPECT_GT(pos("Spine").y, pos("LeftHand").y);
    EXPECT_LT(pos("LeftHand").x, 5);  // left is -x for a figure facing +z
    EXPECT_GT(pos("RightHand").x, 5);
    EXPECT_NEAR(pos("LeftFoot").y, 0.07f, 0.05f);
    ASSERT_EQ(f.renderers.size(), 1u);  // one smooth body
    // Posing a point moves what hangs on it.
    Transform& arm = *findDeep(root.transform(), "LeftUpperArm");
    const Vector3 handBefore = pos("LeftHand");
    arm.setLocalEulerAngles({0, 0, -90});
    EXPECT_GT(Vector3::distance(pos("LeftHand"), handBefore), 0.3f);
    EXPECT_GT(f.head->bounds().max().y, 1.75f);
}

// The stands' cut-out cards: every texel of the fan is on a card, the shirt layer holds the
// shirt and nothing else, each pose reads its own frames, and the arms go up in the cheer.
TEST(CrowdCards, CardsHoldTheWholeFanWithTheShirtOnItsOwnLayer) {
    FigureDef fan;
    const Figures::CrowdCards cards = Figures::crowdCards(fan);
    ASSERT_TRUE(cards.sitting && cards.cheering && cards.texture);
    EXPECT_EQ(Figures::crowdCards(fan).texture.get(), cards.texture.get());  // shared
    const Texture& tex = *cards.texture;
    const int fw = tex.width() / 4, h = tex.height();
    auto alpha = [&](int frame, int x, int y) { return tex.getPixel(frame * fw + x, y).a; };
    auto topRow = [&](int frame) {
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < fw; ++x)
                if (alpha(frame, x, y) > 0) return y;
        return -1;
    };
    int body = 0, shirt = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < fw; ++x) {
            body += alpha(0, x, y) > 0;
            shirt += alpha(1, x, y) > 0;
            if (alpha(1, x, y) > 0) EXPECT_GT(alpha(0, x, y), 0.0f) << "shirt outside the body at " << x << "," << y;
        }
    EXPECT_GT(shirt, body / 10);
    EXPECT_LT(shirt, body * 3 / 4);
    EXPECT_GT(topRow(2), topRow(0) + h / 10);  // arms above the head
    for (int pose = 0; pose < 2; ++pose) {
        const Mesh& m = *(pose == 0 ? cards.sitting : cards.cheering);
        EXPECT_LT(m.triangles().count() * 2, Figures::crowdMesh(fan, pose == 1)->triangles().count());
        for (const Vector2& t : m.uv()) {
            EXPECT_GE(t.x, pose * 0.5f - 1e-5f);
            EXPECT_LE(t.x, pose * 0.5f + 0.5f + 1e-5f);
        }
        // Every covered texel of either layer lies under a front triangle of its layer.
        const List<int> tris = m.triangles();
        for (int layer = 0; layer < 2; ++layer) {
            int missed = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < fw; ++x) {
                    if (alpha(2 * pose + layer, x, y) <= 0) continue;
                    const Vector2 p{((2 * pose + layer) * fw + x + 0.5f) / tex.width(), (y + 0.5f) / h};
                    bool under = false;
                    for (int i = 0; i + 2 < tris.count() && !under; i += 3) {
                        const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
                        if (m.normals()[a].z <= 0 || (m.colors()[a].a < 0.01f) != (layer == 1)) continue;
                        const Vector2 A = m.uv()[a], B = m.uv()[b], C = m.uv()[c];
                        auto side = [](Vector2 o, Vector2 q, Vector2 r) { return (q.x - o.x) * (r.y - o.y) - (q.y - o.y) * (r.x - o.x); };
                        const float d1 = side(A, B, p), d2 = side(B, C, p), d3 = side(C, A, p);
                        under = (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
                    }
                    missed += !under;
                }
            EXPECT_EQ(missed, 0) << "pose " << pose << " layer " << layer;
        }
    }
    // Fans of another skin are drawn apart, not taken from the first one's cache.
    FigureDef other;
    other.skin = Color(0.35f, 0.22f, 0.15f, 1);
    EXPECT_NE(Figures::crowdCards(other).texture.get(), cards.texture.get());
    EXPECT_NE(Figures::crowdMesh(other, false).get(), Figures::crowdMesh(fan, false).get());
}

// A kit or a number that names no texture: one line naming the figure and the field, and the
// figure wears a plain shirt of its top colour without patches, not the placeholder checker.
TEST_F(CastTest, AKitOrNumberNamingNoTextureIsOneLineAndLeftOff) {
    struct Case {
        const char* field;
        FigureDef def;
    };
    FigureDef kit, back, front;
    kit.kitTexture = "Uniform/UniformFootball_Atlantis";
    back.backNumber = "Numbers/numberMinusOne";
    front.frontNumber = "Numbers/numberMinusOne";
    for (const Case& c : {Case{"kitTexture", kit}, Case{"backNumber", back}, Case{"frontNumber", front}}) {
        SCOPED_TRACE(c.field);
        logs.clear();
        GameObject& g = GameObject::create("Keeper");
        FigureDef d = c.def;
        d.top = Color::red();
        Figure f = Figures::build(g, d);
        EXPECT_EQ(logs.countLevel(LogLevel::Error), 1);
        EXPECT_TRUE(logs.contains(std::string("Figure 'Keeper': ") + c.field)) << (logs.lines().empty() ? "" : logs.lines()[0].text);
        const auto& mats = f.body->sharedMaterials;
        EXPECT_FALSE(mats[Figures::Top]->mainTexture());
        EXPECT_EQ(mats[Figures::Top]->color(), Color::red());
        EXPECT_EQ(mats[Figures::BackNumber], mats[Figures::Top]);
        EXPECT_EQ(mats[Figures::FrontNumber], mats[Figures::Top]);
        EXPECT_EQ(f.body->mesh()->getTriangles(Figures::BackNumber).count(), 0);
    }
}

}  // namespace
}  // namespace dd
