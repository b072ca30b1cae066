// The gliding camera, the panel helpers and the network panel.
#include "flow/camera_move.h"
#include "flow/control_links.h"
#include "flow/internet_checker.h"
#include "flow/panel_controls.h"
#include "flow_fixture.h"
#include "platform/app/application.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

TEST_F(FlowTest, TheCameraGlidesByFrameTimeTimesSpeedAlongTheShorterArc) {
    struct Case {
        float speed;
        Vector3 pos;
        float yaw;
    };
    // From (0,0,0) facing 350° towards (10,0,0) facing 10°, one 0.1 s frame.
    const Case cases[] = {{0, {0, 0, 0}, 350}, {1, {1, 0, 0}, 352}, {5, {5, 0, 0}, 0}, {20, {10, 0, 0}, 10}};
    // The share of the way covered is 0.1 s times the speed. Speed 1 covers a tenth: x = 1, and 2°
    // of the 20° arc, so 352°. Speed 5 covers half: x = 5 and 350° + 10° = 0°. Speed 20 would give
    // 2, which is held at 1, so the camera lands on the target without overshooting.
    for (const Case& c : cases) {
        GameObject& target = GameObject::create("Spot");
        target.transform().setPosition({10, 0, 0});
        target.transform().setEulerAngles({0, 10, 0});
        GameObject& camGo = GameObject::create("Camera");
        camGo.transform().setEulerAngles({0, 350, 0});
        auto& cam = camGo.addComponent<cameraMove>();
        cam.trasitionSpeed = c.speed;
        cam.currentview = Ref<Transform>(target.transform());
        world.step(0.1f);  // Start
        // The first step may already have moved the camera, so its pose is put back and the next
        // step measures exactly one frame from a known start.
        camGo.transform().setPosition({0, 0, 0});
        camGo.transform().setEulerAngles({0, 350, 0});
        world.step(0.1f);
        EXPECT_NEAR(Vector3::distance(camGo.transform().position(), c.pos), 0, 1e-3f) << c.speed;
        // deltaAngle compares across the wrap at 360°, so a yaw of 359.999° still counts as equal
        // to 0°.
        EXPECT_NEAR(mathf::deltaAngle(camGo.transform().eulerAngles().y, c.yaw), 0, 1e-2f) << c.speed;
        // Both objects go at once, so no earlier camera or target is left in the world for the
        // next row.
        destroyImmediate(&camGo);
        destroyImmediate(&target);
    }
}

// The three groups start as empty references; a test fills only those it wants present, so an
// unset one plays the part of a missing scene object.
struct FakeFamily : Behaviour, FamilyControlsLink {
    DD_OBJECT(FakeFamily, Behaviour)
public:
    Ref<CanvasGroup> a, b, c;
    Ref<CanvasGroup> controlsGroup() const override { return a; }
    Ref<CanvasGroup> carControlsGroup() const override { return b; }
    Ref<CanvasGroup> minimapGroup() const override { return c; }
};
DD_REGISTER(FakeFamily) {}

// This link mixes two kinds of target: a whole object for the controls and a canvas group for the
// map.
struct FakeArchery : Behaviour, ArcheryControlsLink {
    DD_OBJECT(FakeArchery, Behaviour)
public:
    Ref<GameObject> controls;
    Ref<CanvasGroup> map;
    Ref<GameObject> controlsObject() const override { return controls; }
    Ref<CanvasGroup> miniMapGroup() const override { return map; }
};
DD_REGISTER(FakeArchery) {}

TEST_F(FlowTest, StopControlsHidesWhatIsThereAndSaysNothingAboutWhatIsNot) {
    GameObject& go = GameObject::create("Panel");
    auto& panel = go.addComponent<panelControls>();
    // LiveService is shared by the whole process, so a link left by another test is cleared here,
    // and both are cleared again further down before the fakes die.
    LiveService<FamilyControlsLink>::reset();
    LiveService<ArcheryControlsLink>::reset();
    panel.stopControls();  // the football scene: neither manager
    // The check covers every log level, not just errors: with neither manager the call is a silent
    // no-op.
    EXPECT_TRUE(capture.lines().empty());

    // A family manager whose minimap is missing, and an archery activity: the archery step
    // still runs, and the family groups before the missing one are hidden.
    auto& fam = GameObject::create("GameManager").addComponent<FakeFamily>();
    fam.a = Ref<CanvasGroup>(GameObject::create("Controls").addComponent<CanvasGroup>());
    fam.b = Ref<CanvasGroup>(GameObject::create("CarControls").addComponent<CanvasGroup>());
    auto& arch = GameObject::create("ArcheryManager").addComponent<FakeArchery>();
    arch.controls = Ref<GameObject>(GameObject::create("ArcheryControls"));
    arch.map = Ref<CanvasGroup>(GameObject::create("MiniMap").addComponent<CanvasGroup>());
    LiveService<FamilyControlsLink>::set(fam);
    LiveService<ArcheryControlsLink>::set(arch);
    panel.stopControls();
    EXPECT_FLOAT_EQ(fam.a->alpha, 0);
    EXPECT_FLOAT_EQ(fam.b->alpha, 0);
    // The archery controls are switched off as an object, while the groups stay active and only
    // drop to alpha 0.
    EXPECT_FALSE(arch.controls->activeSelf());
    EXPECT_FLOAT_EQ(arch.map->alpha, 0);
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 0);
    LiveService<FamilyControlsLink>::reset();
    LiveService<ArcheryControlsLink>::reset();

    panel.stopTime();
    // The scale becomes 0.0001 and not 0, so scaled time still creeps forward. It is static state,
    // hence the return to 1 for the tests that follow.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1e-4f);
    Time::setTimeScale(1);
}

TEST_F(FlowTest, TheNetworkPanelShowsExactlyWhileOffline) {
    GameObject& panel = GameObject::create("NoInternet");
    // The checker sits on its own object. On the panel it would be switched off together with it
    // and could not bring it back.
    auto& checker = GameObject::create("Checker").addComponent<InternetChecker>();
    checker.internetCheckerPanel = Ref<GameObject>(panel);
    // Going round twice covers both directions of change and shows that the checker keeps looking
    // after it has hidden the panel.
    for (bool offline : {true, false, true, false}) {
        Application::setReachabilityOverride(offline ? NetworkReachability::NotReachable
                                                     : NetworkReachability::ReachableViaLocalAreaNetwork);
        world.stepFrames(1);
        EXPECT_EQ(panel.activeSelf(), offline);
    }
    // The override outlives the test unless it is cleared.
    Application::reset();
}

}  // namespace dd
