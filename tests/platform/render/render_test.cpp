// Headless render module: projections, meshes, materials, trails, particles, textures,
// text metrics, frame building and the overlay pass, all on the null back end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d.h"
#include "platform/render/font.h"
#include "platform/render/instanced_mesh_renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/render/trail_renderer.h"

namespace dd {

// Shared setup for the frame and camera tests. RenderSystem is built without a renderer, so no
// window opens, and the screen is fixed at 1280x720, which the pixel numbers in the tests rest on:
// 640, 360 is its middle. Members die in reverse order, so the log capture outlives the world and
// still stands while the objects are torn down.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        Screen::setSize(1280, 720);
        system = &world.addSystem(std::make_unique<RenderSystem>());
    }
    // The angles are in degrees. The default tag makes the camera a candidate for Camera::main();
    // pass another tag to test the untagged case.
    Camera& makeCamera(Vector3 pos, Vector3 euler = {}, const std::string& tag = "MainCamera") {
        GameObject& g = GameObject::create("Camera");
        g.setTag(tag);
        g.transform().setPosition(pos);
        g.transform().setEulerAngles(euler);
        return g.addComponent<Camera>();
    }
    log::Capture logs;
    World world;
    // Borrowed: the world owns the system through the unique_ptr handed over in SetUp, so this
    // pointer must not be used after the world is gone.
    RenderSystem* system = nullptr;
};

// Compares axis by axis with an absolute tolerance. Tests that compare pixels pass a wider eps
// than the default, since values near 1000 carry more float error than world positions near 1. A
// failure is reported at these lines, not at the caller's.
static void expectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// ---- cameras ---------------------------------------------------------------------------

TEST_F(RenderTest, PointAheadProjectsToScreenCentreAndEdges) {
    Camera& cam = makeCamera({0, 0, 0});
    // An unturned camera looks along +z, and the z of a screen point is the distance along that
    // axis, not a 0 to 1 depth.
    expectNear(cam.worldToScreenPoint({0, 0, 10}), {640, 360, 10});
    // The top edge of a 60 degree view at distance 10 is 10 * tan(30) above the axis.
    const float top = 10 * std::tan(30 * mathf::Deg2Rad);
    // 10 * tan(30) is about 5.77, which must land on the top row edge, y = 720. This also pins the
    // camera's default field of view to 60 degrees, measured vertically.
    expectNear(cam.worldToScreenPoint({0, top, 10}), {640, 720, 10}, 1e-2f);
    // The half width is the half height times the aspect: 5.77 * 16 / 9 is about 10.26, landing on
    // x = 1280.
    expectNear(cam.worldToScreenPoint({top * 16 / 9.0f, 0, 10}), {1280, 360, 10}, 1e-2f);
    // Behind the camera the distance is negative.
    EXPECT_LT(cam.worldToScreenPoint({0, 0, -3}).z, 0);
}

// Uses a moved and turned camera, so that an error in the view matrix or in its inverse cannot
// hide behind an identity transform. The corners are among the points because errors in aspect or
// field of view are largest there.
TEST_F(RenderTest, ScreenPointsRoundTripThroughRaysAndWorldPoints) {
    Camera& cam = makeCamera({3, 2, -7}, {12, -35, 0});
    const Vector3 screens[] = {{640, 360, 0}, {0, 0, 0}, {1279, 719, 0}, {100, 600, 0}, {1000, 50, 0}};
    for (const Vector3& s : screens) {
        Ray ray = cam.screenPointToRay(s);
        // A ray belongs to one pixel, so points at any of these distances along it must project
        // back to where it started.
        for (float d : {1.0f, 8.0f, 40.0f}) {
            Vector3 back = cam.worldToScreenPoint(ray.getPoint(d));
            EXPECT_NEAR(back.x, s.x, 0.05f) << s.x << "," << s.y << " at " << d;
            EXPECT_NEAR(back.y, s.y, 0.05f) << s.x << "," << s.y << " at " << d;
        }
        // Here z is an input: the depth at which the pixel is placed in the world. Projecting the
        // result must give back that same 12.
        Vector3 w = cam.screenToWorldPoint({s.x, s.y, 12});
        expectNear(cam.worldToScreenPoint(w), {s.x, s.y, 12}, 0.05f);
    }
    // The ray through the centre runs along the camera's forward axis.
    expectNear(cam.screenPointToRay({640, 360, 0}).direction, cam.transform().forward(), 1e-4f);
}

TEST_F(RenderTest, OrthographicCameraMapsTheViewBoxLinearly) {
    Camera& cam = makeCamera({0, 0, 0});
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // orthographicSize is half the height of the view, so the half width is 5 * 1280 / 720, about
    // 8.89.
    const float halfW = 5 * 1280 / 720.0f;
    expectNear(cam.worldToScreenPoint({halfW, 5, 3}), {1280, 720, 3}, 1e-2f);
    // Ten times deeper than the point before, yet it lands exactly on the opposite corner: depth
    // does not shrink an orthographic picture.
    expectNear(cam.worldToScreenPoint({-halfW, -5, 30}), {0, 0, 30}, 1e-2f);
    Ray r = cam.screenPointToRay({100, 200, 0});
    // The pixel is well off the centre, but rays of an orthographic camera are parallel, so it
    // still points straight along forward.
    expectNear(r.direction, {0, 0, 1}, 1e-5f);
    // Viewport coordinates run from 0 to 1: x 0.5 is the middle and y 1 the top edge, hence y = 5
    // in the world at depth 4.
    expectNear(cam.viewportToWorldPoint({0.5f, 1, 4}), {0, 5, 4});
}

TEST_F(RenderTest, ANegativeOrthographicSizeTurnsThePictureAndSeesTheSameBox) {
    // Map cameras look straight down with a negative size: north ends up at the top.
    Camera& cam = makeCamera({0, 10, 0}, {90, 180, 0});
    cam.orthographic = true;
    // Pitch 90 with yaw 180 leaves +z at the bottom and +x at the left of the picture. The
    // negative size flips both axes, a half turn, which puts them at the top and right. The box
    // seen is still 50 high and about 88.9 wide to each side.
    cam.orthographicSize = -50;
    const Vector3 north = cam.worldToScreenPoint({0, 0, 40});
    EXPECT_GT(north.y, 360) << "+z is up on the map";
    EXPECT_NEAR(north.x, 640, 1e-2f);
    EXPECT_GT(cam.worldToScreenPoint({40, 0, 0}).x, 640) << "+x is right on the map";
    EXPECT_TRUE(cam.maySee({20, 0, 20}, 1));
    // 200 is far beyond the half width of 88.9. If the sign of the size leaked into this test, the
    // point at 20, 20 above would be the one refused.
    EXPECT_FALSE(cam.maySee({200, 0, 0}, 1));
    GameObject& quad = createPrimitive(PrimitiveType::Quad, "Icon");
    quad.transform().setPosition({5, 2, 5});
    // A quad's normal is -z; turned 90 degrees about x it lies flat and faces up at the camera.
    quad.transform().setEulerAngles({90, 0, 0});
    cam.allowFog = false;  // map views keep out of the scene's haze
    const FrameData f = system->buildFrame();
    ASSERT_EQ(f.cameras.size(), 1u);
    EXPECT_EQ(f.cameras[0].opaque.size(), 1u) << "culling keeps what the turned box sees";
    EXPECT_FALSE(f.cameras[0].fog);
}

TEST_F(RenderTest, ViewportRectAndScreenSizeShapeTheProjection) {
    Camera& cam = makeCamera({0, 0, 0});
    cam.rect = Rect{0.5f, 0, 0.5f, 1};
    // The camera draws into the right half, x 640 to 1280, so straight ahead is x = 960.
    expectNear(cam.worldToScreenPoint({0, 0, 5}), {960, 360, 5});
    int resized = 0;
    auto c = Screen::onResize().connect([&](int, int) { ++resized; });
    Screen::setSize(720, 1280);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(resized, 1);
    // The projection follows the new size without a call on the camera: the right half is now x
    // 360 to 720, with its middle at 540, and half of 1280 is 640.
    expectNear(cam.worldToScreenPoint({0, 0, 5}), {540, 640, 5});
    // The screen size is shared by the whole process, so it is put back. The resize count was
    // checked earlier because this call changes the size once more.
    Screen::setSize(1280, 720);
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedEnabledOne) {
    EXPECT_FALSE(Camera::main());
    // Without a tagged camera, any enabled one serves as the main camera.
    Camera& plain = makeCamera({0, 0, 0}, {}, "Untagged");
    EXPECT_EQ(Camera::main().get(), &plain);
    Camera& tagged = makeCamera({0, 0, 0});
    EXPECT_EQ(Camera::main().get(), &tagged);
    // Disabling the component takes the camera out of the choice, and so does deactivating the
    // object below; with neither left the result is empty again, not the last camera found.
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main().get(), &plain);
    plain.gameObject().setActive(false);
    EXPECT_FALSE(Camera::main());
}

// ---- meshes ----------------------------------------------------------------------------

struct PrimitiveCase {
    PrimitiveType type;
    // The expected extent of the bounds, zero along the axis in which a flat shape has no
    // thickness.
    Vector3 size;
    // Set for closed shapes round the origin. On the flat ones a triangle's middle lies in the
    // same plane as the origin, so the outward test would give 0 and fail.
    bool convex;
};

TEST(MeshPrimitives, BoundsNormalsAndWindingAgree) {
    log::setEcho(false);
    const PrimitiveCase cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, true},      {PrimitiveType::Sphere, {1, 1, 1}, true},
        {PrimitiveType::Capsule, {1, 2, 1}, true},   {PrimitiveType::Cylinder, {1, 2, 1}, true},
        {PrimitiveType::Plane, {10, 0, 10}, false},  {PrimitiveType::Quad, {1, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Ref<Mesh> m = Mesh::primitive(c.type);
        ASSERT_TRUE(m);
        EXPECT_EQ(Mesh::primitive(c.type), m);  // shared
        expectNear(m->bounds().size(), c.size, 1e-4f);
        expectNear(m->bounds().center, {0, 0, 0}, 1e-4f);
        ASSERT_EQ(m->normals().size(), m->vertices().size());
        const List<int> tri = m->triangles();
        ASSERT_EQ(tri.size() % 3, 0u);
        int degenerate = 0;
        for (std::size_t i = 0; i < tri.size(); i += 3) {
            Vector3 a = m->vertices()[tri[i]], b = m->vertices()[tri[i + 1]], cc = m->vertices()[tri[i + 2]];
            // The cross product gives the side the winding faces; its length is twice the
            // triangle's area.
            Vector3 face = Vector3::cross(b - a, cc - a);
            // A triangle with no area has no facing, so it is counted and left out of the
            // direction checks.
            if (face.magnitude() < 1e-8f) {
                ++degenerate;
                continue;
            }
            // The sum of the corner normals stands for the side the triangle should face, which
            // also works on round shapes where the three differ.
            Vector3 n = m->normals()[tri[i]] + m->normals()[tri[i + 1]] + m->normals()[tri[i + 2]];
            ASSERT_GT(Vector3::dot(face, n), 0) << "triangle " << i / 3 << " winds against its normals";
            if (c.convex) {
                // The shape is centred on the origin, so the vector to a triangle's middle points
                // outwards. This catches a mesh whose winding and normals agree but are both
                // inside out.
                ASSERT_GT(Vector3::dot(face, (a + b + cc) / 3.0f), 0) << "triangle " << i / 3 << " faces inwards";
            }
        }
        // At most a quarter of the triangles may be degenerate, so skipping them cannot hollow out
        // the checks above: 12 triangles allow 3.
        EXPECT_LE(degenerate * 4, static_cast<int>(tri.size() / 3));
        for (auto& n : m->normals()) ASSERT_NEAR(n.magnitude(), 1, 1e-4f);
    }
    expectNear(Mesh::primitive(PrimitiveType::Plane)->normals()[0], {0, 1, 0});
    expectNear(Mesh::primitive(PrimitiveType::Quad)->normals()[0], {0, 0, -1});
}

TEST(MeshBuilding, RunTimeMeshRecomputesNormalsAndRejectsBadTriangles) {
    log::setEcho(false);
    log::Capture logs;
    Ref<Mesh> m = Mesh::create("View Mesh");
    // A fan on the ground, wound clockwise seen from above: its normal must point up.
    m->setVertices({{0, 0, 0}, {-1, 0, 2}, {0, 0, 2.2f}, {1, 0, 2}});
    // For the first triangle, cross((-1, 0, 2), (0, 0, 2.2)) is (0, 2.2, 0), so this order faces
    // up.
    ASSERT_TRUE(m->setTriangles({0, 1, 2, 0, 2, 3}));
    m->recalculateNormals();
    m->recalculateBounds();
    for (auto& n : m->normals()) expectNear(n, {0, 1, 0}, 1e-5f);
    expectNear(m->bounds().min(), {-1, 0, 0});
    expectNear(m->bounds().max(), {1, 0, 2.2f});
    const auto before = m->version();
    // Index 9 is past the four vertices, and the next call has two indices, which is no whole
    // triangle. Both are refused with one logged error each, and the old triangles and the version
    // stay as they were.
    EXPECT_FALSE(m->setTriangles({0, 1, 9}));
    EXPECT_FALSE(m->setTriangles({0, 1}));
    EXPECT_EQ(m->triangles().size(), 6u);
    EXPECT_EQ(m->version(), before);
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 2);
    // Two vertices remain while the triangles use indices 2 and 3. They are dropped along with the
    // change, so no index ever points past the vertex list.
    m->setVertices({{0, 0, 0}, {1, 0, 0}});  // the old triangles no longer fit
    EXPECT_TRUE(m->triangles().empty());
    EXPECT_THROW(m->getTriangles(3), IndexOutOfRangeError);
    Mesh::destroyAsset(m);
    EXPECT_FALSE(m);
}

// ---- materials and renderers -----------------------------------------------------------

TEST_F(RenderTest, MaterialsNamedColoursShadersAndInstances) {
    Ref<Material> shared = Material::create("Icon", "Diffuse");
    shared->setColor("_TintColor", {1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(shared->getColor("_TintColor").a, 0.5f);
    EXPECT_TRUE(shared->hasProperty("_TintColor"));
    EXPECT_EQ(shared->renderQueue(), 2000);
    // The queue follows the shader: 2000 for opaque ones, 3000 for blended ones, so changing the
    // shader moves the material to the other pass.
    shared->setShader("Transparent/Diffuse");
    EXPECT_EQ(shared->renderQueue(), 3000);
    // An unknown shader name logs an error and keeps the previous shader instead of leaving the
    // material with none.
    shared->setShader("NoSuchShader");
    EXPECT_EQ(shared->shader(), "Transparent/Diffuse");
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 1);
    shared->setMainTexture("Materials/Brick");
    EXPECT_EQ(shared->mainTextureName(), "Materials/Brick");

    GameObject& a = createPrimitive(PrimitiveType::Quad, "a");
    GameObject& b = createPrimitive(PrimitiveType::Quad, "b");
    a.getComponent<MeshRenderer>()->setSharedMaterial(shared);
    b.getComponent<MeshRenderer>()->setSharedMaterial(shared);
    // material() gives this renderer a copy of its own, made on the first call and returned again
    // after that. sharedMaterial() returns the common one, so colouring through it would change
    // both quads.
    Ref<Material> own = a.getComponent<MeshRenderer>()->material();
    EXPECT_NE(own.get(), shared.get());
    EXPECT_EQ(a.getComponent<MeshRenderer>()->material(), own);  // made once
    own->setColor(Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b.getComponent<MeshRenderer>()->sharedMaterial(), shared);
    // Ends the object at once, so the reference a must not be used below.
    destroyImmediate(&a);
    EXPECT_FALSE(own);  // the copy dies with its renderer
    EXPECT_TRUE(shared);
}

// Five of the cubes would be in front of the camera at z = -10 and one is behind it. Of the five,
// one is disabled, which leaves two opaque and two blended draws to be ordered by distance.
TEST_F(RenderTest, FrameSortsOpaqueThenBlendedAndCullsWhatCannotBeSeen) {
    makeCamera({0, 0, -10});
    Ref<Material> glass = Material::create("Glass", "Transparent/Diffuse");
    auto place = [&](Vector3 p, bool transparent) -> GameObject& {
        GameObject& g = createPrimitive(PrimitiveType::Cube);
        g.transform().setPosition(p);
        if (transparent) g.getComponent<MeshRenderer>()->setSharedMaterial(glass);
        return g;
    };
    place({0, 0, 5}, false);
    GameObject& nearOpaque = place({0, 0, 0}, false);
    GameObject& nearGlass = place({0, 0, -2}, true);
    GameObject& farGlass = place({0, 0, 8}, true);
    place({0, 0, -20}, false);              // behind the camera
    // At z = 3 it stands in full view, so being disabled is the one thing that keeps it out of the
    // count.
    place({0, 0, 3}, false).getComponent<MeshRenderer>()->setEnabled(false);
    world.stepFrames(1);
    const FrameData& f = system->lastFrame();
    ASSERT_EQ(f.cameras.size(), 1u);
    const CameraView& v = f.cameras[0];
    ASSERT_EQ(v.opaque.size(), 2u);
    ASSERT_EQ(v.transparent.size(), 2u);
    // Opaque draws go nearest first, so the depth test can reject what lies behind: the cube 10
    // away comes before the one 15 away.
    EXPECT_EQ(v.opaque[0].owner, nearOpaque.getComponent<MeshRenderer>()->instanceId());
    // Blending needs what is behind to be drawn already, so the order is reversed: the pane 18
    // away comes before the one 8 away.
    EXPECT_EQ(v.transparent[0].owner, farGlass.getComponent<MeshRenderer>()->instanceId());
    EXPECT_EQ(v.transparent[1].owner, nearGlass.getComponent<MeshRenderer>()->instanceId());
}

TEST_F(RenderTest, InstancedCopiesAndShadowCastersReachTheFrame) {
    makeCamera({0, 3, -12}, {10, 0, 0});
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<Light>();
    GameObject& crowd = GameObject::create("crowd");
    crowd.addComponent<MeshFilter>().sharedMesh = Mesh::primitive(PrimitiveType::Capsule);  // two metres tall
    auto& inst = crowd.addComponent<InstancedMeshRenderer>();
    inst.setSharedMaterial(makeColorMaterial(Color::white()));
    // The copies stand from x = -10 to -10 + 39 * 0.5 = 9.5. A capsule is two high and centred, so
    // y = 1 puts its foot on the ground.
    for (int i = 0; i < 40; ++i) inst.add({-10.0f + i * 0.5f, 1, 0}, Quaternion::identity(), Vector3::one(), Color::red());
    GameObject& ground = createPrimitive(PrimitiveType::Cube, "ground");
    ground.transform().setLocalScale({60, 0.1f, 60});
    world.stepFrames(1);
    const FrameData& f = system->lastFrame();
    // The crowd is both seen and casting, yet its copies are stored 40 times and not 80: the
    // shadow pass adds none of its own.
    ASSERT_EQ(f.instances.size(), 40u);
    const auto& opaque = f.cameras[0].opaque;
    // All copies share one draw, found by the renderer that owns it; instanceCount tells how many
    // there are.
    auto it = std::find_if(opaque.begin(), opaque.end(), [&](const MeshDraw& d) { return d.owner == inst.instanceId(); });
    ASSERT_NE(it, opaque.end());
    EXPECT_EQ(it->instanceCount, 40);
    EXPECT_TRUE(inst.bounds().contains({-10, 1, 0}));
    EXPECT_TRUE(inst.bounds().contains({9.5f, 1, 0}));
    // The crowd casts; the ground slab only receives.
    ASSERT_TRUE(f.shadow.enabled);
    bool crowdCasts = false, groundCasts = false;
    for (const MeshDraw& d : f.shadow.casters) {
        crowdCasts |= d.owner == inst.instanceId();
        groundCasts |= d.owner == ground.getComponent<MeshRenderer>()->instanceId();
    }
    EXPECT_TRUE(crowdCasts);
    EXPECT_FALSE(groundCasts);
    // The map covers the crowd: its middle projects inside the shadow map.
    const Vector3 c = f.shadow.viewProj.multiplyPoint({0, 1, 0});
    // In the light's view the map covers -1 to 1 on both axes, so a smaller absolute value means
    // the point is inside it.
    EXPECT_LT(std::fabs(c.x), 1.0f);
    EXPECT_LT(std::fabs(c.y), 1.0f);
}

TEST_F(RenderTest, InstancedCopiesOutOfViewAreLeftOutOfThatView) {
    makeCamera({0, 3, -12}, {10, 0, 0});
    GameObject& crowd = GameObject::create("crowd");
    crowd.addComponent<MeshFilter>().sharedMesh = Mesh::primitive(PrimitiveType::Capsule);
    auto& inst = crowd.addComponent<InstancedMeshRenderer>();
    inst.setSharedMaterial(makeColorMaterial(Color::white()));
    // Twenty in front of the camera, twenty behind it.
    for (int i = 0; i < 20; ++i) inst.add({-5.0f + i * 0.5f, 0, 0}, Quaternion::identity(), Vector3::one(), Color::red());
    for (int i = 0; i < 20; ++i) inst.add({-5.0f + i * 0.5f, 0, -30}, Quaternion::identity(), Vector3::one(), Color::blue());
    world.stepFrames(1);
    const FrameData& f = system->lastFrame();
    const auto& opaque = f.cameras[0].opaque;
    auto it = std::find_if(opaque.begin(), opaque.end(), [&](const MeshDraw& d) { return d.owner == inst.instanceId(); });
    ASSERT_NE(it, opaque.end());
    // Copies are culled one by one, not as a whole crowd: of the 40 added, those at z = -30,
    // behind the camera at -12, are missing from the draw.
    ASSERT_EQ(it->instanceCount, 20);
    for (int j = 0; j < it->instanceCount; ++j) {
        // The instance list is shared by the whole frame, so a draw's copies start at
        // firstInstance, not at 0.
        const MeshInstance& mi = f.instances[static_cast<std::size_t>(it->firstInstance + j)];
        // A copy's matrix is relative to the renderer's object, so its place in the world takes
        // both, the object's first in the product.
        EXPECT_NEAR((it->model * mi.model).multiplyPoint({0, 0, 0}).z, 0.0f, 1e-4f);
        EXPECT_EQ(mi.color, Color::red());
    }
    // All behind: the renderer is not drawn at all in that view.
    std::vector<MeshInstance> behind;
    for (int i = 0; i < 5; ++i) behind.push_back({Matrix4x4::translate({static_cast<float>(i), 0, -30}), Color::blue()});
    // Replaces the former copies instead of adding to them; otherwise the twenty in front would
    // still be drawn.
    inst.setInstances(behind);
    world.stepFrames(1);
    const auto& again = system->lastFrame().cameras[0].opaque;
    EXPECT_TRUE(std::none_of(again.begin(), again.end(), [&](const MeshDraw& d) { return d.owner == inst.instanceId(); }));
}

TEST_F(RenderTest, ShadowBoxKeepsItsPlaceUntilTheCastersLeaveIt) {
    makeCamera({0, 3, -10}, {12, 0, 0});
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<Light>();
    GameObject& box = createPrimitive(PrimitiveType::Cube, "box");
    box.transform().setPosition({0, 0.5f, 0});
    world.stepFrames(1);
    ASSERT_TRUE(system->lastFrame().shadow.enabled);
    // Taken by value, because the next frame replaces what lastFrame() returns.
    const Matrix4x4 first = system->lastFrame().shadow.viewProj;
    // A small move: the very same light view, so what stood still can be kept.
    box.transform().setPosition({0.01f, 0.5f, 0.01f});
    world.stepFrames(1);
    const Matrix4x4 second = system->lastFrame().shadow.viewProj;
    // Compared exactly and not with a tolerance: shadows of things that stand still can be kept
    // only if the light's matrix is the same to the last bit.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(first.m[i], second.m[i]) << i;
    // Far: the box follows, and the caster's corners stay inside it.
    for (float x : {1.5f, 3.0f, -2.0f}) {
        // A unit cube centred at y = 0.5 has corners at y 0 and 1 and half a unit to each side in
        // x and z; the loops below check all eight.
        box.transform().setPosition({x, 0.5f, 1.0f});
        world.stepFrames(1);
        const FrameData& f = system->lastFrame();
        for (float dx : {-0.5f, 0.5f})
            for (float dy : {0.0f, 1.0f})
                for (float dz : {-0.5f, 0.5f}) {
                    const Vector3 c = f.shadow.viewProj.multiplyPoint({x + dx, dy, 1.0f + dz});
                    EXPECT_LT(std::fabs(c.x), 1.0f) << x;
                    EXPECT_LT(std::fabs(c.y), 1.0f) << x;
                }
    }
    // Guards against the checks above passing with one huge box that never moves. The last frame
    // has the caster at x = -2, well away from the start.
    bool moved = false;
    for (int i = 0; i < 16; ++i) moved |= system->lastFrame().shadow.viewProj.m[i] != first.m[i];
    EXPECT_TRUE(moved);
}

TEST(OverlayOccluders, OnlyBigOpaqueUnclippedPanelsCount) {
    std::vector<DrawCommand> cmds;
    // The returned pointer lets a line change the command just added. It points into the vector,
    // so it must be used before the next push_back, which may move the elements.
    auto rect = [&](Rect r, Color c) {
        DrawCommand d;
        d.rect = r;
        d.color = c;
        cmds.push_back(d);
        return &cmds.back();
    };
    // The one that counts. Those after it are, in turn, translucent, too small, rounded so that
    // the corners let the background through, and clipped to a small part of their area.
    rect({0, 0, 1280, 720}, Color::white());
    rect({0, 0, 1280, 720}, {1, 1, 1, 0.5f});
    rect({10, 10, 20, 20}, Color::white());
    rect({0, 0, 640, 720}, Color::white())->radius = 8;
    rect({0, 0, 640, 720}, Color::white())->clip = Rect{0, 0, 100, 100};
    const auto out = RenderSystem::overlayOccluders(cmds, 1280, 720);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], Rect(0, 0, 1280, 720));
}

TEST(Draw2DBox, ShadowThenBoxWithTheStyle) {
    // The command list is shared by the whole process, so it is emptied before the test and again
    // at its end.
    Draw2D::clear();
    BoxStyle s;
    s.fill = Color::red();
    s.fillBottom = Color::blue();
    s.radius = 500;  // more than half the box: clamped to a pill
    s.borderWidth = 2;
    s.borderColor = Color::white();
    s.shadowColor = {0, 0, 0, 0.4f};
    Draw2D::box({100, 100, 200, 60}, s, 3);
    const auto& c = Draw2D::commands();
    ASSERT_EQ(c.size(), 2u);
    // The shadow comes first so that the box covers it. With y pointing up, 96 instead of 100
    // means it falls 4 pixels lower.
    EXPECT_EQ(c[0].rect, Rect(100, 96, 200, 60));
    EXPECT_GT(c[0].softness, 0.0f);
    // The radius is limited to half the shorter side: 500 becomes 60 / 2 = 30.
    EXPECT_EQ(c[1].radius, 30.0f);
    EXPECT_TRUE(c[1].gradient);
    EXPECT_EQ(c[1].colorBottom, Color::blue());
    EXPECT_EQ(c[1].layer, 3);
    // A shadow with no alpha would draw nothing, so no command is made for it and the box stands
    // alone.
    s.shadowColor.a = 0;
    Draw2D::clear();
    Draw2D::box({0, 0, 10, 10}, s);
    EXPECT_EQ(Draw2D::commands().size(), 1u);
    Draw2D::clear();
}

TEST(Draw2DImage, AnImageNamingNoTextureSaysSoOnceAndStillDraws) {
    log::setEcho(false);
    log::Capture logs;
    Draw2D::clear();
    for (int frame = 0; frame < 3; ++frame) {
        Draw2D::image({0, 0, 10, 10}, "UI/NoSuchIcon", Color::white());
        Draw2D::image({0, 0, 10, 10}, "white", Color::white());
        Draw2D::image({0, 0, 10, 10}, "", Color::white());  // a plain box on purpose
    }
    // Three images in each of three frames: the missing texture drops no command. The loop is
    // there to show that the warning does not come back every frame.
    EXPECT_EQ(Draw2D::commands().size(), 9u);
    EXPECT_EQ(logs.count("not a texture"), 1);
    EXPECT_EQ(logs.count("'UI/NoSuchIcon'"), 1);
    Draw2D::clear();
}

// ---- trails and particles ----------------------------------------------------------------

struct Mover : Behaviour {
    DD_OBJECT(Mover, Behaviour)
public:
    Vector3 velocity{2, 0, 0};
    // Scaled by the frame's time, so the object covers 2 units a second at whatever frame rate,
    // and a trail of t seconds should be 2 * t long.
    void Update() override { transform().translate(velocity * Time::deltaTime(), Space::World); }
};
DD_REGISTER(Mover) {}

TEST_F(RenderTest, TrailRibbonSpansItsTimeOfMovement) {
    struct Case {
        float time;
        float expected;
    };
    for (const Case c : {Case{1.0f, 2.0f}, Case{0.5f, 1.0f}, Case{2.5f, 5.0f}}) {
        GameObject& g = GameObject::create("ball");
        g.addComponent<Mover>();
        auto& trail = g.addComponent<TrailRenderer>();
        trail.time = c.time;
        // With no least distance every small move adds a point, so the length is not cut short by
        // a missing last piece.
        trail.minVertexDistance = 0;
        // Longer than the longest trail time of 2.5, so old points have begun to expire and the
        // length has settled.
        world.runFor(4);
        EXPECT_NEAR(trail.ribbonLength(), c.expected, 0.1f) << "time " << c.time;
        std::vector<EffectVertex> v;
        std::vector<std::uint32_t> idx;
        ASSERT_TRUE(trail.buildRibbon(g.transform().position() + Vector3{0, 0, -5}, v, idx));
        // Each point gives two vertices and each gap between points two triangles. Ten vertices
        // are 5 points with 4 gaps, so 24 indices.
        EXPECT_EQ(idx.size(), (v.size() / 2 - 1) * 6);
        // Widest at the object, narrowest at the tail.
        EXPECT_GT(Vector3::distance(v[v.size() - 2].position, v.back().position), Vector3::distance(v[0].position, v[1].position));
        trail.time = 0;  // the ball does this so that a teleport does not streak
        // Points expire when a frame runs, so the zero time needs this step to take effect;
        // Clear() below empties the trail at once.
        world.stepFrames(1);
        EXPECT_EQ(trail.positionCount(), 0);
        trail.time = 1;
        trail.Clear();
        EXPECT_FLOAT_EQ(trail.ribbonLength(), 0);
        destroyImmediate(&g);
    }
}

TEST_F(RenderTest, ParticlesFlyFallAndDieAfterTheirLifetime) {
    GameObject& g = GameObject::create("blood");
    g.transform().setPosition({0, 2, 0});
    auto& p = g.addComponent<ParticleBurst>();
    p.count = 30;
    p.lifetime = 0.5f;
    p.gravity = 20;
    p.spreadAngle = 180;
    EXPECT_TRUE(p.isPlaying());  // play on enable, once fields are set
    world.stepFrames(1);
    EXPECT_EQ(p.particleCount(), 30);
    // With the first frame this is still under the lifetime of 0.5, so the particles are alive to
    // be measured.
    world.runFor(0.3f);
    float meanY = 0;
    for (int i = 0; i < p.particleCount(); ++i) meanY += p.particlePosition(i).y;
    // In 0.3 s a gravity of 20 pulls by 0.5 * 20 * 0.09 = 0.9. The mean is used because a single
    // particle may still be flying up.
    EXPECT_LT(meanY / p.particleCount(), 2.0f);  // gravity wins over the symmetric spray
    std::vector<EffectVertex> v;
    std::vector<std::uint32_t> idx;
    // The two vectors are the right and up axes the quads are spread along, so that they face the
    // viewer; each particle makes four vertices.
    p.buildQuads({1, 0, 0}, {0, 1, 0}, v, idx);
    EXPECT_EQ(v.size(), 4u * p.particleCount());
    world.runFor(0.3f);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    // Play() emits at once, without waiting for a frame, while Stop() also removes the particles
    // still in flight.
    p.Play();
    EXPECT_EQ(p.particleCount(), 30);
    p.Stop();
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_THROW(p.particlePosition(0), IndexOutOfRangeError);
}

// ---- textures and text -------------------------------------------------------------------

TEST(TextureLibrary, GeneratorsMakeTheirFamiliesOnceAndUnknownNamesWarnOnce) {
    log::setEcho(false);
    log::Capture logs;
    int calls = 0;
    // Answers for names that start with the given prefix. Returning false refuses a name;
    // otherwise it sets the size and fills four bytes per pixel, 16 for 2x2.
    Textures::addGenerator("Test/tile", [&](const std::string& name, int& w, int& h, std::vector<std::uint8_t>& px) {
        ++calls;
        if (name == "Test/tileBad") return false;
        w = 2;
        h = 2;
        px.assign(16, name == "Test/tileRed" ? 200 : 10);
        return true;
    });
    EXPECT_TRUE(Textures::exists("Test/tileRed"));
    EXPECT_EQ(Textures::get("Test/tileRed"), Textures::get("Test/tileRed"));
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(Textures::get("Test/tileRed")->getPixel(0, 0).r, 200 / 255.0f, 1e-3f);
    // find() gives an empty reference for a missing name and logs no "not found", as the zero
    // count further down shows; get() returns the fallback and warns.
    EXPECT_FALSE(Textures::find("Test/tileBad"));
    EXPECT_FALSE(Textures::find("Test/tileBad"));
    EXPECT_EQ(calls, 2);  // red once, the refused name once
    // Every surface texture is there and tiles: opposite edges nearly match.
    for (const char* name : {"Materials/Grass", "Materials/GrassStripes", "Materials/Asphalt", "Materials/Brick",
                             "Materials/RoofTiles", "Materials/Wood", "Materials/Fabric", "Materials/Pavement",
                             "Materials/Plaster", "Materials/Concrete", "Materials/Leaves", "Materials/Bark", "Materials/Metal"}) {
        Ref<Texture> t = Textures::get(name);
        ASSERT_NE(t, Textures::fallback()) << name;
        // The seam between the last column and the first is no worse than a typical step between neighbours.
        float edge = 0, inside = 0;
        const int n = t->height(), w = t->width();
        for (int y = 0; y < n; ++y) {
            const Color l = t->getPixel(0, y), r = t->getPixel(w - 1, y);
            edge += std::fabs(l.r - r.r) + std::fabs(l.g - r.g);
            for (int x = 0; x + 1 < w; ++x) {
                const Color a = t->getPixel(x, y), b = t->getPixel(x + 1, y);
                // Dividing by the number of steps in a row turns this into the mean step per row,
                // summed over the rows, which makes it comparable with edge.
                inside += (std::fabs(a.r - b.r) + std::fabs(a.g - b.g)) / (w - 1);
            }
        }
        // The 0.03 per row lets nearly flat textures pass, where inside is close to 0: a texture
        // of 64 rows may differ by 1.92 in all.
        EXPECT_LT(edge, inside * 3 + n * 0.03f) << name;
    }
    EXPECT_EQ(Textures::get("white")->getPixel(1, 1), Color::white());
    EXPECT_EQ(logs.count("not found"), 0);
    EXPECT_EQ(Textures::get("Uniform/Nothing"), Textures::fallback());
    EXPECT_EQ(Textures::get("Uniform/Nothing"), Textures::fallback());
    EXPECT_EQ(logs.count("not found"), 1);
    // A material naming no texture says which material it is, once, and shows the placeholder.
    logs.clear();
    Ref<Material> shirt = Material::create("Shirt", "Diffuse");
    for (int i = 0; i < 3; ++i) shirt->setMainTexture("Uniform/AlsoNothing");
    EXPECT_EQ(shirt->mainTexture(), Textures::fallback());
    EXPECT_EQ(logs.count("Material 'Shirt': mainTexture 'Uniform/AlsoNothing'"), 1);
    // One line in total: the material's message takes the place of the library's own warning
    // instead of adding to it.
    EXPECT_EQ(logs.lines().size(), 1u);
    shirt->setMainTexture("white");
    EXPECT_EQ(shirt->mainTexture(), Textures::get("white"));
}

TEST(TextMetrics, MeasureGrowsWithTextAndSizeAndIgnoresTags) {
    const Vector2 a = Draw2D::measureText("Play", 20);
    const Vector2 b = Draw2D::measureText("Play again", 20);
    const Vector2 big = Draw2D::measureText("Play", 40);
    EXPECT_GT(a.x, 0);
    EXPECT_GT(b.x, a.x);
    // Twice the font size gives twice the width; the half pixel leaves room for rounding.
    EXPECT_NEAR(big.x, 2 * a.x, 0.5f);
    EXPECT_GT(big.y, a.y);
    EXPECT_EQ(Draw2D::measureText("<color=#c3ff44>Place</color>", 18), Draw2D::measureText("Place", 18));
    EXPECT_GT(Draw2D::measureText("one\ntwo", 18).y, Draw2D::measureText("one", 18).y * 1.5f);
    EXPECT_EQ(stripRichText("<color=#c3ff44>Place GK Pos = 3</color> <b>x</b>"), "Place GK Pos = 3 x");
    // Only tags the parser knows are removed. A lone < and an unknown tag stay, so ordinary text
    // is not eaten.
    EXPECT_EQ(stripRichText("a < b <unknown>"), "a < b <unknown>");
}

TEST(TextLayout, RichTextColoursRunsAndAnchorsPlaceTheBlock) {
    auto runs = parseRichText("A<color=#ff0000>B<color=#00ff00>C</color>D</color>E", Color::white());
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].color, Color::red());
    EXPECT_EQ(runs[2].color, Color::green());
    // Colours nest: closing the inner tag goes back to the red around it, and closing that one to
    // the base white.
    EXPECT_EQ(runs[3].color, Color::red());
    EXPECT_EQ(runs[4].color, Color::white());

    DrawCommand cmd;
    cmd.type = DrawCommand::Type::Text;
    cmd.rect = {100, 100, 400, 100};
    cmd.text = "Go <color=#0000ff>now</color>";
    cmd.fontSize = 24;
    std::vector<GlyphQuad> q;
    const Font& font = Font::defaultFont();
    font.layout(cmd, q);
    ASSERT_EQ(q.size(), 5u);  // spaces draw nothing
    EXPECT_EQ(q[0].color, Color::white());
    // The fifth glyph is the w of "now": G, o, n, o, w make five quads, and the tags make none.
    EXPECT_EQ(q[4].color, Color::blue());
    for (const auto& g : q) EXPECT_TRUE(cmd.rect.overlaps(g.rect));
    // Centred: the ink sits around the middle of the box.
    const float inkMid = (q.front().rect.xMin() + q.back().rect.xMax()) / 2;
    // The box runs from x = 100 to 500, so its middle is 300. No anchor was set, so centring is
    // the default.
    EXPECT_NEAR(inkMid, 300, 10);
    cmd.anchor = TextAnchor::UpperLeft;
    // Emptied so that front() and back() belong to the new layout alone.
    q.clear();
    font.layout(cmd, q);
    EXPECT_NEAR(q.front().rect.xMin(), 100, 4);
    // The top of the box is y = 200; glyphs of size 24 on the first line must reach well above
    // 170.
    EXPECT_GT(q.front().rect.yMax(), 170);
    // Words wrap inside a narrow box.
    cmd.rect = {0, 0, 60, 200};
    cmd.text = "one two three";
    q.clear();
    font.layout(cmd, q);
    float minY = 1e9f, maxY = -1e9f;
    for (const auto& g : q) {
        minY = std::min(minY, g.rect.yMin());
        maxY = std::max(maxY, g.rect.yMax());
    }
    // The ink has to span more than 60 pixels, which at size 24 calls for three lines, one for
    // each word.
    EXPECT_GT(maxY - minY, 2.5f * 24);
}

// ---- overlay pass --------------------------------------------------------------------------

struct Fader : Behaviour {
    DD_OBJECT(Fader, Behaviour)
public:
    int passes = 0;
    // Counts its calls so that the test can tell one pass per frame from several; layer -5 puts
    // the fade between the two rectangles of LateUi.
    void OnGUI() override {
        ++passes;
        Draw2D::rect({0, 0, float(Screen::width()), float(Screen::height())}, {0, 0, 0, 0.5f}, -5);
    }
};
DD_REGISTER(Fader) {}

struct LateUi : Behaviour {
    DD_OBJECT(LateUi, Behaviour)
public:
    void LateUpdate() override {
        Draw2D::rect({10, 10, 50, 50}, Color::green(), 3);
        // Submitted after the green one but on a lower layer, so the order of submission differs
        // from the order in which they must be drawn.
        Draw2D::rect({20, 20, 5, 5}, Color::red(), -9);
    }
};
DD_REGISTER(LateUi) {}

TEST_F(RenderTest, OverlayPassRunsOnGuiAndDrawsByLayer) {
    GameObject& g = GameObject::create("fade");
    auto& fader = g.addComponent<Fader>();
    Draw2D::rect({10, 10, 50, 50}, Color::green(), 3);
    Draw2D::text({10, 10, 50, 50}, "hi", 14, Color::white(), TextAnchor::MiddleCenter, true, 3);
    // Commands submitted before the frame belong to the previous one and are dropped.
    world.stepFrames(1);
    EXPECT_EQ(fader.passes, 1);
    ASSERT_EQ(system->lastOverlay().size(), 1u);
    EXPECT_EQ(system->lastOverlay()[0].layer, -5);

    g.addComponent<LateUi>();
    world.stepFrames(1);
    EXPECT_EQ(fader.passes, 2);
    const auto& drawn = system->lastOverlay();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].color, Color::red());  // layer -9 first
    EXPECT_EQ(drawn[1].layer, -5);
    EXPECT_EQ(drawn[2].color, Color::green());
    EXPECT_EQ(Draw2D::commands().size(), 3u);  // still readable after the frame
    // The null back end has no picture to save, so it reports failure.
    EXPECT_FALSE(system->renderer().screenshot("/tmp/never.png"));
    EXPECT_TRUE(system->renderer().headless());
}


// ---- window back end without a display -------------------------------------------------------

TEST(GlWindow, NoDisplayIsOneClearErrorNotACrash) {
    log::setEcho(false);
    log::Capture logs;
    const char* saved = std::getenv("DISPLAY");
    // Copied, because unsetenv may invalidate the pointer from getenv; after that, saved only
    // tells whether the variable was set.
    std::string keep = saved ? saved : "";
    unsetenv("DISPLAY");
    // Both variables have to go, since a window could otherwise still open through Wayland.
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    auto r = createGlRenderer(WindowOptions{}, error);
    // Restored before any check can leave the test, so that later tests in this process find the
    // display again.
    if (saved) setenv("DISPLAY", keep.c_str(), 1);
    if (r) GTEST_SKIP() << "a video driver works without a display here: " << r->description();
    // The message has to name the option that lets the program run without a window.
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(logs.countLevel(LogLevel::Error), 1);
}

}  // namespace dd
