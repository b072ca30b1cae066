// The loading displays: their bar and label maths, and the sequence frame by frame.
#include "flow/loading_sequence.h"

#include "flow_fixture.h"
#include "platform/core/type_builder.h"
#include "platform/ui/rect_transform.h"

namespace dd {

TEST(LoadingMaths, BarsAndLabelFollowProgress) {
    struct Case {
        float progress, barOnly, withPercent;
        const char* label;
    };
    // The bar-only value is progress / 0.99 and the percent value is progress / 0.9, both clamped
    // to 0..1. Progress 0.6 gives 0.606 for the one and 0.667 for the other, whose label rounds to
    // 67%. At 1.0 both quotients exceed 1 and are cut back, and -0.5 is raised to 0.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, "0%"},          {0.3f, 0.3f / 0.99f, 1.0f / 3, "33%"}, {0.45f, 0.45f / 0.99f, 0.5f, "50%"},
        {0.6f, 0.6f / 0.99f, 2.0f / 3, "67%"}, {0.9f, 0.9f / 0.99f, 1.0f, "100%"}, {1.0f, 1.0f, 1.0f, "100%"},
        {-0.5f, 0.0f, 0.0f, "0%"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(loading::barOnly(c.progress), c.barOnly, 1e-5f) << c.progress;
        EXPECT_NEAR(loading::withPercent(c.progress), c.withPercent, 1e-5f) << c.progress;
        EXPECT_EQ(loading::percentLabel(c.progress), c.label) << c.progress;
    }
    // The bar-only display never fills before the switch: the manager stops at 0.9.
    EXPECT_NEAR(loading::barOnly(0.9f), 0.90909f, 1e-4f);
}

// An empty behaviour whose sole use is to host the coroutines under test.
struct LoadProbe : Behaviour {
    DD_OBJECT(LoadProbe, Behaviour)
public:
};
DD_REGISTER(LoadProbe) {}

class LoadingSequenceTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        SceneManager::loadSceneNow("Start");
        GameObject& panelGo = GameObject::create("Panel");
        // Hidden at first, so a panel found active later was shown by the sequence.
        panelGo.setActive(false);
        panel = Ref<GameObject>(panelGo);
        GameObject& ui = GameObject::create("Bar");
        bar = Ref<Slider>(ui.addComponent<Slider>());
        label = Ref<Text>(GameObject::create("Label").addComponent<Text>());
        probe = Ref<LoadProbe>(GameObject::create("Probe").addComponent<LoadProbe>());
        world.stepFrames(1);
    }
    Ref<GameObject> panel;
    Ref<Slider> bar;
    Ref<Text> label;
    Ref<LoadProbe> probe;
};

TEST_F(LoadingSequenceTest, PercentDisplayShowsZeroAtOnceAndAHundredBeforeTheSwitch) {
    std::shared_ptr<AsyncOperation> held;
    // The coroutine runs up to its first yield inside this call, which is why the panel, the label
    // and the held operation can be checked before a frame is stepped.
    probe->StartCoroutine(loadWithPercent(std::string("Next"), panel, bar, label, &held));
    EXPECT_TRUE(panel->activeSelf()) << "the first step shows the panel";
    EXPECT_EQ(label->text, "0%") << "the display is updated in the same frame";
    EXPECT_TRUE(held != nullptr) << "the running load is held";
    std::vector<std::string> labels{label->text};
    float maxBar = bar->value;
    // Ten frames is a cap, so a load that never finishes fails the scene check below instead of
    // hanging the test.
    for (int i = 0; i < 10 && SceneManager::getActiveScene().name != "Next"; ++i) {
        world.stepFrames(1);
        // The label and bar belong to the Start scene and their references go empty when it is
        // unloaded. Skipping them then leaves the last text shown before the switch at the back of
        // the list.
        if (label) {
            labels.push_back(label->text);
            maxBar = std::max(maxBar, bar->value);
        }
    }
    EXPECT_EQ(SceneManager::getActiveScene().name, "Next");
    EXPECT_EQ(labels.back(), "100%");
    EXPECT_FLOAT_EQ(maxBar, 1.0f);
}

TEST_F(LoadingSequenceTest, BarOnlyDisplayStopsJustShortOfFullAndAcceptsBuildIndices) {
    // Build indices count from zero, so 2 is Third in the Start, Next, Third list.
    probe->StartCoroutine(loadWithBar(2, panel, bar));
    EXPECT_TRUE(panel->activeSelf());
    float maxBar = 0;
    for (int i = 0; i < 10 && SceneManager::getActiveScene().name != "Third"; ++i) {
        // Sampled before the step, because the step may switch scenes and take the bar with it.
        if (bar) maxBar = std::max(maxBar, bar->value);
        world.stepFrames(1);
    }
    EXPECT_EQ(SceneManager::getActiveScene().name, "Third");
    EXPECT_NEAR(maxBar, 0.9f / 0.99f, 1e-4f);
}

TEST_F(LoadingSequenceTest, AMissingSceneKeepsThePanelUp) {
    probe->StartCoroutine(loadWithBar(std::string("Nowhere"), panel, bar));
    world.stepFrames(20);
    EXPECT_EQ(SceneManager::getActiveScene().name, "Start");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(capture.contains("Nowhere"));
}

}  // namespace dd
