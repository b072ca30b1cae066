// The fade overlay: alpha per overlay pass, what it draws, and the reset on every load.
#include "flow/fading.h"

#include "flow_fixture.h"
#include "platform/render/draw2d.h"
#include "platform/render/screen.h"

namespace dd {

class FadingTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        SceneManager::loadSceneNow("Start");
        GameObject& go = GameObject::create("Fader");
        dontDestroyOnLoad(go);
        fading = Ref<Fading>(go.addComponent<Fading>());
        world.stepFrames(1);
        // Drops whatever was drawn while the fader started, so tests count their own commands.
        Draw2D::clear();
    }
    Ref<Fading> fading;
};

TEST_F(FadingTest, EveryPassAdvancesAlphaAndDrawsTheTextureOverTheScreen) {
    EXPECT_EQ(Fading::Instance, fading) << "the last one created";
    fading->alpha = 1;
    fading->fadeDir = -1;
    // The step sets the frame time to 0.1 s but leaves alpha alone. Each overlay pass then moves
    // it by direction * 0.8 * 0.1, so two passes give 1, 0.92, 0.84.
    world.step(0.1f);  // a frame with no overlay pass moves nothing
    EXPECT_FLOAT_EQ(fading->alpha, 1.0f);
    Draw2D::clear();
    world.runGuiHooks();
    EXPECT_NEAR(fading->alpha, 1 - 0.8f * 0.1f, 1e-5f);
    world.runGuiHooks();  // a second pass in the same frame advances again
    EXPECT_NEAR(fading->alpha, 1 - 2 * 0.8f * 0.1f, 1e-5f);
    ASSERT_EQ(Draw2D::commands().size(), 2u);
    const DrawCommand& c = Draw2D::commands().back();
    EXPECT_EQ(c.texture, fading->FadeOutTexture);
    EXPECT_FLOAT_EQ(c.rect.width, static_cast<float>(Screen::width()));
    EXPECT_FLOAT_EQ(c.rect.height, static_cast<float>(Screen::height()));
    EXPECT_NEAR(c.color.a, fading->alpha, 1e-6f);
    EXPECT_EQ(c.layer, 1000) << "drawDepth -1000 draws on top";
}

TEST_F(FadingTest, AlphaSaturatesAndAFadeOutReturnsToFadeInOnTheNextLoad) {
    struct Case {
        int dir;
        float end;
    };
    for (const Case c : {Case{-1, 0.0f}, Case{1, 1.0f}}) {
        EXPECT_FLOAT_EQ(fading->BeginFade(c.dir), 0.8f);
        // 200 passes of 0.05 s cover 10 s, or 8 units of alpha at speed 0.8, far beyond the 0 to 1
        // range, so the end value must come from clamping. The second case starts from the 0 left
        // by the first.
        for (int i = 0; i < 200; ++i) {
            world.step(0.05f);
            world.runGuiHooks();
        }
        EXPECT_FLOAT_EQ(fading->alpha, c.end) << c.dir;
    }
    // The last case leaves the direction at 1, so the change to -1 below can be credited to the
    // load.
    ASSERT_EQ(fading->fadeDir, 1);
    SceneManager::loadSceneNow("Next");
    EXPECT_EQ(fading->fadeDir, -1);
}

}  // namespace dd
