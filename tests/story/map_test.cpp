// The map: the player's icon and the minimap camera following the player, the big map's
// zoom and clamp, map markers on the minimap's rim, the objective marker on and off screen,
// and the two orientation helpers.
#include <cmath>

#include "mission_fixture.h"
#include "platform/render/screen.h"
#include "story/face_to_camera.h"
#include "story/game_manager.h"
#include "story/look_at_player.h"
#include "story/map_marker2.h"
#include "story/mini_map_ui.h"
#include "story/objective_indicator.h"

namespace dd {

namespace test {
namespace {

// Each axis is checked on its own, so a failure names the axis that is off; tol bounds each
// component, not the distance between the points.
void expectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

float angleBetween(Quaternion a, Quaternion b) { return Quaternion::angle(a, b); }

// Holds the numbers the map tests are worked out from: the plane at y = -50, the player at (10, 0,
// 20) heading 30 degrees and the main camera heading 75. The two headings differ so that a test
// can tell which of them an icon or a camera took over.
struct MapTest : MissionTest {
    GameObject* plane = nullptr;
    Camera* mini = nullptr;
    Camera* big = nullptr;
    GameObject* bigPanel = nullptr;
    GameObject* iconTemplate = nullptr;
    MiniMapUI* map = nullptr;

    MapTest() {
        plane = &GameObject::create("MapPlane");
        plane->transform().setPosition({0, -50, 0});
        mini = &GameObject::create("MiniMapCamera").addComponent<Camera>();
        mini->orthographic = true;
        // Both map cameras carry negative sizes, so a positive zoom step moves the size towards
        // zero and a negative one moves it away. The zoom test's numbers depend on that sign.
        mini->orthographicSize = -60;
        big = &GameObject::create("BigMapCamera").addComponent<Camera>();
        big->orthographic = true;
        big->orthographicSize = -300;
        bigPanel = &uiObject("BigMap");
        bigPanel->setActive(false);
        iconTemplate = &GameObject::create("PlayerIcon");
        iconTemplate->setActive(false);
        player->transform().setPosition({10, 0, 20});
        player->transform().setRotation(Quaternion::euler(0, 30, 0));
        cameraObject->transform().setRotation(Quaternion::euler(20, 75, 0));

        // The object stays inactive until the fields below are filled, because activating it is
        // what wakes the component. Added to an active object, the map would wake without its icon
        // template, cameras and plane.
        GameObject& go = GameObject::create("MiniMap");
        go.setActive(false);
        map = &go.addComponent<MiniMapUI>();
        map->panels.bigMap = bigPanel;
        map->mapUI.playerIcon = iconTemplate;
        map->mapUI.miniMapView = mini;
        map->mapUI.bigMapView = big;
        map->mapUI.mapPlane = &plane->transform();
        go.setActive(true);
    }
};

// Heights are counted from the plane, not from the player: -50 + 5 gives the icon's -45 and -50 +
// 10 the camera's -40. The icon takes the player's heading of 30 degrees, while the minimap camera
// takes the main camera's 75 plus a half turn.
TEST_F(MapTest, PlayerIconAndMinimapCameraFollowThePlayerAboveTheMapPlane) {
    frame();
    ASSERT_TRUE(MiniMapUI::instPlayerIcon);
    EXPECT_TRUE(MiniMapUI::instPlayerIcon->activeSelf());
    // The icon on the map has to be a clone: the template was left inactive, and the next test's
    // map starts from a template again.
    EXPECT_NE(MiniMapUI::instPlayerIcon.get(), iconTemplate);
    EXPECT_TRUE(map->player.get() == &player->transform());
    const Transform& icon = MiniMapUI::instPlayerIcon->transform();
    expectNear(icon.position(), {10, -45, 20});
    EXPECT_LT(angleBetween(icon.rotation(), Quaternion::euler(90, 30, 0)), 0.01f);
    expectNear(mini->transform().position(), {10, -40, 20});
    EXPECT_LT(angleBetween(mini->transform().rotation(), Quaternion::euler(90, 75 + 180, 0)), 0.01f);

    // The player also rises to y = 3 here, which must not lift the icon or the camera off their
    // fixed heights.
    player->transform().setPosition({-5, 3, 7});
    frame();
    expectNear(icon.position(), {-5, -45, 7});
    expectNear(mini->transform().position(), {-5, -40, 7});
}

// The map woke while the fixture's player was the active one, so a player looked up once and kept
// would leave the icon at (10, -45, 20). It has to move to the active object tagged Player
// instead.
TEST_F(MapTest, TheMapFollowsThePlayerChosenAfterItWokeUp) {
    GameObject& other = GameObject::create("OtherCharacter");
    other.setTag("Player");
    other.transform().setPosition({40, 0, 40});
    player->setActive(false);  // the hub shows another character than the first one found
    frame();
    expectNear(MiniMapUI::instPlayerIcon->transform().position(), {40, -45, 40});
}

// While the big map shows, a frame brings the size into -1200 to -200: -300 + 200 = -100 becomes
// -200, -1150 - 100 = -1250 becomes -1200, and -350 lies inside and stays. With the panel hidden,
// -100 is left as it is.
TEST_F(MapTest, BigMapZoomsByMapSizeAndIsClampedOnlyWhileItShows) {
    struct Case {
        float start, step, afterFrame;
        bool shown;
    };
    for (Case c : {Case{-300, 200, -200, true}, Case{-300, -50, -350, true}, Case{-1150, -100, -1200, true},
                   Case{-300, 200, -100, false}}) {
        bigPanel->setActive(c.shown);
        big->orthographicSize = c.start;
        map->MapSize(c.step);
        // MapSize itself does not clamp, so the size may be out of range until the next frame;
        // this check therefore has to come before frame().
        EXPECT_FLOAT_EQ(big->orthographicSize, c.start + c.step) << "MapSize adds at once";
        frame();
        EXPECT_FLOAT_EQ(big->orthographicSize, c.afterFrame) << c.start << " + " << c.step;
    }
}

TEST_F(MapTest, ReEnablingTheMapLeavesOneIcon) {
    frame();
    // This is a handle of its own, so it goes on naming the old icon after the static one is given
    // the new clone. It turns null once the old icon is destroyed, which is how the test sees that
    // no second icon is left.
    Ref<GameObject> first = MiniMapUI::instPlayerIcon;
    map->gameObject().setActive(false);
    map->gameObject().setActive(true);
    frame();
    EXPECT_FALSE(first);
    EXPECT_TRUE(MiniMapUI::instPlayerIcon);
}

// Distance is measured on the ground from the player. An object 300 away at x = 310 is pulled in
// to 10 + 175 = 185, and its mirror image at x = -290 to 10 - 175 = -165. At 100 away, or at
// exactly 175 (z = 195), the icon keeps the object's own x and z. The height of 8 in the second
// case plays no part.
TEST_F(MapTest, MarkersBeyondTheMinimapRadiusSitOnItsRimInTheirDirection) {
    GameObject& icon = GameObject::create("TargetIcon");
    icon.setActive(false);
    struct Case {
        Vector3 object;
        Vector3 expected;
    };
    // The player stands at (10, 0, 20); the minimap radius is 175.
    for (Case c : {Case{{310, 0, 20}, {185, -45, 20}}, Case{{10, 8, 120}, {10, -45, 120}},
                   Case{{10, 0, 195}, {10, -45, 195}}, Case{{-290, 0, 20}, {-165, -45, 20}}}) {
        GameObject& marked = GameObject::create("Marked");
        marked.setActive(false);
        marked.transform().setPosition(c.object);
        // No plane or radius is set on this marker, yet its icon is expected at the same y = -45
        // as the player's; the next test covers a marker that has a record of its own.
        auto& m = marked.addComponent<MapMarker2>();
        m.targetIcon = &icon;
        marked.setActive(true);
        frame();
        ASSERT_TRUE(m.instTargetIcon);
        expectNear(m.instTargetIcon->transform().position(), c.expected);
        destroyImmediate(&marked);
    }
}

// The object is about 22.4 from the player (10 across, 20 along), well past the radius of 5, so
// the icon must sit exactly 5 away. The heading is -60, the object's, until isStandingObj is set,
// and then the player's 30.
TEST_F(MapTest, MarkerIconTakesTheObjectsHeadingOrThePlayersAndGoesWithTheMarker) {
    GameObject& icon = GameObject::create("TargetIcon");
    icon.setActive(false);
    GameObject& marked = GameObject::create("Guard");
    marked.setActive(false);
    marked.transform().setPosition({0, 0, 0});
    marked.transform().setRotation(Quaternion::euler(0, -60, 0));
    auto& m = marked.addComponent<MapMarker2>();
    m.targetIcon = &icon;
    m.mapUi.mapPlane = &plane->transform();
    m.mapUi.minimapScale = 5;  // its own record: a small radius
    marked.setActive(true);
    frame();
    Transform& placed = m.instTargetIcon->transform();
    EXPECT_NEAR(Vector3::distance(placed.position(), {10, -45, 20}), 5, 1e-3) << "its own record's radius";
    EXPECT_LT(angleBetween(placed.rotation(), Quaternion::euler(90, -60, 0)), 0.01f);
    m.isStandingObj = true;
    frame();
    EXPECT_LT(angleBetween(placed.rotation(), Quaternion::euler(90, 30, 0)), 0.01f);

    Ref<GameObject> clone = m.instTargetIcon;
    marked.setActive(false);
    frame();
    EXPECT_FALSE(clone) << "icons exist exactly while their marker is enabled";
}

// ---- objective marker -------------------------------------------------------------------

struct IndicatorTest : MissionTest {
    // The raw pointers here are owned by the test world; the fixture only keeps them for the test
    // bodies.
    ObjectiveIndicator* marker = nullptr;
    GameObject* arrow = nullptr;
    GameObject* target = nullptr;

    IndicatorTest() {
        // The screen size is shared state outside the fixture, so the destructor has to put 800 by
        // 600 back for the tests that follow.
        Screen::setSize(1920, 1080);
        cameraObject->transform().setPosition({0, 0, 0});
        target = &GameObject::create("Objective");
        GameObject& go = uiObject("ObjectiveIndicator", {0, 0}, {80, 80});
        arrow = &GameObject::create("Arrow");
        arrow->transform().setParent(&go.transform(), false);
        arrow->addComponent<RectTransform>();
        marker = &go.addComponent<ObjectiveIndicator>();
        marker->Target = &target->transform();
        marker->Arrow = &arrow->transform();
    }
    ~IndicatorTest() override { Screen::setSize(800, 600); }
};

// Each clamp is half the screen less a margin of 100: 1920 / 2 - 100 = 860 and 1080 / 2 - 100 =
// 440.
TEST_F(IndicatorTest, ClampsComeFromTheScreenAndTheOffset) {
    frame();
    EXPECT_EQ(marker->WidthClamp, 860);
    EXPECT_EQ(marker->HeightClamp, 440);
    EXPECT_TRUE(marker->Rect.get() == marker->getComponent<RectTransform>().get());
}

TEST_F(IndicatorTest, AFarOffTargetKeepsTheMarkerWithin860PixelsOfTheCentre) {
    target->transform().setPosition({500, 0, 10});  // far to the right, off screen
    float farthest = 0;
    // The marker moves a little each frame, so the largest offset is kept over the whole run: an
    // overshoot that settles back later would still fail. The 400 frames give it time to arrive at
    // the clamp.
    for (int i = 0; i < 400; ++i) {
        frame();
        farthest = std::max(farthest, std::fabs(marker->offsetFromCentre().x));
    }
    EXPECT_LE(farthest, 860.001f);
    EXPECT_NEAR(marker->offsetFromCentre().x, 860, 0.5f) << "it ends on the clamp";
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(arrow->transform().localEulerAngles().z, 0, 2) << "the arrow points right";
}

TEST_F(IndicatorTest, ATargetBehindTheCameraIsOffScreenEvenWhenItProjectsInside) {
    // The marker aims 2.5 above the target, so this height puts the aimed point on the camera's
    // axis. The rectangle test alone would accept the projected point; the facing test has to
    // reject it.
    target->transform().setPosition({0, -2.5f, -30});  // straight behind: mirrored into the centre
    frame();
    const Vector3 s = cam->worldToScreenPoint(target->transform().position() + Vector3{0, 2.5f, 0});
    EXPECT_GE(s.x, 0);
    EXPECT_LE(s.x, 1920);
    EXPECT_FALSE(marker->onScreen(s));
    EXPECT_FALSE(marker->FacingTowardsTarget);
    EXPECT_TRUE(arrow->activeSelf());
    for (int i = 0; i < 400; ++i) frame();
    EXPECT_NEAR(marker->offsetFromCentre().y, -440, 0.5f) << "behind you: the marker waits at the bottom edge";
}

// A point behind the camera projects mirrored, so this one on the left would come out on the right
// unless the marker undoes it. An arrow angle of 0 points right, so 90 to 270 is the left half.
TEST_F(IndicatorTest, ATargetBehindAndToTheLeftPointsLeftNotRight) {
    target->transform().setPosition({-20, 0, -5});
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_LT(marker->offsetFromCentre().x, -800);
    const float z = arrow->transform().localEulerAngles().z;
    EXPECT_GT(z, 90);
    EXPECT_LT(z, 270);
}

TEST_F(IndicatorTest, AnOnScreenTargetHidesTheArrowAndTheMarkerGlidesToIt) {
    target->transform().setPosition({2, -2.5f, 20});
    const Vector3 s = cam->worldToScreenPoint({2, 0, 20});
    frame();
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(marker->FacingTowardsTarget);
    // The offset counts from the screen's centre, so adding half the screen (960, 540) turns it
    // into pixels comparable with the projected point. The distance is taken after one frame and
    // must shrink below a hundredth of that, which also means the marker may not jump there at
    // once.
    const float first = Vector2::distance(marker->offsetFromCentre() + Vector2{960, 540}, {s.x, s.y});
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_LT(Vector2::distance(marker->offsetFromCentre() + Vector2{960, 540}, {s.x, s.y}), first * 0.01f);
}

TEST_F(IndicatorTest, OnScreenNeedsTheScreenRectangleAndTheCameraFacingTheTarget) {
    struct Case {
        float dot;
        Vector3 point;
        bool onScreen;
    };
    // The screen's edges count as inside: (0, 0) and (1920, 1080) pass, while -1 and 1081 fail.
    // The dots 0.72 and 0.68 lie on either side of the 0.7 limit.
    for (Case c : {Case{0.72f, {10, 10, 5}, true}, Case{0.68f, {10, 10, 5}, false}, Case{0.9f, {0, 0, 5}, true},
                   Case{0.9f, {1920, 1080, 5}, true}, Case{0.9f, {-1, 10, 5}, false}, Case{0.9f, {10, 1081, 5}, false}}) {
        // Puts the target 10 units away at the angle whose cosine is dot: for 0.72 that is about
        // (6.94, 0, 7.2). The facing test must use the target's own position; raised by 2.5, the
        // dot would drop to about 0.698 and the first case would fail.
        const float side = std::sqrt(1 - c.dot * c.dot);
        target->transform().setPosition(Vector3{side, 0, c.dot} * 10);
        EXPECT_EQ(marker->onScreen(c.point), c.onScreen) << "dot " << c.dot << " at " << c.point.x << "," << c.point.y;
        // onScreen refreshes this flag as it runs, so it is read after the call. It follows the
        // angle alone and stays true for the last two cases, whose points are off the screen.
        EXPECT_EQ(marker->FacingTowardsTarget, c.dot > 0.7f);
    }
}

// ---- orientation helpers ----------------------------------------------------------------

TEST_F(MissionTest, FaceToCameraWaitsForTheHubAndTurnsLikeItsCamera) {
    destroyImmediate(hub);
    cameraObject->transform().setRotation(Quaternion::euler(15, 120, 0));
    auto& fx = cameraObject->addComponent<PostEffect>();
    GameObject& label = GameObject::create("HealthBarCanvas");
    auto& face = label.addComponent<FaceToCamera>();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(face.m_Camera);
    GameObject& hubObject = GameObject::create("Hub2");
    auto& h = hubObject.addComponent<StandInHub>();
    // Only the effect is given to this hub and its camera is left empty, so the label has to reach
    // the camera through the object that carries the effect.
    h.effect = &fx;
    frame();
    frame();
    EXPECT_TRUE(face.m_Camera.get() == cam);
    EXPECT_LT(angleBetween(label.transform().rotation(), cameraObject->transform().rotation()), 0.05f);
}

TEST_F(MissionTest, LookAtPlayerFacesTheGameManagersPlayerCamera) {
    GameObject& camObj = GameObject::create("PlayerCamera");
    camObj.transform().setPosition({10, 0, 10});
    GameObject& gm = GameObject::create("GameManager");
    auto& manager = gm.addComponent<GameManager>();
    // LookAtPlayer must still find the camera through a manager that is disabled.
    manager.setEnabled(false);  // only its camera is wanted here, not the family scene's start
    manager.PlayerCamera = &camObj;
    GameObject& sign = GameObject::create("Sign");
    auto& look = sign.addComponent<LookAtPlayer>();
    frame();
    EXPECT_TRUE(look.Target.get() == &camObj);
    // The sign stands at the origin, so its forward is simply the direction of the camera's
    // position: (10, 0, 10) gives (1, 0, 1) normalized. The camera's later move shows that the
    // sign keeps turning after its first frame.
    expectNear(sign.transform().forward(), Vector3{1, 0, 1}.normalized());
    camObj.transform().setPosition({0, 0, -10});
    frame();
    expectNear(sign.transform().forward(), {0, 0, -1});
}

TEST_F(MissionTest, LookAtPlayerWithoutAGameManagerStandsStill) {
    GameObject& sign = GameObject::create("Sign");
    sign.transform().setRotation(Quaternion::euler(0, 45, 0));
    sign.addComponent<LookAtPlayer>();
    // The capture starts before the frames so that it sees errors from the first one: a missing
    // manager is an accepted state, not an error.
    log::Capture cap;
    frame();
    frame();
    EXPECT_LT(angleBetween(sign.transform().rotation(), Quaternion::euler(0, 45, 0)), 0.01f);
    EXPECT_EQ(cap.countLevel(LogLevel::Error), 0);
}

}  // namespace
}  // namespace test
}  // namespace dd
