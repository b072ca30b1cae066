// The distance culler of the open world: children within the radius of the hub's player stay
// on, farther ones go off, one pass every Timer seconds starting Timer seconds after enabling;
// switched off it stops, switched on it starts again from the beginning.
#include "mission_fixture.h"
#include "story/optimizer.h"

namespace dd {
// The mission tests' stand-in hub, live while it exists; the culler only asks it for its player.
using CullingTestHub = StandInHub;

namespace test {
namespace {

struct OptimizerTest : StoryTest {
    StandInHub* hub = nullptr;
    GameObject* player = nullptr;
    GameObject* group = nullptr;
    Optimizer* optimizer = nullptr;
    double enabledAt = 0;

    OptimizerTest() {
        world.setHeadlessFrameTime(0.05f);
        player = &GameObject::create("Player");
        hub = &GameObject::create("Hub").addComponent<StandInHub>();  // live while it exists
        hub->player = player;
        // Built switched off so that each case sets the fields before the loop starts.
        group = &GameObject::create("Blocks");
        group->setActive(false);
        optimizer = &group->addComponent<Optimizer>();
    }
    GameObject& child(const std::string& name, Vector3 at) {
        GameObject& go = GameObject::create(name);
        go.transform().setParent(&group->transform(), false);
        go.transform().setPosition(at);
        return go;
    }
    /// Frames until scaled time reaches t (seconds since the group was enabled).
    void runTo(double t) {
        while (now() - enabledAt < t - 1e-6) frame();
    }
    void start() {
        frame();
        group->setActive(true);
        enabledAt = now();
    }
};

TEST_F(OptimizerTest, ChildExactlyAtTheRadiusStaysOnAndOneJustBeyondGoesOffAtTheNextPass) {
    GameObject& at = child("AtRadius", {90, 0, 120});        // 150 exactly
    GameObject& beyond = child("Beyond", {0, 0, -150.02f});  // just past it
    GameObject& above = child("Above", {0, 150.5f, 0});      // measured in 3D, not on the ground
    GameObject& near = child("Near", {10, 0, 0});
    near.setActive(false);
    start();
    runTo(0.95);
    EXPECT_TRUE(beyond.activeSelf()) << "no pass before Timer has run";
    EXPECT_FALSE(near.activeSelf());
    runTo(1.0);
    EXPECT_TRUE(at.activeSelf());
    EXPECT_FALSE(beyond.activeSelf());
    EXPECT_FALSE(above.activeSelf());
    EXPECT_TRUE(near.activeSelf()) << "a near child is switched back on";
}

TEST_F(OptimizerTest, PassesFollowThePlayerEveryTimerSeconds) {
    optimizer->Timer = 0.5f;
    optimizer->OptimizerRadius = 20;
    GameObject& east = child("East", {30, 0, 0});
    start();
    runTo(0.5);
    EXPECT_FALSE(east.activeSelf());
    player->transform().setPosition({25, 0, 0});
    runTo(0.95);
    EXPECT_FALSE(east.activeSelf()) << "waits for the next pass";
    runTo(1.0);
    EXPECT_TRUE(east.activeSelf());
}

TEST_F(OptimizerTest, SwitchedOffItStopsAndSwitchedOnItStartsAgainFromTheBeginning) {
    GameObject& far = child("Far", {400, 0, 0});
    start();
    runTo(1.0);
    ASSERT_FALSE(far.activeSelf());
    runTo(1.5);
    group->setActive(false);
    far.setActive(true);
    runTo(3.0);
    EXPECT_TRUE(far.activeSelf()) << "no pass while the group is off";
    group->setActive(true);
    const double back = now();
    runTo(3.0 + 0.9);
    EXPECT_TRUE(far.activeSelf()) << "the old schedule is gone";
    while (now() - back < 1.0 - 1e-6) frame();
    EXPECT_FALSE(far.activeSelf()) << "first pass Timer seconds after switching on";

    // The component alone switched off stops its loop too, and starts one loop afresh.
    far.setActive(true);
    optimizer->setEnabled(false);
    world.runFor(2.0f);
    EXPECT_TRUE(far.activeSelf());
    optimizer->setEnabled(true);
    optimizer->setEnabled(false);
    optimizer->setEnabled(true);
    const double again = now();
    while (now() - again < 1.0 - 1e-6) frame();
    EXPECT_FALSE(far.activeSelf());
}

TEST_F(OptimizerTest, WithoutAHubOrPlayerAPassLeavesTheChildrenAlone) {
    GameObject& far = child("Far", {400, 0, 0});
    hub->player = nullptr;
    log::Capture cap;
    start();
    runTo(1.5);
    EXPECT_TRUE(far.activeSelf());
    LiveService<MissionHub>::reset();
    runTo(2.5);
    EXPECT_TRUE(far.activeSelf());
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
}

}  // namespace
}  // namespace test
}  // namespace dd
