// Pointer path: clicks, covered / disabled / hidden buttons, canvas groups, sort order,
// sliders, toggles, dropdowns, pointer triggers, on-screen controls and drawing.
#include "ui_fixture.h"

#include "platform/input/virtual_input.h"
#include "platform/render/camera.h"
#include "platform/ui/camera_viewport.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/virtual_controls.h"

namespace dd {

// These strings are the names that addPersistent looks methods up by in the tests below, as in
// addPersistent(&probe, "Hit"). Renaming one here means changing it in those calls too, because
// the compiler does not check a string against a method.
DD_REGISTER(UiProbe) {
    t.op("Hit", &UiProbe::Hit);
    t.op("TakeFloat", &UiProbe::TakeFloat);
}

namespace {

// The middle of the 800x600 screen, where a panel placed on an unscaled canvas with offset {0, 0}
// has its centre. An offset simply adds to it, with y pointing up: {300, -200} puts a panel's
// centre at (700, 100).
const Vector2 kCentre{400, 300};

// The listener notes how many hits the probe has at the moment it runs, so one hit proves that the
// authored entry went first. The order is compared before the second click, because by then hits
// is 2 and the listener would push "before authored".
TEST_F(UiTest, AClickRunsAuthoredThenRunTimeHandlers) {
    GameObject& c = canvas();
    Button& b = button(c, "Play");
    auto& probe = GameObject::create("probe").addComponent<UiProbe>();
    std::vector<std::string> order;
    b.onClick.addPersistent(&probe, "Hit");
    b.onClick.addListener([&] { order.push_back(probe.hits == 1 ? "after authored" : "before authored"); });

    AutomationResult r = UiAutomation::click(b.gameObject());
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(probe.hits, 1);
    EXPECT_EQ(order, std::vector<std::string>{"after authored"});

    // The same through raw pointer events: press and release over the button.
    pressRelease(kCentre, kCentre + Vector2{20, 5});
    // The button covers x 350..450 and y 280..320, so the release at (420, 305) is still inside
    // it. Moving between press and release does not cancel a click as long as both points are over
    // the button.
    EXPECT_EQ(probe.hits, 2);
}

// Each of the first two gestures has one half of a click over the button and the other half at
// (10, 10). The full click at the end shows that the button works and that neither half left state
// behind which would add a click.
TEST_F(UiTest, PressAndReleaseMustBeOverTheSameButton) {
    GameObject& c = canvas();
    Button& b = button(c, "Play");
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    pressRelease(kCentre, {10, 10});  // slid off before letting go
    pressRelease({10, 10}, kCentre);  // pressed elsewhere
    EXPECT_EQ(clicks, 0);
    pressRelease(kCentre, kCentre);
    EXPECT_EQ(clicks, 1);
}

// Each row spoils the button in one way and then tries two routes: the automation call aimed at
// the button and a plain press at its position. No row may produce a click. The automation refuses
// a button that is covered or hidden, but reports ok for one that is merely not interactable, so
// an ok result does not prove that a handler ran.
TEST_F(UiTest, ButtonsThatMustNotReact) {
    struct Case {
        const char* name;
        // A plain function pointer, which a lambda converts to only when it captures nothing. That
        // is why the fixture, the canvas and the button are passed in as arguments.
        void (*prepare)(UiTest&, GameObject& canvas, Button& b);
        bool automationRefuses;
    } cases[] = {
        {"covered by a later sibling",
         [](UiTest& t, GameObject& c, Button&) { t.panel(c, "Cover", {0, 0}, {300, 300}); }, true},
        {"covered by a higher canvas",
         [](UiTest& t, GameObject&, Button&) {
             // Order 5 puts this canvas above the target's, which has the default order 0, so the
             // sheet covers the button although the two share no parent.
             GameObject& top = t.canvas("Top", 5);
             t.panel(top, "Sheet", {0, 0}, {300, 300});
         },
         true},
        {"not interactable", [](UiTest&, GameObject&, Button& b) { b.interactable = false; }, false},
        {"in a non-interactable group",
         [](UiTest&, GameObject& c, Button&) { c.addComponent<CanvasGroup>().interactable = false; }, false},
        {"hidden", [](UiTest&, GameObject&, Button& b) { b.gameObject().setActive(false); }, true},
        {"under a hidden parent", [](UiTest&, GameObject& c, Button&) { c.setActive(false); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        {
            // A fresh world for each row keeps one row's cover or hidden canvas out of the next.
            // GameObject::create takes no world, so w has to exist before canvas() is called. The
            // fixture's frame() would step the fixture's own world and not w, so this block drives
            // the scene through UiAutomation alone.
            World w;
            w.addSystem(std::make_unique<InputSystem>());
            w.addSystem(std::make_unique<UISystem>());
            GameObject& c = canvas();
            Button& b = button(c, "Target");
            int clicks = 0;
            b.onClick.addListener([&] { ++clicks; });
            k.prepare(*this, c, b);
            AutomationResult r = UiAutomation::click(b.gameObject());
            EXPECT_EQ(!r.ok, k.automationRefuses) << r.reason;
            // A refusal has to explain itself, since the reason is what a failing test prints.
            if (k.automationRefuses) {
                EXPECT_FALSE(r.reason.empty());
            }
            UiAutomation::clickAt(kCentre);  // and a real press there, whatever is on top
            EXPECT_EQ(clicks, 0);
        }
    }
}

// The overlay is a later sibling and covers x 200..600 and y 100..500, so it lies over the whole
// button. The test separates two settings of a group: alpha decides whether it is drawn,
// blocksRaycasts whether it stops the pointer.
TEST_F(UiTest, AnInvisibleGroupStillBlocksUntilItStopsBlocking) {
    GameObject& c = canvas();
    Button& b = button(c, "Below");
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    GameObject& overlay = panel(c, "Overlay", {0, 0}, {400, 400});
    CanvasGroup& g = overlay.addComponent<CanvasGroup>();
    g.alpha = 0;

    UiAutomation::clickAt(kCentre);
    EXPECT_EQ(clicks, 0);  // alpha does not matter for the pointer
    frame();
    // The overlay is recognised by its width of 400, which nothing else in this scene has; the
    // button is 100 wide. Giving either one another size would make this check meaningless.
    EXPECT_TRUE(std::none_of(drawn().begin(), drawn().end(), [](const DrawCommand& d) { return d.rect.width == 400; }))
        << "a fully transparent group draws nothing";

    // Alpha is still 0 here, so this flag alone lets the press through to the button below.
    g.blocksRaycasts = false;
    UiAutomation::clickAt(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, HigherSortingOrderAndLaterSiblingsAreOnTop) {
    GameObject& high = canvas("High", 3);
    GameObject& low = canvas("Low", 1);  // created later but sorted lower
    Button& lowB = button(low, "LowButton");
    Button& highB = button(high, "HighButton");
    int lowClicks = 0, highClicks = 0;
    lowB.onClick.addListener([&] { ++lowClicks; });
    highB.onClick.addListener([&] { ++highClicks; });
    UiAutomation::clickAt(kCentre);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    // With order 0 the high canvas now sorts below the low one, which has 1. The change is made on
    // a live canvas and has to count for the very next click.
    high.getComponent<Canvas>()->sortingOrder = 0;
    UiAutomation::clickAt(kCentre);
    EXPECT_EQ(lowClicks, 1);

    // Within one canvas the later sibling wins; moving it first puts it underneath.
    Button& a = button(low, "A");
    // LowButton, A and B now share the same spot in one canvas, in that sibling order, so B is on
    // top. After setAsFirstSibling the order is B, LowButton, A, and the click goes to A.
    Button& b = button(low, "B");
    int aClicks = 0, bClicks = 0;
    a.onClick.addListener([&] { ++aClicks; });
    b.onClick.addListener([&] { ++bClicks; });
    UiAutomation::clickAt(kCentre);
    EXPECT_EQ(bClicks, 1);
    b.transform().setAsFirstSibling();
    UiAutomation::clickAt(kCentre);
    EXPECT_EQ(aClicks, 1);
}

// The label is 80x30 in the middle of the 100x40 button, so a press at the centre meets the text
// first. The text has no click handler of its own, and the press has to travel up to the Button on
// its parent. The automation must likewise accept a hit on a child as reaching the button.
TEST_F(UiTest, AChildGraphicRoutesThePressToItsButton) {
    GameObject& c = canvas();
    Button& b = button(c, "Play");
    GameObject& label = panel(b.gameObject(), "Label", {0, 0}, {80, 30}, false);
    label.addComponent<Text>().text = "Play";
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    ASSERT_TRUE(UiAutomation::click(b.gameObject()).ok);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PointerOverUiQuery) {
    GameObject& c = canvas();
    button(c, "Play");
    // The mouse button stays down for the whole test. The query still turns false once the pointer
    // has moved to (5, 5), so it follows the pointer's position and not the element that was
    // pressed.
    InputEvents::mouseButton(0, true, kCentre.x, kCentre.y);
    frame();
    EXPECT_TRUE(EventSystem::isPointerOverUI());
    EXPECT_TRUE(EventSystem::isPointerOverUI(kMouseFingerId));
    InputEvents::mouseMove(5, 5);
    frame();
    EXPECT_FALSE(EventSystem::isPointerOverUI());
    // raycast answers for the point it is given, wherever the pointer is now. It returns null
    // where nothing is hit, as the next check shows.
    EXPECT_EQ(EventSystem::raycast(kCentre)->name(), "Play");
    EXPECT_EQ(EventSystem::raycast({5, 5}), nullptr);
}

// Offsets of -200 and 200 put the button centres at (200, 300) and (600, 300), where the two
// touches land. Each finger id keeps its own pressed button, so lifting finger 5 clicks Right
// while finger 4 goes on holding Left.
TEST_F(UiTest, TwoFingersPressTwoButtonsAtOnce) {
    GameObject& c = canvas();
    Button& left = button(c, "Left", {-200, 0});
    Button& right = button(c, "Right", {200, 0});
    int l = 0, r = 0;
    left.onClick.addListener([&] { ++l; });
    right.onClick.addListener([&] { ++r; });
    InputEvents::touch(4, TouchPhase::Began, 200, 300);
    InputEvents::touch(5, TouchPhase::Began, 600, 300);
    frame();
    InputEvents::touch(5, TouchPhase::Ended, 600, 300);
    frame();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(l, 0);  // still held
    InputEvents::touch(4, TouchPhase::Ended, 200, 300);
    frame();
    EXPECT_EQ(l, 1);
}

TEST_F(UiTest, ButtonTintFollowsItsState) {
    GameObject& c = canvas();
    Button& b = button(c, "Play");
    b.getComponent<Image>()->color = Color{1, 0, 0, 1};
    // Finds the button's rectangle by its width of 100 and returns the first match. The command
    // list is therefore cleared before a frame whose tint is checked, or a command from an earlier
    // state could be found first. Color::clear() is the answer when no command matches, which
    // fails the comparisons.
    auto colourOfButton = [&] {
        for (const DrawCommand& d : drawn())
            if (d.rect.width == 100) return d.color;
        return Color::clear();
    };
    frame();
    EXPECT_EQ(colourOfButton(), (Color{1, 0, 0, 1}));
    Draw2D::clear();
    InputEvents::mouseButton(0, true, kCentre.x, kCentre.y);
    frame();
    EXPECT_EQ(colourOfButton(), (Color{1, 0, 0, 1} * b.colors.pressedColor));
    // The release gets a frame of its own so that the pressed state is over before the button is
    // disabled. The last check then sees the disabled tint alone.
    InputEvents::mouseButton(0, false, kCentre.x, kCentre.y);
    frame();
    Draw2D::clear();
    b.interactable = false;
    frame();
    EXPECT_EQ(colourOfButton(), (Color{1, 0, 0, 1} * b.colors.disabledColor));
}

TEST_F(UiTest, GroupAlphaMultipliesDrawingAndTextIsScaled) {
    GameObject& c = canvas();
    auto& scaler = c.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {400, 300};  // 2 pixels per unit on 800x600
    c.addComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& label = panel(c, "Label", {0, 0}, {100, 20}, false);
    Text& t = label.addComponent<Text>();
    t.text = "Hello";
    t.fontSize = 10;
    t.color = Color{1, 1, 1, 0.8f};
    frame();
    // The canvas has no image and the label was built without one, so the text is the single
    // command expected.
    ASSERT_EQ(drawn().size(), 1u);
    const DrawCommand& d = drawn()[0];
    EXPECT_EQ(d.type, DrawCommand::Type::Text);
    EXPECT_EQ(d.text, "Hello");
    // The scale is 800 / 400 = 2, and 600 / 300 gives the same, so font size 10 becomes 20 and
    // width 100 becomes 200. The text's own alpha is multiplied by the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(d.fontSize, 20);
    EXPECT_FLOAT_EQ(d.color.a, 0.4f);
    EXPECT_FLOAT_EQ(d.rect.width, 200);
}

// ---- slider -------------------------------------------------------------------------------

struct SliderScene {
    // Both pointers refer to components that belong to the scene's objects, so they are good only
    // while those objects live.
    Slider* slider;
    RectTransform* fill;
};

// Builds a 200x20 track with a fill inside an area of the same size. The fill has size zero, so
// its width comes entirely from the anchors that the slider moves: anchorMax.x at 0.5 of a 200
// wide area gives 100.
SliderScene makeSlider(UiTest& t, GameObject& c) {
    GameObject& s = t.panel(c, "Slider", {0, 0}, {200, 20});
    Slider& slider = s.addComponent<Slider>();
    GameObject& area = t.panel(s, "Fill Area", {0, 0}, {200, 20}, false);
    GameObject& fill = t.panel(area, "Fill", {0, 0}, {0, 0});
    slider.fillRect = fill.getComponent<RectTransform>();
    return {&slider, fill.getComponent<RectTransform>().get()};
}

TEST_F(UiTest, DraggingASliderChangesItsValueAndTellsListeners) {
    GameObject& c = canvas();
    SliderScene s = makeSlider(*this, c);
    auto& probe = GameObject::create("probe").addComponent<UiProbe>();
    // The stored argument is empty and the last parameter is true, which passes the event's own
    // float to the method. lastFloat starts at -1, so the 0.5 checked below can only have come
    // from the event.
    s.slider->onValueChanged.addPersistent(&probe, "TakeFloat", {}, true);
    std::vector<float> seen;
    s.slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });

    // The track spans x 300..500.
    ASSERT_TRUE(UiAutomation::drag({300, 300}, {400, 300}, 0.1f).ok);
    // x 400 is (400 - 300) / 200 = 0.5 of the way along the track, and the range is still 0..1.
    EXPECT_NEAR(s.slider->value, 0.5f, 1e-4);
    EXPECT_NEAR(probe.lastFloat, 0.5f, 1e-4);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 0.5f, 1e-4);
    // The pointer travels from left to right, so the reported values may repeat or grow but must
    // not step back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    frame();
    EXPECT_NEAR(s.fill->anchorMax.x, 0.5f, 1e-4);
    EXPECT_NEAR(s.fill->screenRect().width, 100, 1e-3);

    // Beyond the end clamps; whole numbers round.
    s.slider->maxValue = 10;
    s.slider->wholeNumbers = true;
    // Both drags start on the track, at 400 and at 490, because the press has to land on the
    // slider. After that the pointer may leave it: 900 would be 2.5 track lengths and is held at
    // the end, which is 10. In the second drag (362 - 300) / 200 = 0.31 of the range gives 3.1.
    UiAutomation::drag({400, 300}, {900, 300}, 0.05f);
    EXPECT_FLOAT_EQ(s.slider->value, 10);
    UiAutomation::drag({490, 300}, {362, 300}, 0.05f);
    EXPECT_FLOAT_EQ(s.slider->value, 3);  // 3.1 rounds to 3
}

TEST_F(UiTest, SliderValueRulesInCode) {
    GameObject& c = canvas();
    SliderScene s = makeSlider(*this, c);
    int calls = 0;
    s.slider->onValueChanged.addListener([&](float) { ++calls; });
    s.slider->setValue(0.25f);
    s.slider->setValue(0.25f);  // unchanged: no event
    EXPECT_EQ(calls, 1);
    s.slider->setValueWithoutNotify(0.75f);
    EXPECT_EQ(calls, 1);
    // The capture starts just before the bad value is set, so the count covers that call. NaN is
    // rejected with one error and the old value stays.
    log::Capture cap;
    s.slider->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.slider->value, 0.75f);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 1);
    s.slider->interactable = false;
    // The full drag would set an interactable slider to 1, so an unchanged 0.75 shows that the
    // pointer was ignored.
    UiAutomation::drag({300, 300}, {500, 300}, 0.05f);
    EXPECT_FLOAT_EQ(s.slider->value, 0.75f);
}

// ---- toggles ------------------------------------------------------------------------------

TEST_F(UiTest, TogglesFlipAndGroupsKeepOneOn) {
    GameObject& c = canvas();
    Toggle& a = panel(c, "A", {-100, 0}, {50, 50}).addComponent<Toggle>();
    Toggle& b = panel(c, "B", {100, 0}, {50, 50}).addComponent<Toggle>();
    GameObject& check = panel(b.gameObject(), "Checkmark", {0, 0}, {30, 30});
    // Tells the toggle which image shows its state: shown alpha 0 when off, 1 when on. The
    // checkmark also lies over the centre of b, so clicks on b go through this child.
    b.graphic = check.getComponent<Image>();
    std::vector<bool> aSeen, bSeen;
    a.onValueChanged.addListener([&](bool v) { aSeen.push_back(v); });
    b.onValueChanged.addListener([&](bool v) { bSeen.push_back(v); });

    b.setIsOn(false);
    EXPECT_EQ(bSeen, std::vector<bool>{false});
    frame();
    EXPECT_FLOAT_EQ(check.getComponent<Image>()->shownAlpha(), 0);
    ASSERT_TRUE(UiAutomation::click(b.gameObject()).ok);
    EXPECT_TRUE(b.isOn);
    EXPECT_FLOAT_EQ(check.getComponent<Image>()->shownAlpha(), 1);

    ToggleGroup& group = GameObject::create("Group").addComponent<ToggleGroup>();
    a.group = group;
    b.group = group;
    // The starting state, a on and b off, is set silently and the records are then emptied, so
    // they hold just what the next click causes.
    a.setIsOnWithoutNotify(true);
    b.setIsOnWithoutNotify(false);
    aSeen.clear();
    bSeen.clear();
    // Switching b on makes the group switch a off, and each toggle reports its own change once.
    ASSERT_TRUE(UiAutomation::click(b.gameObject()).ok);
    EXPECT_TRUE(b.isOn);
    EXPECT_FALSE(a.isOn);
    EXPECT_EQ(aSeen, std::vector<bool>{false});
    EXPECT_EQ(bSeen, std::vector<bool>{true});
    ASSERT_TRUE(UiAutomation::click(b.gameObject()).ok);
    EXPECT_TRUE(b.isOn) << "the group keeps its last toggle on";
    // The same click that was refused a moment ago now works, which leaves the group with no
    // toggle on.
    group.allowSwitchOff = true;
    ASSERT_TRUE(UiAutomation::click(b.gameObject()).ok);
    EXPECT_FALSE(b.isOn);
    EXPECT_FALSE(group.anyTogglesOn());
}

// ---- dropdown -----------------------------------------------------------------------------

TEST_F(UiTest, ADropdownOpensChoosesAndCloses) {
    GameObject& c = canvas();
    GameObject& d = panel(c, "Quality", {0, 200}, {200, 40});
    Dropdown& dd = d.addComponent<Dropdown>();
    GameObject& caption = panel(d, "Label", {0, 0}, {200, 40}, false);
    dd.captionText = caption.addComponent<Text>();
    dd.options = {"Low", "Medium", "High"};
    std::vector<int> seen;
    dd.onValueChanged.addListener([&](int v) { seen.push_back(v); });
    frame();
    EXPECT_EQ(dd.captionText->text, "Low");

    ASSERT_TRUE(UiAutomation::click(d).ok);
    ASSERT_TRUE(dd.isExpanded());
    GameObject* list = dd.listObject();
    ASSERT_NE(list, nullptr);
    // The open list has one child for each option in the same order, so child 2 is the row for
    // "High".
    ASSERT_EQ(list->transform().childCount(), 3);
    GameObject& high = list->transform().getChild(2).gameObject();
    AutomationResult r = UiAutomation::click(high);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(dd.value, 2);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(dd.captionText->text, "High");
    EXPECT_FALSE(dd.isExpanded());

    // A click beside the open list closes it without choosing.
    UiAutomation::click(d);
    ASSERT_TRUE(dd.isExpanded());
    // The dropdown covers x 300..500 and y 480..520, so (20, 20) is well away from it. The record
    // still has its single entry afterwards, so closing this way raised no event.
    UiAutomation::clickAt({20, 20});
    EXPECT_FALSE(dd.isExpanded());
    EXPECT_EQ(seen.size(), 1u);

    dd.setValue(99);  // out of range clamps to the last option
    EXPECT_EQ(dd.value, 2);
}

// ---- pointer triggers and on-screen controls ----------------------------------------------

TEST_F(UiTest, PointerTriggerListsRunAndCanBeAppendedTo) {
    GameObject& c = canvas();
    GameObject& shoot = panel(c, "ShootButton", {0, 0}, {80, 80});
    PointerTrigger& t = shoot.addComponent<PointerTrigger>();
    auto& probe = GameObject::create("probe").addComponent<UiProbe>();
    t.onPointerDown.addPersistent(&probe, "Hit");
    t.onPointerDown.addPersistent(&probe, "Hit");  // appended twice: runs twice
    int ups = 0;
    t.onPointerUp.addListener([&] { ++ups; });
    InputEvents::mouseButton(0, true, kCentre.x, kCentre.y);
    frame();
    EXPECT_EQ(probe.hits, 2);
    // Down runs on the press itself and does not wait for a release. Up goes to the element that
    // was pressed even when the pointer has left it, unlike a button's click.
    EXPECT_EQ(ups, 0);
    InputEvents::mouseMove(5, 5);  // released away from it: up still arrives
    InputEvents::mouseButton(0, false, 5, 5);
    frame();
    EXPECT_EQ(ups, 1);
}

TEST_F(UiTest, OnScreenButtonAndJoystickFeedTheVirtualInput) {
    GameObject& c = canvas();
    GameObject& jump = panel(c, "Jump", {300, -200}, {80, 80});
    jump.addComponent<VirtualButton>().Name = "Jump";
    GameObject& stick = panel(c, "Stick", {-300, -200}, {80, 80});
    stick.addComponent<Joystick>().movementRange = 50;

    InputEvents::touch(1, TouchPhase::Began, 700, 100);
    frame();
    // Down is true for the frame that handles the press and is gone after the next one, while
    // getButton stays true for as long as the finger is held.
    EXPECT_TRUE(VirtualInput::getButtonDown("Jump"));
    frame();
    EXPECT_FALSE(VirtualInput::getButtonDown("Jump"));
    EXPECT_TRUE(VirtualInput::getButton("Jump"));
    InputEvents::touch(1, TouchPhase::Ended, 700, 100);
    frame();
    EXPECT_TRUE(VirtualInput::getButtonUp("Jump"));

    InputEvents::touch(2, TouchPhase::Began, 100, 100);
    frame();
    InputEvents::touch(2, TouchPhase::Moved, 125, 200);  // 25 right, 100 up (clamped to 50)
    frame();
    // The movement is divided by the range of 50: 25 / 50 = 0.5 and 100 / 50 limited to 1. Each
    // axis is limited separately, since scaling the whole vector down to the range would have made
    // the horizontal value smaller than 0.5. The knob moves by the limited amount, from {-300,
    // -200} by {25, 50} to {-275, -150}.
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Vertical"), 1.0f);
    EXPECT_EQ(stick.getComponent<RectTransform>()->anchoredPosition, (Vector2{-275, -150}));
    InputEvents::touch(2, TouchPhase::Ended, 125, 200);
    frame();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("Horizontal"), 0);
    EXPECT_EQ(stick.getComponent<RectTransform>()->anchoredPosition, (Vector2{-300, -200}));
}

TEST_F(UiTest, TouchPadWritesMovementTimesSensitivity) {
    GameObject& c = canvas();
    GameObject& pad = panel(c, "Look", {200, 0}, {400, 600});
    TouchPad& tp = pad.addComponent<TouchPad>();
    tp.setSensitivity(0.5f);
    InputEvents::touch(0, TouchPhase::Began, 600, 300);
    frame();
    InputEvents::touch(0, TouchPhase::Moved, 620, 290);
    frame();
    // The movement is 20 right and 10 down, times 0.5. The result is a distance and is not limited
    // to -1..1 as the joystick's axes are. It covers one frame's movement, so it falls back to 0
    // when the finger rests.
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchX"), 10);
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchY"), -5);
    frame();  // held still
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchX"), 0);
    InputEvents::touch(0, TouchPhase::Ended, 620, 290);
    frame();
    EXPECT_FLOAT_EQ(VirtualInput::getAxis("TouchY"), 0);
}

TEST_F(UiTest, AHandlerThatThrowsIsOneLoggedErrorAndTheFrameGoesOn) {
    GameObject& c = canvas();
    Button& b = button(c, "Broken");
    int later = 0;
    // The throwing listener is added first on purpose: the second one runs only if the error is
    // caught around each handler and not around the whole list.
    b.onClick.addListener([] { throw std::runtime_error("boom"); });
    b.onClick.addListener([&] { ++later; });
    log::Capture cap;
    ASSERT_TRUE(UiAutomation::click(b.gameObject()).ok);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 1);
    EXPECT_EQ(later, 1);
}

TEST_F(UiTest, AButtonDestroyedWhilePressedIsForgotten) {
    GameObject& c = canvas();
    Button& b = button(c, "Gone");
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    InputEvents::mouseButton(0, true, kCentre.x, kCentre.y);
    frame();
    // The extra frame lets the destruction finish before the release arrives. From then on b
    // refers to a dead object and must not be touched.
    destroy(&b.gameObject());
    frame();
    InputEvents::mouseButton(0, false, kCentre.x, kCentre.y);
    // The release is handled in the next frame, so a capture started here still catches an error
    // it might cause.
    log::Capture cap;
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
}

// The bare world is the one in use once it exists, so the click fails although the fixture's own
// world has both systems. The reason must name what is needed.
TEST_F(UiTest, AutomationNeedsTheSystems) {
    World bare;
    GameObject& go = GameObject::create("x");
    AutomationResult r = UiAutomation::click(go);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("InputSystem"), std::string::npos);
}

}  // namespace
}  // namespace dd

namespace dd {

TEST_F(UiTest, CameraViewportPutsTheCameraOnTheElementWhileItShows) {
    GameObject& camObj = GameObject::create("MapCamera");
    Camera& cam = camObj.addComponent<Camera>();
    GameObject& c = canvas();
    GameObject& view = panel(c, "MiniMap", {0, 0}, {200, 150}, false);
    // Replaces the centred placement from panel(). Anchor and pivot are both the top right corner,
    // so {-20, -20} puts that corner at (780, 580) and the element covers x 580..780 and y
    // 430..580.
    view.getComponent<RectTransform>()->place({1, 1}, {-20, -20}, {200, 150}, {1, 1});
    // The view is off while the component is added and given its camera, so the target is already
    // set when the view is switched on.
    view.setActive(false);
    auto& cv = view.addComponent<CameraViewport>();
    cv.targetCamera = &cam;
    view.setActive(true);
    frame();
    EXPECT_TRUE(cam.enabled());
    const Rect r = cam.pixelRect();
    EXPECT_NEAR(r.x, 800 - 20 - 200, 1e-3);
    EXPECT_NEAR(r.y, 600 - 20 - 150, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    EXPECT_NEAR(r.height, 150, 1e-3);
    view.setActive(false);
    // No frame runs between the switch and this check, so the camera has to follow the element at
    // once.
    EXPECT_FALSE(cam.enabled()) << "a hidden map draws nothing";
    view.setActive(true);
    EXPECT_TRUE(cam.enabled());
}

}  // namespace dd
