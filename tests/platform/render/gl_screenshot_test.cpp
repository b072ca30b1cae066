// The OpenGL window back end under a real (or virtual) display: a lit box, a blended quad
// over it, a button with a label and a half-alpha full-screen fade, checked pixel by pixel
// in the screenshot. Skips when no display can be opened; CTest runs it under xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/figures.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/post_effect.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace dd {
namespace {

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Screen convention: origin bottom-left, y up.
    Color at(int x, int y) const {
        const unsigned char* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 3];
        return Color::fromBytes(p[0], p[1], p[2]);
    }
};

Png load(const std::string& path) {
    Png p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
    if (data) {
        p.px.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 3);
        stbi_image_free(data);
    }
    return p;
}

void expectColor(const Png& png, int x, int y, Color want, float tol = 10 / 255.0f) {
    Color got = png.at(x, y);
    EXPECT_NEAR(got.r, want.r, tol) << "red at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tol) << "green at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tol) << "blue at " << x << "," << y;
}

class GlScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        RenderSettings::reset();
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.renderScale = 1;  // pixel-exact checks: no automatic render scale
        std::string error;
        auto r = createGlRenderer(o, error);
        if (!r) GTEST_SKIP() << error;
        system = &world.addSystem(std::make_unique<RenderSystem>(std::move(r)));
        ASSERT_EQ(Screen::width(), 1280);
        ASSERT_EQ(Screen::height(), 720);
    }
    std::string shot(const char* name) {
        std::string path = std::string(::testing::TempDir()) + name;
        if (const char* keep = std::getenv("DD_SCREENSHOT_DIR")) path = std::string(keep) + "/" + name;
        EXPECT_TRUE(system->screenshot(path));
        return path;
    }
    World world;
    RenderSystem* system = nullptr;
};

TEST_F(GlScreenshot, LitBoxBlendedQuadButtonAndFadeLandWhereExpected) {
    GameObject& camObj = GameObject::create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 0, -5});
    Camera& cam = camObj.addComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0.1f, 0.1f, 0.3f, 1};

    GameObject& sun = GameObject::create("Sun");
    sun.addComponent<Light>().intensity = 0.5f;  // shining along +z, straight onto the faces we see
    RenderSettings::ambientLight() = {0.2f, 0.2f, 0.2f, 1};
    RenderSettings::hemisphereAmbient() = false;  // the flat ambient above, on every face

    GameObject& box = createPrimitive(PrimitiveType::Cube, "Box");
    box.transform().setLocalScale({2, 2, 2});
    box.getComponent<MeshRenderer>()->setSharedMaterial(makeColorMaterial({0.6f, 0, 0, 1}));

    GameObject& glass = createPrimitive(PrimitiveType::Quad, "Glass");
    glass.transform().setPosition({1, 0, -1.5f});
    glass.transform().setLocalScale({1.2f, 1.2f, 1});
    glass.getComponent<MeshRenderer>()->setSharedMaterial(makeColorMaterial({0, 0, 1, 0.5f}, "Transparent/Diffuse"));

    world.stepFrames(1);  // the first frame has no overlay yet
    Draw2D::clear();
    // The overlay of the frame: submitted during it, as the UI does from LateUpdate.
    struct Submit : WorldSystem {
        void render() override {
            Draw2D::rect({100, 100, 300, 80}, {0, 0.8f, 0, 1}, 0);
            Draw2D::text({100, 100, 300, 80}, "PLAY", 48, Color::white(), TextAnchor::MiddleCenter, true, 1);
            Draw2D::rect({0, 0, 1280, 720}, {0, 0, 0, 0.5f}, 10);
        }
        int order() const override { return 10; }
    };
    world.addSystem(std::make_unique<Submit>());
    world.stepFrames(1);
    const Png png = load(shot("render_scene.png"));
    ASSERT_EQ(png.w, 1280);
    ASSERT_EQ(png.h, 720);

    // Every expectation is halved by the full-screen fade on top.
    const float lit = 0.6f * (0.2f + 0.5f);  // box face: colour * (ambient + light)
    expectColor(png, 600, 360, {lit * 0.5f, 0, 0});
    expectColor(png, 20, 700, {0.05f, 0.05f, 0.15f});  // background
    // Blended quad over the box: half its own lit colour, half the box.
    const float glassLit = 0.7f;
    expectColor(png, 750, 360, {lit * 0.5f * 0.5f, 0, glassLit * 0.5f * 0.5f});
    // Blended quad over the background.
    expectColor(png, 880, 360, {0.05f * 0.5f, 0.05f * 0.5f, (0.3f * 0.5f + glassLit * 0.5f) * 0.5f});
    // The button, away from its label, and white-ish label pixels inside it.
    expectColor(png, 110, 110, {0, 0.4f, 0});
    int labelPixels = 0;
    for (int y = 100; y < 180; ++y)
        for (int x = 100; x < 400; ++x) {
            Color c = png.at(x, y);
            labelPixels += c.r > 0.4f && c.g > 0.4f && c.b > 0.4f;
        }
    EXPECT_GT(labelPixels, 600);
    // The label is centred in the button.
    long sumX = 0;
    int n = 0;
    for (int y = 100; y < 180; ++y)
        for (int x = 100; x < 400; ++x)
            if (png.at(x, y).r > 0.4f) {
                sumX += x;
                ++n;
            }
    ASSERT_GT(n, 0);
    EXPECT_NEAR(static_cast<float>(sumX) / n, 250, 12);
}

TEST_F(GlScreenshot, SkyGradientAndSwitchablePostEffect) {
    GameObject& camObj = GameObject::create("Main Camera");
    camObj.transform().setPosition({0, 1, 0});
    camObj.addComponent<Camera>();
    auto& fx = camObj.addComponent<PostEffect>();
    fx.vignette = 1;
    fx.saturation = 1;
    fx.contrast = 1;
    fx.setEnabled(false);
    world.stepFrames(1);
    const Png plain = load(shot("render_sky.png"));
    ASSERT_EQ(plain.w, 1280);
    // Above the horizon the sky is bluer at the top than at the horizon.
    EXPECT_GT(plain.at(640, 715).b - plain.at(640, 715).r, plain.at(640, 370).b - plain.at(640, 370).r);
    fx.setEnabled(true);
    world.stepFrames(1);
    const Png graded = load(shot("render_sky_vignette.png"));
    ASSERT_EQ(graded.w, 1280);
    // The vignette darkens the corners and leaves the centre alone.
    EXPECT_LT(graded.at(5, 715).b, plain.at(5, 715).b - 0.2f);
    EXPECT_NEAR(graded.at(640, 400).b, plain.at(640, 400).b, 0.03f);
}

TEST_F(GlScreenshot, FiguresAndEffectsDrawWhereTheCameraProjectsThem) {
    GameObject& camObj = GameObject::create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 1.2f, -4});
    Camera& cam = camObj.addComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({30, 20, 0});
    sun.addComponent<Light>();
    const Color skin{0.9f, 0.7f, 0.55f, 1};
    GameObject& dad = GameObject::create("Dad");
    dad.transform().setPosition({-0.8f, 0, 0});
    dad.transform().setEulerAngles({0, 180, 0});  // facing the camera
    Figure f = Figures::buildCharacter(dad, {0.2f, 0.3f, 0.8f, 1}, skin);
    GameObject& keeper = GameObject::create("Keeper");
    keeper.transform().setPosition({0.8f, 0, 0});
    keeper.transform().setEulerAngles({0, 180, 0});
    FigureDef kit;
    kit.kitTexture = "Materials/Fabric";
    kit.legwear = Legwear::Shorts;
    kit.kitSocks = true;
    kit.skin = skin;
    Figures::build(keeper, kit);
    GameObject& confetti = GameObject::create("Confetti");
    confetti.transform().setPosition({0, 2.4f, 0});
    auto& burst = confetti.addComponent<ParticleBurst>();
    burst.count = 60;
    burst.spreadAngle = 180;
    burst.lifetime = 5;
    burst.speed = 1.5f;
    burst.palette = {Color::red(), Color::yellow(), Color::green(), Color::cyan()};
    world.stepFrames(20);
    const Png png = load(shot("render_figures.png"));
    ASSERT_EQ(png.w, 1280);
    // The middle of the face, where the camera says the head is, shows lit skin.
    // The cheek, below the eye and beside the nose (the figure faces -z here).
    const Vector3 face = cam.worldToScreenPoint(f.headPoint->position() + Vector3{0.05f, 0.09f, -0.12f});
    const Color c = png.at(static_cast<int>(face.x), static_cast<int>(face.y));
    EXPECT_GT(c.r, 0.3f);
    EXPECT_GT(c.r, c.b);  // skin, not the blue shirt or the black background
    EXPECT_GT(c.g, c.b);
    // The shirt under it is blue.
    const Vector3 chest = cam.worldToScreenPoint(dad.transform().find("Hips/Spine")->position() + Vector3{0, 0.2f, -0.1f});
    const Color s = png.at(static_cast<int>(chest.x), static_cast<int>(chest.y));
    EXPECT_GT(s.b, s.r);
    // Confetti shows up somewhere above the figures.
    int coloured = 0;
    for (int y = 500; y < 720; y += 2)
        for (int x = 0; x < 1280; x += 2) coloured += png.at(x, y).r + png.at(x, y).g + png.at(x, y).b > 0.6f;
    EXPECT_GT(coloured, 20);
}

}  // namespace
}  // namespace dd

namespace dd {
namespace {

// Every body shape side by side on a lit ground: each stands on its own shadow, shows a face
// (skin between the eyes' darker pixels) and the guard's armour catches a highlight.
TEST_F(GlScreenshot, BodyShapesStandOnTheirShadowsWithFaces) {
    GameObject& camObj = GameObject::create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 1.3f, -6.5f});
    camObj.transform().setEulerAngles({6, 0, 0});
    Camera& cam = camObj.addComponent<Camera>();
    cam.fieldOfView = 40;
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({55, -25, 0});
    sun.addComponent<Light>();
    GameObject& ground = createPrimitive(PrimitiveType::Cube, "Ground");
    ground.transform().setLocalScale({30, 0.1f, 30});
    ground.transform().setPosition({0, -0.05f, 0});
    ground.getComponent<MeshRenderer>()->setSharedMaterial(makeColorMaterial({0.8f, 0.8f, 0.78f, 1}));
    struct Person {
        BodyShape shape;
        HairStyle hair;
        Color top, hairColor;
    };
    const Person people[] = {{BodyShape::Man, HairStyle::Short, {0.2f, 0.4f, 0.8f, 1}, {0.25f, 0.15f, 0.08f, 1}},
                             {BodyShape::Woman, HairStyle::Long, {0.85f, 0.25f, 0.35f, 1}, {0.55f, 0.32f, 0.12f, 1}},
                             {BodyShape::Child, HairStyle::Spiky, {1.0f, 0.75f, 0.1f, 1}, {0.15f, 0.1f, 0.06f, 1}},
                             {BodyShape::Granny, HairStyle::Bun, {0.5f, 0.35f, 0.6f, 1}, {0.85f, 0.85f, 0.85f, 1}},
                             {BodyShape::Guard, HairStyle::Short, {0.45f, 0.1f, 0.12f, 1}, {0.2f, 0.2f, 0.2f, 1}}};
    std::vector<Figure> figs;
    for (int i = 0; i < 5; ++i) {
        GameObject& g = GameObject::create("Person");
        g.transform().setPosition({-3.2f + i * 1.6f, 0, 0});
        g.transform().setEulerAngles({0, 180, 0});
        FigureDef d;
        d.shape = people[i].shape;
        d.hairStyle = people[i].hair;
        d.top = people[i].top;
        d.hair = people[i].hairColor;
        d.legwear = d.shape == BodyShape::Woman ? Legwear::Skirt : Legwear::Trousers;
        d.helmet = d.breastplate = d.shoulderPads = d.cape = d.shape == BodyShape::Guard;
        d.blink = false;
        figs.push_back(Figures::build(g, d));
    }
    world.stepFrames(3);
    const Png png = load(shot("render_lineup.png"));
    ASSERT_EQ(png.w, 1280);
    for (std::size_t i = 0; i < figs.size(); ++i) {
        if (i == 4) continue;  // the guard's face is under a helmet brim
        Transform& head = *figs[i].headPoint;
        // The cheek below the eye (the figures face -z, so their left cheek is at +x here).
        const float k = i == 2 ? 0.9f : 1.0f;
        const Vector3 cheek = cam.worldToScreenPoint(head.position() + Vector3{0.045f, 0.1f * k, -0.11f});
        const Color c = png.at(static_cast<int>(cheek.x), static_cast<int>(cheek.y));
        EXPECT_GT(c.r, c.b + 0.1f) << "skin on figure " << i;
        // An eye: the darkest pixel near where the iris is.
        const Vector3 eye = cam.worldToScreenPoint(head.position() + Vector3{0.05f * k, 0.135f * k, -0.12f});
        float darkest = 1;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const Color e = png.at(static_cast<int>(eye.x) + dx, static_cast<int>(eye.y) + dy);
                darkest = std::min(darkest, (e.r + e.g + e.b) / 3);
            }
        EXPECT_LT(darkest, c.g * 0.6f) << "an eye on figure " << i;
    }
    // The shadows fall away from the sun (towards +x, +z here): darker ground beside each foot
    // than the same ground far from anyone.
    const Vector3 open = cam.worldToScreenPoint({0.8f, 0, -2.5f});
    const float lit = png.at(static_cast<int>(open.x), static_cast<int>(open.y)).g;
    int shadowed = 0;
    for (std::size_t i = 0; i < figs.size(); ++i) {
        const Vector3 foot = figs[i].body->transform().position();
        float darkest = 1;
        for (float dx = 0.05f; dx < 0.8f; dx += 0.05f)
            for (float dz = 0.0f; dz < 0.8f; dz += 0.05f) {
                const Vector3 p = cam.worldToScreenPoint(foot + Vector3{dx, 0.01f, dz});
                darkest = std::min(darkest, png.at(static_cast<int>(p.x), static_cast<int>(p.y)).g);
            }
        shadowed += darkest < lit * 0.75f;
    }
    EXPECT_EQ(shadowed, 5);
}

}  // namespace
}  // namespace dd

namespace dd {
namespace {

// A close-up of a face: when the blink comes round, the dark of the eyes shrinks to a line.
TEST_F(GlScreenshot, EyesCloseOnScreenWhenTheyBlink) {
    GameObject& camObj = GameObject::create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 1.68f, -0.75f});
    Camera& cam = camObj.addComponent<Camera>();
    cam.fieldOfView = 30;
    cam.nearClipPlane = 0.05f;
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({35, 10, 0});  // from behind the camera onto the face
    sun.addComponent<Light>();
    GameObject& g = GameObject::create("Face");
    g.transform().setEulerAngles({0, 180, 0});
    Figure f = Figures::build(g, FigureDef{});
    // The band of the face where the eyes are, from the head point's place on the screen.
    const Vector3 eyes = cam.worldToScreenPoint(f.headPoint->position() + Vector3{0, 0.14f, -0.12f});
    auto darkPixels = [&](const char* name) {
        const Png png = load(shot(name));
        int dark = 0;
        for (int y = static_cast<int>(eyes.y) - 60; y < static_cast<int>(eyes.y) + 60; ++y)
            for (int x = static_cast<int>(eyes.x) - 200; x < static_cast<int>(eyes.x) + 200; ++x) {
                const Color c = png.at(x, y);
                dark += c.r + c.g + c.b < 0.45f;
            }
        return dark;
    };
    auto stepUntil = [&](bool shut) {
        for (int i = 0; i < 600; ++i) {
            world.stepFrames(1);
            const float open = f.body->eyeOpening(Time::unscaledTime());
            if (shut ? open < 0.2f : open > 0.99f) return true;
        }
        return false;
    };
    ASSERT_TRUE(stepUntil(false));
    const int open = darkPixels("render_eyes_open.png");
    ASSERT_TRUE(stepUntil(true));
    const int shut = darkPixels("render_eyes_shut.png");
    EXPECT_GT(open, 400);        // two dark irises fill a good patch of the close-up
    EXPECT_LT(shut, open * 0.6);  // and mostly vanish in a blink
}

}  // namespace
}  // namespace dd
