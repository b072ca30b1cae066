// The orbit rig and target lock: turning by a drag on the right of the screen (not on the left
// 40 %, not over a button), a held finger keeping its rate, lifting stopping it, no turn while
// paused, the look pad while aiming; lock-on facing the guard and ignoring input, refused in
// archer mode, the archer button greyed while locked.
#include "character_fixture.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace dd::test {
namespace {

class RigTest : public CharacterTest {
public:
    RigTest() {
        ground();
        p = &player({0, 0, 0});
        r = &rig();
        frames(3);
    }
    float yaw() const { return r->transform().eulerAngles().y; }
    void finger(TouchPhase phase, float x, float y) {
        InputEvents::touch(1, phase, x, y);
        frame();
    }
    Player* p = nullptr;
    FreeLookCam* r = nullptr;
};

TEST_F(RigTest, ADragOnTheRightTurnsTheRigAndAHeldFingerKeepsTurning) {
    ASSERT_TRUE(r->Mobile);
    const float start = yaw();
    finger(TouchPhase::Began, 700, 300);
    finger(TouchPhase::Moved, 720, 300);  // 20 px: x = 2, 3 degrees a frame
    frame();
    const float afterDrag = yaw();
    EXPECT_GT(mathf::deltaAngle(start, afterDrag), 2.0f);
    finger(TouchPhase::Stationary, 720, 300);
    finger(TouchPhase::Stationary, 720, 300);
    EXPECT_NEAR(mathf::deltaAngle(afterDrag, yaw()), 6.0f, 0.1f) << "held still: the last rate goes on";
    finger(TouchPhase::Ended, 720, 300);
    frame();
    const float lifted = yaw();
    frames(5);
    EXPECT_FLOAT_EQ(yaw(), lifted) << "lifting the finger stops it";
}

TEST_F(RigTest, DragsOnTheLeftFortyPercentOrOverAButtonDoNotTurn) {
    const float start = yaw();
    finger(TouchPhase::Began, 300, 300);
    finger(TouchPhase::Moved, 399, 300);  // 1000 px wide: left of 400 is the joystick's side
    frames(3);
    finger(TouchPhase::Ended, 399, 300);
    EXPECT_FLOAT_EQ(yaw(), start);

    // A button on the right: a drag that starts on it is the button's.
    GameObject& canvasObject = GameObject::create("Hud");
    canvasObject.addComponent<Canvas>();
    canvasObject.addComponent<RectTransform>();
    GameObject& b = GameObject::create("JumpButton");
    b.transform().setParent(&canvasObject.transform(), false);
    RectTransform& rt = b.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = Vector2(0, 0);
    rt.pivot = Vector2(0.5f, 0.5f);
    rt.anchoredPosition = Vector2(800, 200);
    rt.sizeDelta = Vector2(200, 200);
    b.addComponent<Image>();
    b.addComponent<Button>();
    frame();
    finger(TouchPhase::Began, 800, 200);
    finger(TouchPhase::Moved, 830, 200);
    frames(3);
    finger(TouchPhase::Ended, 830, 200);
    EXPECT_FLOAT_EQ(yaw(), start);

    // The edge itself (width ÷ 2.5 = 400) still belongs to the joystick's side.
    struct Edge {
        float x;
        bool turns;
    };
    for (Edge e : {Edge{400, false}, Edge{401, true}}) {
        const float before = yaw();
        finger(TouchPhase::Began, e.x - 20, 450);
        finger(TouchPhase::Moved, e.x, 450);
        frame();
        finger(TouchPhase::Ended, e.x, 450);
        EXPECT_EQ(mathf::abs(mathf::deltaAngle(before, yaw())) > 1.0f, e.turns) << "a drag ending at x = " << e.x;
    }
}

TEST_F(RigTest, PausedTheRigDoesNotTurnButStillFollows) {
    finger(TouchPhase::Began, 700, 300);
    finger(TouchPhase::Moved, 730, 300);
    Time::setTimeScale(0);
    const float start = yaw();
    finger(TouchPhase::Moved, 760, 300);
    frames(5);
    EXPECT_FLOAT_EQ(yaw(), start);
    Time::setTimeScale(1);
    finger(TouchPhase::Ended, 760, 300);
    p->transform().setPosition({3, 0, 3});
    run(1.5f);
    EXPECT_LT(Vector3::distance(r->transform().position(), {3, 0, 3}), 0.05f) << "it follows the player";
}

TEST_F(RigTest, TheDragLetsGoWhenItsFingerIsCancelledOrTheGamePauses) {
    struct Case {
        const char* what;
        bool pause;  // else the touch is cancelled
    };
    for (Case c : {Case{"cancelled", false}, Case{"paused", true}}) {
        SCOPED_TRACE(c.what);
        finger(TouchPhase::Began, 700, 300);
        finger(TouchPhase::Moved, 720, 300);
        frame();
        ASSERT_GT(mathf::abs(r->x), 0.0f);
        if (c.pause) {
            Time::setTimeScale(0);
            frame();
            Time::setTimeScale(1);
            finger(TouchPhase::Stationary, 720, 300);  // still down, but not moving
        } else {
            finger(TouchPhase::Canceled, 720, 300);
        }
        const float still = yaw();
        frames(5);
        EXPECT_FLOAT_EQ(yaw(), still);
        finger(TouchPhase::Ended, 720, 300);
    }
}

TEST_F(RigTest, WhileAimingTheLookPadAxesTurnTheRig) {
    r->Archery = true;
    const float start = yaw();
    VirtualInput::setAxis("TouchX", 30);  // x = 30 × 0.02 × 5 = 3 → 4.5 degrees a frame
    frame();
    frame();
    VirtualInput::setAxis("TouchX", 0);
    EXPECT_NEAR(mathf::deltaAngle(start, yaw()), 4.5f, 0.1f);
}

TEST_F(RigTest, LockOnFacesTheGuardIgnoresDragsAndIsRefusedWhileAiming) {
    Enemy& g = guard("Guard", {6, 0, 6}, 225);
    g.viewRadius = 3;  // it does not notice the player
    run(0.3f);
    CameraLockOn& lock = *hub->lock;
    // The camera looks down +z; the guard at 45 degrees to the right is in its view.
    ASSERT_EQ(lock.visibleTargets.count(), 1);
    ASSERT_EQ(g.LockBtn->onClick.runtimeCount(), 1) << "its button is wired to this guard";
    g.LockBtn->onClick.invoke();
    EXPECT_TRUE(r->focus);
    EXPECT_TRUE(r->PlayerLock);
    EXPECT_EQ(r->focusTarget.get(), &g.transform());
    EXPECT_TRUE(p->Controller->BattleMode());
    EXPECT_TRUE(hub->unlock->gameObject().activeSelf());
    EXPECT_FALSE(hub->archer->isInteractable()) << "no archer mode while locked";
    EXPECT_FLOAT_EQ(r->Side, lock.LockSide) << "the camera steps aside so the player does not hide the guard";
    EXPECT_FLOAT_EQ(r->Height, -lock.LockRaise) << "and up";

    finger(TouchPhase::Began, 700, 300);
    finger(TouchPhase::Moved, 900, 300);
    run(3);
    finger(TouchPhase::Ended, 900, 300);
    EXPECT_NEAR(yaw(), 45.0f, 2.0f) << "it turns to the guard whatever the finger does";
    EXPECT_NEAR(p->transform().eulerAngles().y, yaw(), 2.0f) << "the player faces the rig's heading";

    g.LockBtn->onClick.invoke();  // pressed again while locked: still one step aside
    hub->unlock->onClick.invoke();
    EXPECT_FALSE(r->focus);
    EXPECT_FLOAT_EQ(r->Side, 0) << "back behind him";
    EXPECT_FLOAT_EQ(r->Height, 0);
    EXPECT_FALSE(p->Controller->BattleMode());
    EXPECT_TRUE(hub->archer->isInteractable());
    EXPECT_FALSE(hub->unlock->gameObject().activeSelf());

    // In archer mode the lock is refused, and so is its release.
    p->Controller->setArcherMode(true);
    lock.BattleModeOn(Ref<Transform>(g.transform()));
    EXPECT_FALSE(r->focus);
    p->Controller->setArcherMode(false);
    lock.BattleModeOn(Ref<Transform>(g.transform()));
    p->Controller->setArcherMode(true);
    lock.BattleModeOff();
    EXPECT_TRUE(r->focus) << "the unlock button does nothing while aiming";
}

TEST_F(RigTest, OnlyGuardsTheCameraSeesShowTheirRingAndBar) {
    Enemy& behind = guard("Behind", {0, 0, -10});
    Enemy& walled = guard("Walled", {0, 0, 10}, 180);
    Enemy& open = guard("Open", {6, 0, 6}, 180);
    behind.viewRadius = walled.viewRadius = open.viewRadius = 1;
    box("Wall", {0, 1.5f, 5}, {4, 3, 0.3f});
    run(0.3f);
    ASSERT_EQ(hub->lock->visibleTargets.count(), 1);
    EXPECT_EQ(behind.LockBtn->onClick.runtimeCount(), 0);
    EXPECT_EQ(walled.LockBtn->onClick.runtimeCount(), 0);
    EXPECT_FALSE(behind.LockBtn->gameObject().activeSelf()) << "behind the camera: nothing gives it away";
    EXPECT_FALSE(walled.LockBtn->gameObject().activeSelf()) << "behind a wall";
    EXPECT_TRUE(open.LockBtn->gameObject().activeSelf());
    EXPECT_TRUE(open.inPlayersView());

    // In battle its bar shows too, until it steps behind the wall.
    open.currentStates = CurrentStates::Battle;
    open.applyStateTable();
    EXPECT_TRUE(open.healthBar->gameObject().activeSelf());
    open.transform().setPosition({0, 0, 8});
    run(0.12f);
    EXPECT_FALSE(open.inPlayersView());
    EXPECT_FALSE(open.LockBtn->gameObject().activeSelf());
    EXPECT_FALSE(open.healthBar->gameObject().activeSelf());
    open.transform().setPosition({6, 0, 6});
    run(0.12f);
    EXPECT_TRUE(open.LockBtn->gameObject().activeSelf()) << "back in view";

    // A mission's fly-over switches the rig off: the player looks at nobody, nothing floats.
    hub->lock->gameObject().setActive(false);
    run(0.3f);
    EXPECT_FALSE(open.inPlayersView());
    EXPECT_FALSE(open.LockBtn->gameObject().activeSelf());
    EXPECT_FALSE(open.healthBar->gameObject().activeSelf());
    hub->lock->gameObject().setActive(true);
    run(0.3f);
    EXPECT_TRUE(open.LockBtn->gameObject().activeSelf()) << "the view is the player's again";
}

}  // namespace
}  // namespace dd::test
