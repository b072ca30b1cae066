// The interface's look: rounded shapes, shadows, the press squeeze and the
// locked look of a button, panel transitions, toasts and portrait layouts.
#include "platform/ui/motion.h"
#include "platform/ui/style.h"
#include "ui_fixture.h"

namespace dd {
namespace {

TEST_F(UiTest, ImagesDrawPlainRectanglesUnlessRoundedOrShadowed) {
    GameObject& c = canvas();
    panel(c, "Plain", {-200, 0}, {100, 50});
    Image& round = *panel(c, "Round", {0, 0}, {100, 50}).getComponent<Image>();
    round.cornerRadius = 12;
    Image& lifted = *panel(c, "Lifted", {200, 0}, {100, 50}).getComponent<Image>();
    lifted.cornerRadius = 12;
    lifted.shadowBlur = 10;
    Image& shaded = *panel(c, "Shaded", {0, 100}, {100, 20}).getComponent<Image>();
    shaded.cornerRadius = 40;  // more than half its height: a pill
    shaded.shade = 0.5f;
    shaded.color = {0.8f, 0.6f, 0.4f, 1};
    frame();
    // Four images make five commands, in the order the panels were created: plain, round, the
    // lifted card's shadow and body, then the pill. It must be an ASSERT, as the lines below index
    // up to 4.
    ASSERT_EQ(drawn().size(), 5u);
    EXPECT_EQ(drawn()[0].radius, 0);
    EXPECT_EQ(drawn()[0].softness, 0);
    EXPECT_FALSE(drawn()[0].gradient);
    EXPECT_EQ(drawn()[1].radius, 12);
    EXPECT_EQ(drawn()[1].softness, 0);
    // The shadow comes first, under the card: the same shape, blurred and offset downwards.
    const DrawCommand& shadow = drawn()[2];
    const DrawCommand& body = drawn()[3];
    EXPECT_EQ(shadow.softness, 10);
    EXPECT_EQ(shadow.radius, 12);
    // With y pointing up, a lower yMin means the shadow sits further down the screen.
    EXPECT_LT(shadow.rect.yMin(), body.rect.yMin());
    EXPECT_EQ(shadow.rect.width, body.rect.width);
    EXPECT_LT(shadow.color.a, 1);
    EXPECT_EQ(body.softness, 0);
    // The shade is a gradient down to the colour darkened by its fraction.
    const DrawCommand& pill = drawn()[4];
    // The radius is capped at half the shorter side: 40 was asked for, but a height of 20 allows
    // 10.
    EXPECT_EQ(pill.radius, 10);
    EXPECT_TRUE(pill.gradient);
    // Shade 0.5 halves the colour at the bottom: 0.8 becomes 0.4 and 0.4 becomes 0.2. The main
    // colour of the command stays as set.
    EXPECT_NEAR(pill.colorBottom.r, 0.4f, 1e-5);
    EXPECT_NEAR(pill.colorBottom.b, 0.2f, 1e-5);
    EXPECT_EQ(pill.color, shaded.color);
}

TEST_F(UiTest, TextShadowsDrawBeneathInOneColour) {
    GameObject& c = canvas();
    // The final false leaves out the panel's Image, so the two commands expected below are both
    // text: shadow first, then the label.
    GameObject& go = panel(c, "Label", {0, 0}, {300, 60}, false);
    Text& t = go.addComponent<Text>();
    t.text = "Go <color=#ff0000>now</color>";
    t.shadowColor = {0, 0, 0, 0.5f};
    frame();
    ASSERT_EQ(drawn().size(), 2u);
    // The shadow's text has its colour tags removed. Left in, the red tag would colour part of the
    // shadow. The label itself keeps its markup.
    EXPECT_EQ(drawn()[0].text, "Go now");
    EXPECT_EQ(drawn()[0].color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(drawn()[1].text, t.text);
    // No offset is set in this test, so this pins the default: 2 to the right and 3 down.
    EXPECT_NEAR(drawn()[0].rect.x, drawn()[1].rect.x + 2, 1e-3);
    EXPECT_NEAR(drawn()[0].rect.y, drawn()[1].rect.y - 3, 1e-3);
}

TEST_F(UiTest, AHeldButtonSqueezesItsGraphicsAndLetsGoOnRelease) {
    GameObject& c = canvas();
    Button& b = button(c, "Play", {0, 0}, {200, 100});
    b.pressScale = 0.9f;
    GameObject& label = panel(b.gameObject(), "Label", {0, 30}, {100, 20}, false);
    label.addComponent<Text>().text = "PLAY";
    // The pointer is placed on the button before the resting size is taken, so that the press is
    // the one thing that changes between the two measurements.
    InputEvents::mouseMove(400, 300);
    frame();
    // Copied, not referenced, because the command list is cleared before the comparison.
    const Rect rest = drawn()[0].rect;
    InputEvents::mouseButton(0, true, 400, 300);
    frame();
    // The first frame takes in the press; its drawing is dropped and the next frame, with the
    // button held, is the one measured.
    Draw2D::clear();
    frame();
    const Rect held = drawn()[0].rect;
    EXPECT_NEAR(held.width, rest.width * 0.9f, 1e-3);
    EXPECT_NEAR(held.center().x, rest.center().x, 1e-3);
    // The label moves towards the button's centre, not about its own.
    EXPECT_NEAR(drawn()[1].rect.center().y, 300 + 30 * 0.9f, 1e-3);
    // The label sits 30 above the button's centre, so at 0.9 it moves to 327. Its text size
    // shrinks as well, from the default 14 to 12.6; otherwise the words would outgrow their
    // squeezed box.
    EXPECT_NEAR(drawn()[1].fontSize, 14 * 0.9f, 1e-3);
    InputEvents::mouseButton(0, false, 400, 300);
    frame();
    Draw2D::clear();
    frame();
    EXPECT_NEAR(drawn()[0].rect.width, rest.width, 1e-3);
}

TEST_F(UiTest, LockedAndUnlockedLooksFollowTheOwnInteractableFlag) {
    GameObject& c = canvas();
    Button& tile = button(c, "Level1");
    GameObject& open = panel(tile.gameObject(), "Open", {0, 0}, {10, 10}, false);
    GameObject& lock = panel(tile.gameObject(), "Lock", {0, 0}, {10, 10}, false);
    // The button does not create its looks. It refers to two existing children and switches which
    // one is active, during a frame, hence the frame() after each change of the flag.
    tile.interactableLook = Ref<GameObject>(&open);
    tile.lockedLook = Ref<GameObject>(&lock);
    tile.interactable = false;
    frame();
    EXPECT_FALSE(open.activeSelf());
    EXPECT_TRUE(lock.activeSelf());
    tile.interactable = true;
    frame();
    EXPECT_TRUE(open.activeSelf());
    EXPECT_FALSE(lock.activeSelf());
    // A whole screen made non-interactable (a loading panel's group) keeps the tiles' looks.
    c.addComponent<CanvasGroup>().interactable = false;
    // The tile cannot be pressed now, yet its own flag is still true. If the look followed the
    // combined state, the whole level list would flash to locked whenever something loads.
    frame();
    EXPECT_TRUE(open.activeSelf());
}

TEST_F(UiTest, TransitionsFadeAndSlideInOnUnscaledTimeAndEndExactlyInPlace) {
    GameObject& c = canvas();
    GameObject& card = panel(c, "Card", {0, 10}, {200, 100});
    // Hidden while the transition is added and set up, so that it first starts at setActive(true)
    // below, with these settings.
    card.setActive(false);
    auto& tr = card.addComponent<UiTransition>();
    tr.kind = TransitionKind::SlideUp;
    tr.duration = 0.25f;
    tr.distance = 60;
    RectTransform& rt = *card.getComponent<RectTransform>();
    Time::setTimeScale(0);  // a pause panel still moves
    card.setActive(true);
    // The test adds no CanvasGroup to the card; the transition has to provide the one it fades.
    auto group = card.getComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // The start pose, 60 below the resting 10, is in place as soon as setActive() returns. Were it
    // applied a frame later, the card could show once at its final place before sliding in.
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 10 - 60);
    frame();
    frame();
    EXPECT_GT(group->alpha, 0);
    EXPECT_GT(rt.anchoredPosition.y, -50);
    EXPECT_LT(rt.anchoredPosition.y, 10);
    // Far more frames than a quarter of a second needs. The values then have to be the exact
    // resting ones, not merely close.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FALSE(tr.playing());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 10);
    // Hidden half way, it does not keep the offset for next time.
    card.setActive(false);
    // Starts again and is hidden after a single frame, while still displaced. If the offset
    // stayed, the next start would take the displaced position as the resting one and the card
    // would sink a little with each interruption.
    card.setActive(true);
    frame();
    card.setActive(false);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 10);
    // The time scale is set through a static call and not on an object of this test, so it is put
    // back by hand.
    Time::setTimeScale(1);
}

TEST_F(UiTest, AToastRisesFadesAndPutsItselfBack) {
    GameObject& c = canvas();
    GameObject& go = panel(c, "Toast", {0, 0}, {200, 60}, false);
    GameObject& label = panel(go, "Text", {0, 0}, {200, 60}, false);
    Text& text = label.addComponent<Text>();
    // The toast has no Text of its own; Show() writes into the one on its child.
    Toast& toast = go.addComponent<Toast>();
    toast.duration = 0.5f;
    frame();
    EXPECT_TRUE(drawn().empty());  // invisible until shown
    toast.Show("+200");
    EXPECT_EQ(text.text, "+200");
    // Ten frames have to fall within the half second and the thirty below have to run past it, so
    // both counts depend on the fixture's frame length.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(toast.showing());
    Draw2D::clear();
    frame();
    // One command, the label's: the toast panel was made without an Image.
    EXPECT_EQ(drawn().size(), 1u);
    EXPECT_GT(go.getComponent<RectTransform>()->anchoredPosition.y, 0);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FALSE(toast.showing());
    Draw2D::clear();
    frame();
    EXPECT_TRUE(drawn().empty());
    // Back at its starting height, so that the next Show() rises from the same place and not from
    // where this one ended.
    EXPECT_FLOAT_EQ(go.getComponent<RectTransform>()->anchoredPosition.y, 0);
}

TEST_F(UiTest, PortraitLayoutsSwitchWithTheScreenAndComeBack) {
    GameObject& c = canvas();
    auto& scaler = c.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {800, 600};
    scaler.matchWidthOrHeight = 1;
    // The component has two uses here. On the canvas it swaps the scaler's reference resolution
    // and match; on the button, with rect set, it swaps anchors, pivot, position and size.
    auto& canvasLayout = c.addComponent<OrientationLayout>();
    canvasLayout.portraitReferenceResolution = {600, 800};
    canvasLayout.portraitMatch = 0;
    GameObject& go = panel(c, "Play", {200, 0}, {300, 80});
    auto& layout = go.addComponent<OrientationLayout>();
    layout.rect = true;
    layout.portraitAnchorMin = layout.portraitAnchorMax = {0.5f, 0};
    layout.portraitPivot = {0.5f, 0};
    layout.portraitAnchoredPosition = {0, 40};
    layout.portraitSizeDelta = {400, 90};
    RectTransform& rt = *go.getComponent<RectTransform>();
    // A landscape frame first: the button must keep its own position, since the portrait values
    // apply only when the screen is taller than wide.
    frame();
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 200);
    Screen::setSize(600, 800);
    frame();
    EXPECT_EQ(scaler.referenceResolution, (Vector2{600, 800}));
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 0);
    // At 600x800 with the portrait reference the scale is 600 / 600 = 1, so canvas units are
    // pixels: centred at 600 / 2 = 300, its lower edge 40 up, and 400 wide.
    const Rect r = rt.screenRect();
    EXPECT_NEAR(r.center().x, 300, 1e-3);
    EXPECT_NEAR(r.yMin(), 40, 1e-3);
    EXPECT_NEAR(r.width, 400, 1e-3);
    Screen::setSize(800, 600);
    frame();
    EXPECT_EQ(scaler.referenceResolution, (Vector2{800, 600}));
    // The layout was given portrait values alone, so the landscape ones expected here must have
    // been remembered from before the switch. Anchors are checked too, as restoring just the
    // position would place the button relative to the wrong point.
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 200);
    EXPECT_EQ(rt.sizeDelta, (Vector2{300, 80}));
    EXPECT_EQ(rt.anchorMin, (Vector2{0.5f, 0.5f}));
}

}  // namespace
}  // namespace dd
