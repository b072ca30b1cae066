// Rect layout: anchors, pivot, stretch and scale at two screen sizes; canvas scaling;
// world-space canvases following an object.
#include "ui_fixture.h"

namespace dd {
namespace {

// One rect setup with the screen rectangle it must give at both sizes. Rectangles are x, y, width,
// height with y pointing up from the bottom-left corner. Position and size are in canvas units, so
// at scale 2 they double on screen.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect at800x600;    // scale 1
    Rect at1600x1200;  // scale 2
};

// Worked at 800x600: the centred panel starts at 400 - 50 = 350 and 300 - 20 = 280. With its pivot
// at the top-left it hangs below the centre, at 300 - 40 = 260. Where the anchors are apart, size
// is added to the span between them: the stretched panel is 800 - 40 = 760 wide and, centred,
// leaves 20 on either side.
const LayoutCase kLayoutCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {350, 280, 100, 40}, {700, 560, 200, 80}},
    {"pivot at its top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 40}, {400, 260, 100, 40}, {800, 520, 200, 80}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {10, 20, 50, 50}, {20, 40, 100, 100}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 30}, {730, 560, 60, 30}, {1460, 1120, 120, 60}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 760, 580}, {40, 20, 1520, 1160}},
    {"bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {0, 5, 800, 30}, {0, 10, 1600, 60}},
};

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
}

TEST_F(UiTest, AnchorsAndPivotAtTwoScreenSizes) {
    GameObject& c = canvas();
    auto& scaler = c.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Both screens have the proportions of this reference, so width and height ask for the same
    // scale, 1 and then 2, and the match setting makes no difference.
    scaler.referenceResolution = {800, 600};
    for (const LayoutCase& k : kLayoutCases) {
        // A failure inside expectRect is reported at the helper's own lines; the trace adds which
        // case it was.
        SCOPED_TRACE(k.name);
        GameObject& go = panel(c, k.name, {0, 0}, {0, 0});
        RectTransform& rt = *go.getComponent<RectTransform>();
        rt.anchorMin = k.anchorMin;
        rt.anchorMax = k.anchorMax;
        rt.pivot = k.pivot;
        rt.anchoredPosition = k.position;
        rt.sizeDelta = k.size;
        // Set again in each round, since the previous case left the screen at 1600x1200. No frame
        // runs in between, so screenRect() must work from the current size.
        Screen::setSize(800, 600);
        expectRect(rt.screenRect(), k.at800x600);
        Screen::setSize(1600, 1200);
        expectRect(rt.screenRect(), k.at1600x1200);
    }
}

TEST_F(UiTest, ScaledParentsScaleTheirChildren) {
    GameObject& c = canvas();
    GameObject& parent = panel(c, "Parent", {0, 0}, {200, 200});
    parent.transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject& child = panel(parent, "Child", {0, 0}, {40, 40});
    // The scaled parent covers 350 to 450 and 250 to 350. Pinned by its top-right corner, the
    // child ends at (450, 350) and is 40 * 0.5 = 20 wide, so it starts at (430, 330). Its own
    // size() stays 40, as scale is not part of it.
    child.getComponent<RectTransform>()->place({1, 1}, {0, 0}, {40, 40}, {1, 1});
    expectRect(parent.getComponent<RectTransform>()->screenRect(), {350, 250, 100, 100});
    expectRect(child.getComponent<RectTransform>()->screenRect(), {430, 330, 20, 20});
    EXPECT_EQ(child.getComponent<RectTransform>()->size(), (Vector2{40, 40}));
}

TEST_F(UiTest, ScalerMatchesWidthHeightOrBetween) {
    // A 1600x600 screen is 2 times the reference width and 1 times its height. Match 0 takes the
    // width, 1 the height, and 0.5 gives the square root of 2 * 1, about 1.414, not the average
    // 1.5.
    struct Case {
        int w, h;
        float match;
        float scale;
    } cases[] = {{1600, 600, 0, 2}, {1600, 600, 1, 1}, {1600, 600, 0.5f, 1.41421356f}, {400, 300, 0, 0.5f}};
    // Used without a GameObject: computeScale() needs just the fields set here and the size passed
    // in.
    CanvasScaler s;
    s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {800, 600};
    for (const Case& k : cases) {
        s.matchWidthOrHeight = k.match;
        EXPECT_NEAR(s.computeScale({static_cast<float>(k.w), static_cast<float>(k.h)}), k.scale, 1e-4) << k.w << "x" << k.h;
    }
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 1.5f;
    // In this mode the screen size is ignored, so even 1x1 gives the plain factor.
    EXPECT_FLOAT_EQ(s.computeScale({1, 1}), 1.5f);
}

TEST_F(UiTest, AWorldSpaceCanvasFollowsItsTarget) {
    // A flat projection: world x, y map to pixels × 10, z is the depth.
    Canvas::setWorldToScreen([](const Vector3& p) { return std::optional<Vector3>(Vector3{p.x * 10, p.y * 10, p.z}); });
    GameObject& guard = GameObject::create("Guard");
    guard.transform().setPosition({20, 30, 5});
    GameObject& bar = GameObject::create("HealthBar");
    Canvas& cv = bar.addComponent<Canvas>();
    cv.renderMode = RenderMode::WorldSpace;
    cv.followTarget = guard.transform();
    cv.followOffset = {0, 2, 0};
    bar.getComponent<RectTransform>()->sizeDelta = {60, 10};
    bar.addComponent<Image>();
    // The followed point is (20, 30 + 2), projected to (200, 320). The bar is centred on it: 200 -
    // 30 = 170 and 320 - 5 = 315.
    expectRect(bar.getComponent<RectTransform>()->screenRect(), {170, 315, 60, 10});

    guard.transform().setPosition({40, 30, 5});
    frame();
    ASSERT_EQ(drawn().size(), 1u);
    expectRect(drawn()[0].rect, {370, 315, 60, 10});
    EXPECT_LT(drawn()[0].layer, 0) << "world-space canvases draw under the overlays";

    // The point is the projected target, (40 * 10, 32 * 10), so it is the middle of the bar.
    EXPECT_NE(EventSystem::raycast({400, 320}), nullptr) << "it takes the pointer where it is drawn";

    cv.maxDistance = 4;  // the guard stands 5 away: too far for its label
    // Commands from the earlier frame could otherwise still be in the list and hide that nothing
    // new was drawn.
    Draw2D::clear();
    frame();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(EventSystem::raycast({400, 320}), nullptr);
    // Takes the limit of 4 away again, so that it plays no part in the next check.
    cv.maxDistance = 0;

    // The projection passes z through as depth, so -5 stands for a point behind the viewer. Its x
    // and y still land on the screen, which is why the depth must be checked for drawing and for
    // the pointer alike.
    guard.transform().setPosition({40, 30, -5});  // behind the camera
    Draw2D::clear();
    frame();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(EventSystem::raycast({400, 320}), nullptr);
}

}  // namespace
}  // namespace dd
