// The OpenGL window back end under a real (or virtual) display: a lit box, a blended quad
// over it, a button with a label and a half-alpha full-screen fade, checked pixel by pixel
// in the screenshot. Skips when no display can be opened; CTest runs it under xvfb-run.
#include "platform/render/gl_shot.h"

#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_effect.h"

namespace dd::test {
namespace {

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

}  // namespace
}  // namespace dd::test
