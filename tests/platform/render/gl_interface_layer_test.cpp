// The interface's cached layer in the real window: an interface that stands still is drawn
// once into its layer and laid over later frames (by the stretch of a scaled 3D pass, or on
// the tiles it covers at full size), and those frames look as the one drawn straight; a
// command that moves and an image whose pixels change are drawn anew. Skips without a display.
#include "platform/render/gl_shot.h"

#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace dd::test {
namespace {

class GlInterfaceLayer : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        log::setEcho(false);
        RenderSettings::reset();
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.renderScale = GetParam();
        std::string error;
        auto r = createGlRenderer(o, error);
        if (!r) GTEST_SKIP() << error;
        system = &world.addSystem(std::make_unique<RenderSystem>(std::move(r)));
        GameObject& camObj = GameObject::create("Main Camera");
        camObj.setTag("MainCamera");
        camObj.transform().setPosition({0, 0, -5});
        Camera& cam = camObj.addComponent<Camera>();
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = {0.1f, 0.2f, 0.4f, 1};
        GameObject& box = createPrimitive(PrimitiveType::Cube, "Box");
        box.transform().setLocalScale({2, 2, 2});
        box.getComponent<MeshRenderer>()->setSharedMaterial(makeColorMaterial({0.7f, 0.4f, 0.1f, 1}, "Unlit/Color"));
        std::vector<std::uint8_t> px(8 * 8 * 4, 255);
        picture = Textures::add("Test/LayerPicture", 8, 8, px);
    }
    void TearDown() override { log::setEcho(true); }

    // The frame's interface: a button with a label, a soft translucent card, a picture and a
    // half fade over the whole screen; the button stands at buttonX.
    void submit() {
        Draw2D::rect({buttonX, 100, 300, 80}, {0, 0.8f, 0, 1}, 0);
        Draw2D::text({buttonX, 100, 300, 80}, "PLAY", 48, Color::white(), TextAnchor::MiddleCenter, true, 1);
        DrawCommand card;
        card.rect = {700, 400, 360, 200};
        card.color = {1, 1, 1, 0.4f};
        card.radius = 24;
        card.softness = 6;
        card.layer = 2;
        Draw2D::submit(card);
        Draw2D::image({900, 100, 120, 120}, "Test/LayerPicture", Color::white(), 3);
        Draw2D::rect({0, 0, 1280, 720}, {0, 0, 0, 0.25f}, 10);
    }
    Png frame(const char* name) {
        struct Submit : WorldSystem {
            GlInterfaceLayer* test;
            void render() override { test->submit(); }
            int order() const override { return 10; }
        };
        if (!submitter) {
            auto s = std::make_unique<Submit>();
            s->test = this;
            submitter = &world.addSystem(std::move(s));
        }
        world.stepFrames(1);
        std::string path = std::string(::testing::TempDir()) + name;
        EXPECT_TRUE(system->screenshot(path));
        return load(path);
    }
    static int worstDifference(const Png& a, const Png& b) {
        int worst = 0;
        for (std::size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) worst = std::max(worst, std::abs(a.px[i] - b.px[i]));
        return worst;
    }

    World world;
    RenderSystem* system = nullptr;
    WorldSystem* submitter = nullptr;
    Ref<Texture> picture;
    float buttonX = 100;
};

TEST_P(GlInterfaceLayer, AStillInterfaceLooksAsDrawnStraightAndChangesAreDrawnAnew) {
    auto layerDraws = [&] { return system->renderer().interfaceLayerDraws(); };
    const Png straight = frame("layer_first.png");  // a new interface: drawn straight
    ASSERT_EQ(straight.w, 1280);
    EXPECT_EQ(layerDraws(), 0);
    const Png built = frame("layer_built.png");     // the same again: drawn into the layer
    EXPECT_EQ(layerDraws(), 1);
    const Png reused = frame("layer_reused.png");   // and laid over from it
    EXPECT_EQ(layerDraws(), 1);
    EXPECT_LE(worstDifference(straight, built), 2);
    EXPECT_LE(worstDifference(straight, reused), 2);
    expectColor(reused, 110, 110, {0, 0.6f, 0});           // the button under the fade
    expectColor(reused, 20, 700, {0.075f, 0.15f, 0.3f});   // the background under the fade

    // The button moves: it is drawn where it is now, not where the layer had it.
    buttonX = 400;
    const Png moved = frame("layer_moved.png");
    expectColor(moved, 650, 110, {0, 0.6f, 0});
    EXPECT_LT(moved.at(110, 110).g, 0.3f);
    EXPECT_EQ(layerDraws(), 1) << "a changed interface is drawn straight";
    frame("layer_moved_again.png");
    const Png movedHeld = frame("layer_moved_held.png");
    EXPECT_EQ(layerDraws(), 2);
    EXPECT_LE(worstDifference(moved, movedHeld), 2);

    // The picture's pixels change under the same commands: the new picture shows.
    EXPECT_GT(movedHeld.at(960, 160).r, 0.6f);
    std::vector<std::uint8_t> black(8 * 8 * 4, 0);
    for (std::size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    picture->setPixels(black);
    const Png repainted = frame("layer_repainted.png");
    EXPECT_LT(repainted.at(960, 160).r, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(FullAndHalfSize, GlInterfaceLayer, ::testing::Values(1.0f, 0.5f));

}  // namespace
}  // namespace dd::test
