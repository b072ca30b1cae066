// Touches and the mouse-as-finger profile, keys and axes, and the virtual-input service.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"

namespace dd {
namespace {

// Runs a world with the input system in it. A test queues device events, steps a frame and then
// reads the state, so each check looks at the result of exactly the frames it ran.
class InputTest : public ::testing::Test {
protected:
    // The system is added before the first step, since it is what turns queued events into the
    // state the tests read.
    InputTest() {
        log::setEcho(false);
        world.addSystem(std::make_unique<InputSystem>());
    }
    void frame() { world.step(1.0f / 60.0f); }
    World world;
};

TEST_F(InputTest, MouseActsAsFingerThroughEveryPhase) {
    // The profile is on by default, and the whole test depends on it: without it a mouse press
    // makes no touch.
    ASSERT_TRUE(Input::phoneProfile());
    InputEvents::mouseButton(0, true, 100, 50);
    // One press shows up both as a touch that has begun and as a mouse button going down.
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, kMouseFingerId);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).position, (Vector2{100, 50}));
    EXPECT_TRUE(Input::getMouseButtonDown(0));

    InputEvents::mouseMove(130, 40);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The delta is the movement since the last frame: 130 - 100 and 40 - 50.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vector2{30, -10}));
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));

    // A frame without events leaves the finger down but still, and its delta goes back to zero.
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vector2{0, 0}));

    InputEvents::mouseButton(0, false, 130, 40);
    frame();
    // A lifted finger stays listed for the one frame in which it reports Ended, and is gone in the
    // next.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::primaryPointer().up);

    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::getMouseButtonUp(0));
}

TEST_F(InputTest, MovingTheMouseWithoutPressingMakesNoFinger) {
    InputEvents::mouseMove(10, 10);
    InputEvents::mouseMove(20, 10);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Of several moves in one frame the last gives the position, while the axis takes in the whole
    // distance.
    EXPECT_EQ(Input::mousePosition(), (Vector2{20, 10}));
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 2.0f);  // 20 px since the start × 0.1
}

TEST_F(InputTest, ATapShorterThanAFrameIsSeenDownThenUp) {
    // Both events arrive before the same frame. Were they applied at once, the tap would cancel
    // itself out unseen, so the release is held back to the following frame, for keys as for
    // touches.
    InputEvents::touch(3, TouchPhase::Began, 5, 5);
    InputEvents::touch(3, TouchPhase::Ended, 5, 5);
    InputEvents::key("space", true);
    InputEvents::key("space", false);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getKeyDown("space"));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getKeyUp("space"));
    EXPECT_FALSE(Input::getKey("space"));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersAndCheckedTouchAccess) {
    InputEvents::touch(0, TouchPhase::Began, 10, 10);
    InputEvents::touch(1, TouchPhase::Began, 300, 10);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::primaryPointer().id, 0);
    EXPECT_NE(Input::findTouch(1), nullptr);
    // Indices run from 0 to the touch count less one; anything outside throws, negative ones
    // included.
    EXPECT_THROW(Input::getTouch(2), IndexOutOfRangeError);
    EXPECT_THROW(Input::getTouch(-1), IndexOutOfRangeError);
    InputEvents::touch(0, TouchPhase::Canceled, 10, 10);
    frame();
    // A cancelled touch stays listed for one frame, like an ended one, but is marked so that it
    // can be told from a lift.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::pointers()[0].canceled);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::primaryPointer().id, 1);  // the remaining finger becomes the primary pointer
}

TEST_F(InputTest, WithoutThePhoneProfileTheMouseIsAMouse) {
    Input::setPhoneProfile(false);
    EXPECT_FALSE(VirtualInput::isMobile());
    InputEvents::mouseButton(0, true, 40, 60);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    PointerInfo p = Input::primaryPointer();
    // The pointer carries the mouse's own id here, and it is the only entry in the pointer list,
    // so code that reads pointers works under both profiles.
    EXPECT_EQ(p.id, kMousePointerId);
    EXPECT_TRUE(p.down);
    EXPECT_EQ(p.position, (Vector2{40, 60}));
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_TRUE(Input::pointers()[0].isMouse);
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndRepeatsAreNotPresses) {
    InputEvents::key("A", true);  // names are case-blind
    frame();
    EXPECT_TRUE(Input::getKeyDown("a"));
    EXPECT_TRUE(Input::getKey("a"));
    // A second down event for a key already held gives no new edge: the key reads as held, but not
    // as just pressed.
    InputEvents::key("a", true);  // key repeat
    frame();
    EXPECT_FALSE(Input::getKeyDown("a"));
    EXPECT_TRUE(Input::getKey("a"));
    InputEvents::key("a", false);
    // The up edge lasts this one frame; the frame after it reads neither held nor just released.
    frame();
    EXPECT_TRUE(Input::getKeyUp("a"));
    EXPECT_FALSE(Input::getKey("a"));
    frame();
    EXPECT_FALSE(Input::getKeyUp("a"));
}

TEST_F(InputTest, AxesFromKeysEaseAndFromTheStickPassTheDeadZone) {
    struct Case {
        const char* key;
        const char* axis;
        float raw;
    } cases[] = {{"d", "Horizontal", 1}, {"left", "Horizontal", -1}, {"w", "Vertical", 1}, {"down", "Vertical", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Clears what the previous case left of its eased value, so that each key starts from
        // zero.
        Input::reset();
        InputEvents::key(c.key, true);
        frame();
        // The raw axis jumps to its full value in the first frame; the eased one is only at 3/60 =
        // 0.05.
        EXPECT_FLOAT_EQ(Input::getAxisRaw(c.axis), c.raw);
        EXPECT_NEAR(Input::getAxis(c.axis), c.raw * 3.0f / 60.0f, 1e-4);  // eases in at 3 units/s
        // Thirty more frames would add 1.5 at this rate, so the check also shows that the value
        // stops at 1.
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_FLOAT_EQ(Input::getAxis(c.axis), c.raw);
        InputEvents::key(c.key, false);
        frame();
        // Only the raw axis is checked here, as it drops to zero in the frame of the release.
        EXPECT_FLOAT_EQ(Input::getAxisRaw(c.axis), 0);
    }
    Input::reset();
    InputEvents::gamepadAxis("leftx", 0.1f);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0);  // inside the dead zone
    InputEvents::gamepadAxis("leftx", -0.6f);
    frame();
    // Outside the dead zone the stick's value comes through at once and unchanged, with none of
    // the easing that keys get.
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.6f);
}

TEST_F(InputTest, AnUnknownAxisIsLoggedOnceAndReadsZero) {
    // Captures the log for this test alone: the name is reported on the first read and not on the
    // second.
    log::Capture cap;
    EXPECT_EQ(Input::getAxis("Sideways"), 0);
    EXPECT_EQ(Input::getAxis("Sideways"), 0);
    EXPECT_EQ(cap.count("no axis named 'Sideways'"), 1);
}

TEST_F(InputTest, ReleaseAllLiftsEverything) {
    InputEvents::key("w", true);
    InputEvents::touch(2, TouchPhase::Began, 1, 1);
    frame();
    InputEvents::releaseAll();
    frame();
    EXPECT_FALSE(Input::getKey("w"));
    ASSERT_EQ(Input::touchCount(), 1);
    // The touch ends as cancelled and not as lifted, so that code acting on a lifted finger does
    // not take this for a tap.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
}

// ---- virtual input ------------------------------------------------------------------------

TEST_F(InputTest, KeyboardDefaultsReachTheVirtualAxes) {
    InputEvents::key("a", true);
    frame();
    EXPECT_FLOAT_EQ(VirtualInput::getAxisRaw("Horizontal"), -1);
    // Only the sign is checked, as the eased value has had one frame to move away from zero.
    EXPECT_LT(VirtualInput::getAxis("Horizontal"), 0);
    // An on-screen joystick pushed further than the keyboard wins.
    VirtualInput::setAxis("Vertical", 0.7f);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Vertical"), 0.7f);
    // Look axes are not held to the range of -1 to 1; what is set is what is read.
    VirtualInput::setAxis("TouchX", 12.5f);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchX"), 12.5f);
    VirtualInput::setAxisZero("TouchX");
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchX"), 0);
}

// Each case releases its key before the next begins, so two keys for the same button each produce
// a press of their own.
TEST_F(InputTest, DefaultKeysPressTheVirtualButtons) {
    struct Case {
        const char* key;
        const char* button;
    } cases[] = {{"space", "Jump"}, {"k", "Fire"}, {"f", "Fire"}, {"j", "Attack"}, {"e", "Attack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        InputEvents::key(c.key, true);
        frame();
        EXPECT_TRUE(VirtualInput::getButtonDown(c.button));
        EXPECT_TRUE(VirtualInput::getButton(c.button));
        InputEvents::key(c.key, false);
        frame();
        EXPECT_TRUE(VirtualInput::getButtonUp(c.button));
        EXPECT_FALSE(VirtualInput::getButton(c.button));
    }
}

TEST_F(InputTest, LeftClickAttacksOnlyWhenTheMouseIsNotAFingerAndRightClickFires) {
    InputEvents::mouseButton(0, true, 5, 5);
    frame();
    // Under the phone profile the left button is a finger, so it must not also attack.
    EXPECT_FALSE(VirtualInput::getButton("Attack"));  // the finger presses on-screen buttons instead
    // The left button goes up and the right one down before the same frame, which leaves only the
    // right one held.
    InputEvents::mouseButton(0, false, 5, 5);
    InputEvents::mouseButton(1, true, 5, 5);
    frame();
    EXPECT_TRUE(VirtualInput::getButtonDown("Fire")) << "the right button is never a finger";
    InputEvents::mouseButton(1, false, 5, 5);
    frame();
    EXPECT_TRUE(VirtualInput::getButtonUp("Fire"));
    // With the profile off the same left click is a plain mouse button and attacks.
    Input::setPhoneProfile(false);
    InputEvents::mouseButton(0, true, 5, 5);
    frame();
    EXPECT_TRUE(VirtualInput::getButtonDown("Attack"));
    EXPECT_FALSE(VirtualInput::getButton("Fire"));
}

TEST_F(InputTest, GamepadButtonsAndTheRightTriggerPressTheVirtualButtons) {
    struct Case {
        const char* control;
        const char* button;
        bool trigger;
    } cases[] = {{"a", "Jump", false}, {"x", "Attack", false}, {"righttrigger", "Fire", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The trigger is an analogue axis that has to act as a button: 0.8 counts as pressed and
        // 0.2 as released.
        if (c.trigger) InputEvents::gamepadAxis(c.control, 0.8f);
        else InputEvents::gamepadButton(c.control, true);
        frame();
        EXPECT_TRUE(VirtualInput::getButtonDown(c.button));
        // A second frame with the control still held shows that the press is an edge while the
        // button stays down.
        frame();
        EXPECT_TRUE(VirtualInput::getButton(c.button));
        EXPECT_FALSE(VirtualInput::getButtonDown(c.button));
        if (c.trigger) InputEvents::gamepadAxis(c.control, 0.2f);
        else InputEvents::gamepadButton(c.control, false);
        frame();
        EXPECT_TRUE(VirtualInput::getButtonUp(c.button));
        EXPECT_FALSE(VirtualInput::getButton(c.button));
    }
}

TEST_F(InputTest, TheRightStickAndARightButtonDragDriveTheLookAxes) {
    InputEvents::gamepadAxis("rightx", 0.1f);  // inside the dead zone
    frame();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchX"), 0);
    InputEvents::gamepadAxis("rightx", 1.0f);
    InputEvents::gamepadAxis("righty", -0.5f);
    frame();
    // The stick's value is scaled up for the look axes: a full push gives more than 1 and a half
    // push, with its sign kept, less than -1.
    EXPECT_GT(VirtualInput::getAxis("TouchX"), 1);
    EXPECT_LT(VirtualInput::getAxis("TouchY"), -1);
    // The stick is centred first, so that whatever the look axes read from here on comes from the
    // mouse.
    InputEvents::gamepadAxis("rightx", 0);
    InputEvents::gamepadAxis("righty", 0);
    InputEvents::mouseMove(100, 100);
    frame();
    InputEvents::mouseMove(130, 90);  // moved without the right button: no look
    frame();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchX"), 0);
    // Pressed where the pointer already is, so the press itself adds no movement.
    InputEvents::mouseButton(1, true, 130, 90);
    frame();
    InputEvents::mouseMove(150, 95);
    frame();
    // A drag counts in whole pixels since the last frame, 150 - 130 and 95 - 90, without the
    // factor of 0.1 that the mouse axis has.
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchX"), 20);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchY"), 5);
}

TEST_F(InputTest, AVirtualPressBetweenFramesCountsForExactlyTheNextFrame) {
    // Runs one frame first, so that the press below falls between two frames and not before the
    // first.
    frame();
    VirtualInput::setButtonDown("Jump");
    EXPECT_FALSE(VirtualInput::getButtonDown("Jump"));  // the last frame is over
    frame();
    EXPECT_TRUE(VirtualInput::getButtonDown("Jump"));
    EXPECT_TRUE(VirtualInput::getButton("Jump"));
    frame();
    // The edge is over after one frame, while the button stays held until it is released.
    EXPECT_FALSE(VirtualInput::getButtonDown("Jump"));
    EXPECT_TRUE(VirtualInput::getButton("Jump"));
    VirtualInput::setButtonDown("Jump");  // already held: not a new press
    frame();
    EXPECT_FALSE(VirtualInput::getButtonDown("Jump"));
    VirtualInput::setButtonUp("Jump");
    frame();
    EXPECT_TRUE(VirtualInput::getButtonUp("Jump"));
    EXPECT_FALSE(VirtualInput::getButton("Jump"));
}

// Counts the frames in which it sees a press, and can make the press itself from inside its own
// update.
struct JumpReader : Behaviour {
    DD_OBJECT(JumpReader, Behaviour)
public:
    int downs = 0;
    bool pressNow = false;
    void Update() override {
        // Presses before it reads, so the read below shows whether the press is visible within the
        // same update.
        if (pressNow) {
            VirtualInput::setButtonDown("Jump");
            pressNow = false;
        }
        if (VirtualInput::getButtonDown("Jump")) ++downs;
    }
};
DD_REGISTER(JumpReader) {}

TEST_F(InputTest, AVirtualPressInsideAFrameCountsForThatFrame) {
    auto& r = GameObject::create("reader").addComponent<JumpReader>();
    frame();
    r.pressNow = true;
    frame();
    EXPECT_EQ(r.downs, 1);
    // The press was already seen in its own frame and must not be reported again in this one,
    // though the button is still held.
    frame();
    EXPECT_EQ(r.downs, 1);
}

}  // namespace
}  // namespace dd
