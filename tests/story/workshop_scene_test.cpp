// The story workshop scene, loaded from assets and played through in process: the same
// beats the scenario script walks, checked against the live objects.
#include <string>

#include "platform/anim/playable_director.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "story/level_count_manager.h"
#include "story_fixture.h"

namespace dd::test {
namespace {

struct WorkshopTest : StoryTest {
    WorkshopTest() {
        Screen::setSize(1280, 720);
        scene = SceneManager::loadSceneNow("StoryWorkshop");
        frame();
    }
    GameObject& at(const std::string& path) {
        GameObject* go = findByScenePath(path);
        if (!go) throw std::runtime_error("no object " + path);
        return *go;
    }
    Text& text(const std::string& path) { return *at(path).getComponent<Text>(); }
    float alpha(const std::string& path) { return at(path).getComponent<CanvasGroup>()->alpha; }
    Scene scene;
};

TEST_F(WorkshopTest, PlaysThroughFromTheIntroTriggerToTheCompletedActivity) {
    ASSERT_TRUE(scene.isValid());
    log::Capture cap;
    GameObject& player = at("/Player");
    PlayableDirector& director = *at("/Story").getComponent<PlayableDirector>();

    // The intro volume starts the cutscene and switches itself off.
    moveTo(player, {0, 1, 0});
    EXPECT_TRUE(director.isPlaying());
    EXPECT_FALSE(at("/IntroTrigger").activeSelf());
    EXPECT_TRUE(at("/CutsceneCamera").activeSelf());
    EXPECT_FLOAT_EQ(alpha("/Canvas/Hud"), 0.0f);
    ASSERT_TRUE(at("/Canvas/SkipButton").activeSelf());
    ASSERT_TRUE(UiAutomation::click(at("/Canvas/SkipButton")));
    EXPECT_NEAR(director.time(), 2.9, 0.05);
    world.runFor(0.3f);

    // Its end returns to gameplay, types the line, shows the objective, sets the counter.
    EXPECT_FALSE(director.isPlaying());
    EXPECT_FALSE(at("/CutsceneCamera").activeSelf());
    EXPECT_FLOAT_EQ(alpha("/Canvas/Hud"), 1.0f);
    EXPECT_FALSE(at("/Canvas/SkipButton").activeSelf());
    EXPECT_EQ(text("/Canvas/Hud/CountText").text, "3");
    world.runFor(2.5f);
    EXPECT_EQ(text("/Canvas/DialoguePanel/DialogueText").text, "The shed door is broken. Let's find some tools!");
    EXPECT_FLOAT_EQ(alpha("/Canvas/DialoguePanel"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("/Canvas/ObjectivesPanel"), 1.0f);

    // The doorway fires the attached follow-up: one tool, and the pick-up button is bound.
    moveTo(player, {0, 1, 6});
    EXPECT_EQ(text("/Canvas/Hud/CountText").text, "2");
    EXPECT_FALSE(at("/Story/Line1").activeSelf());
    ASSERT_TRUE(at("/Canvas/PickUp").activeSelf());
    moveTo(player, {0, 1, -8});
    moveTo(player, {0, 1, 6});
    EXPECT_EQ(text("/Canvas/Hud/CountText").text, "2") << "the follow-up detached itself";

    // The button works once per binding and starts the visible countdown.
    ASSERT_TRUE(UiAutomation::click(at("/Canvas/PickUp")));
    EXPECT_EQ(text("/Canvas/Hud/CountText").text, "1");
    EXPECT_FALSE(at("/Canvas/PickUp").activeSelf());
    EXPECT_TRUE(at("/Canvas/Countdown").activeSelf());
    EXPECT_EQ(text("/Canvas/Countdown").text, "3");
    world.runFor(3.5f);
    EXPECT_FALSE(at("/Canvas/Countdown").activeSelf());
    ASSERT_TRUE(at("/Canvas/Tutorial").activeSelf());
    EXPECT_FLOAT_EQ(alpha("/Canvas/ObjectivesPanel"), 1.0f) << "still within its 10 s";

    // Three tutorial pages; the last one's button counts the third tool.
    world.runFor(1.5f);
    EXPECT_EQ(text("/Canvas/Tutorial/TutorialText").text, "Walk with the stick on the left.");
    ASSERT_TRUE(UiAutomation::click(at("/Canvas/Tutorial/Next")));
    ASSERT_TRUE(UiAutomation::click(at("/Canvas/Tutorial/Next")));
    EXPECT_FALSE(at("/Canvas/Tutorial/Next").activeSelf());
    world.runFor(1.5f);
    EXPECT_EQ(text("/Canvas/Tutorial/TutorialText").text, "Three tools fix the shed!");
    ASSERT_TRUE(UiAutomation::click(at("/Canvas/Tutorial/Continue")));
    EXPECT_EQ(text("/Canvas/Hud/CountText").text, "0");
    EXPECT_FALSE(at("/Canvas/Tutorial").activeSelf());
    EXPECT_EQ(cap.count("Activity Complete"), 1);
    world.runFor(1.5f);
    EXPECT_FLOAT_EQ(alpha("/Canvas/ObjectivesPanel"), 0.0f) << "10 s are over";
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
    for (auto& l : cap.lines())
        if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
}

}  // namespace
}  // namespace dd::test
