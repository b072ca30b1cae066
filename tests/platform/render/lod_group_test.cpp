// Levels of detail, shadow stand-ins and impostor pictures on the null back end: a camera
// draws the level its distance to a group's box picks and nothing of a group out of view or
// too far; the shadow map takes the seen level, stand-ins draw only there, and casters whose
// shadow cannot reach the map are left out; a picture holds the mesh's colour where it covers
// and nothing elsewhere, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/impostor.h"
#include "platform/render/light.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

namespace dd {
namespace {

class LodGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        Screen::setSize(1280, 720);
        system = &world.addSystem(std::make_unique<RenderSystem>());
        GameObject& c = GameObject::create("Camera");
        c.setTag("MainCamera");
        camera = &c.addComponent<Camera>();
        camera->farClipPlane = 500;
    }
    void TearDown() override { log::setEcho(true); }

    MeshRenderer& cube(const char* name, Vector3 at) {
        GameObject& g = createPrimitive(PrimitiveType::Cube, name);
        g.transform().setPosition(at);
        return *g.getComponent<MeshRenderer>();
    }
    void lookFrom(Vector3 eye, float yaw = 0) {
        camera->transform().setPosition(eye);
        camera->transform().setEulerAngles({0, yaw, 0});
    }
    static bool draws(const std::vector<MeshDraw>& list, const RendererComponent& r) {
        return std::any_of(list.begin(), list.end(), [&](const MeshDraw& d) { return d.owner == r.instanceId(); });
    }
    bool seen(const RendererComponent& r) {
        frame = system->buildFrame();
        return !frame.cameras.empty() && draws(frame.cameras.front().opaque, r);
    }

    World world;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    FrameData frame;
};

TEST_F(LodGroupTest, ACameraDrawsTheLevelItsDistancePicksAndNothingOutOfViewOrTooFar) {
    MeshRenderer& near = cube("near", {0, 0.5f, 0});
    MeshRenderer& far = cube("far", {0, 0.5f, 0});
    MeshRenderer& both = cube("both", {0, 0.5f, 0});
    MeshRenderer& loose = cube("loose", {0, 0.5f, 0});
    GameObject& g = GameObject::create("Group");
    LodGroup& lod = g.addComponent<LodGroup>();
    LodLevel l0, l1;
    l0.renderers = {Ref<RendererComponent>(&near), Ref<RendererComponent>(&both)};
    l1.distance = 20;
    l1.renderers = {Ref<RendererComponent>(&far), Ref<RendererComponent>(&both)};
    lod.levels = {l0, l1};
    lod.cullDistance = 60;
    lod.refresh();

    const struct {
        Vector3 eye;
        float yaw;
        bool near, far;
        const char* what;
    } cases[] = {
        {{0, 0.5f, -5}, 0, true, false, "close"},
        {{0, 0.5f, -20}, 0, true, false, "under 20 m from the box's face: still the first level"},
        {{0, 0.5f, -30}, 0, false, true, "past 20 m"},
        {{0, 0.5f, -80}, 0, false, false, "past the cull distance"},
        {{0, 0.5f, -30}, 180, false, false, "looking away"},
    };
    for (const auto& c : cases) {
        lookFrom(c.eye, c.yaw);
        EXPECT_EQ(seen(near), c.near) << c.what;
        EXPECT_EQ(draws(frame.cameras.front().opaque, far), c.far) << c.what;
        EXPECT_EQ(draws(frame.cameras.front().opaque, both), c.near || c.far) << c.what << ": drawn in both levels";
        EXPECT_EQ(draws(frame.cameras.front().opaque, loose), c.yaw == 0) << c.what << ": in no group, culled as ever";
    }
    // A narrower view sees the same box nearer: at 30 m a 15° view still draws the first level.
    lookFrom({0, 0.5f, -30});
    camera->fieldOfView = 15;
    EXPECT_TRUE(seen(near));
    camera->fieldOfView = 60;
    // Without the group every renderer draws again.
    g.setActive(false);
    EXPECT_TRUE(seen(near));
    EXPECT_TRUE(draws(frame.cameras.front().opaque, far));
}

TEST_F(LodGroupTest, ShadowsComeFromTheSeenLevelAndStandInsDrawOnlyIntoTheMap) {
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<Light>();
    MeshRenderer& shown = cube("shown", {0, 0.5f, 0});
    shown.castShadows = false;
    MeshRenderer& standIn = cube("stand-in", {0, 0.5f, 0});
    standIn.shadowsOnly = true;
    MeshRenderer& farLook = cube("far look", {0, 0.5f, 0});
    GameObject& g = GameObject::create("Group");
    LodGroup& lod = g.addComponent<LodGroup>();
    LodLevel l0, l1;
    l0.renderers = {Ref<RendererComponent>(&shown), Ref<RendererComponent>(&standIn)};
    l1.distance = 25;
    l1.renderers = {Ref<RendererComponent>(&farLook)};
    lod.levels = {l0, l1};
    lod.refresh();

    lookFrom({0, 1.5f, -8});
    EXPECT_TRUE(seen(shown));
    EXPECT_FALSE(draws(frame.cameras.front().opaque, standIn)) << "a stand-in is never seen";
    ASSERT_TRUE(frame.shadow.enabled);
    EXPECT_TRUE(draws(frame.shadow.casters, standIn));
    EXPECT_FALSE(draws(frame.shadow.casters, shown)) << "it casts for the look drawn without shadows";
    EXPECT_FALSE(draws(frame.shadow.casters, farLook)) << "a level not seen casts nothing";
}

TEST_F(LodGroupTest, CastersWhoseShadowCannotReachTheMapAreLeftOut) {
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({50, 0, 0});  // the light travels down and along +z
    sun.addComponent<Light>();
    lookFrom({0, 1.5f, 0});
    camera->transform().setEulerAngles({10, 0, 0});
    cube("stage", {0, 0.5f, 8});
    // Up the light from the stage (towards -z): a low wall cannot throw its shadow that far,
    // a tower can; a wall down the light throws its shadow away from the stage.
    MeshRenderer& low = cube("low", {0, 0.5f, -30});
    MeshRenderer& tower = cube("tower", {0, 30, -30});
    tower.transform().setLocalScale({2, 60, 2});
    MeshRenderer& beyond = cube("beyond", {0, 0.5f, 70});
    frame = system->buildFrame();
    ASSERT_TRUE(frame.shadow.enabled);
    EXPECT_FALSE(draws(frame.shadow.casters, low));
    EXPECT_TRUE(draws(frame.shadow.casters, tower));
    EXPECT_FALSE(draws(frame.shadow.casters, beyond));
}

// A renderer's own levels: the far mesh below farBelow of the view's height, the farthest
// below farthestBelow; a round primitive with no far mesh of its own takes its lighter shape.
TEST_F(LodGroupTest, ARendererDrawsItsFarAndFarthestMeshesByItsShareOfTheView) {
    MeshRenderer& box = cube("box", {0, 0, 0});
    box.farMesh = Mesh::primitive(PrimitiveType::Sphere);
    box.farthestMesh = Mesh::primitive(PrimitiveType::Quad);
    MeshRenderer& ball = cube("ball", {0, 0, 0.001f});
    ball.getComponent<MeshFilter>()->sharedMesh = Mesh::primitive(PrimitiveType::Sphere);
    // A unit box's sphere has a radius of 0.87: at a 60° view it covers 0.35 of the height
    // from 4.3 m, 0.12 from 12.5 m.
    const struct {
        float distance;
        const Mesh *box, *ball;
    } cases[] = {
        {3, Mesh::primitive(PrimitiveType::Cube).get(), Mesh::primitive(PrimitiveType::Sphere).get()},
        {8, Mesh::primitive(PrimitiveType::Sphere).get(), Mesh::primitiveFar(PrimitiveType::Sphere).get()},
        {20, Mesh::primitive(PrimitiveType::Quad).get(), Mesh::primitiveFar(PrimitiveType::Sphere).get()},
    };
    for (const auto& c : cases) {
        lookFrom({0, 0, -c.distance});
        frame = system->buildFrame();
        const Mesh *drawnBox = nullptr, *drawnBall = nullptr;
        for (const MeshDraw& d : frame.cameras.front().opaque) {
            if (d.owner == box.instanceId()) drawnBox = d.mesh;
            if (d.owner == ball.instanceId()) drawnBall = d.mesh;
        }
        EXPECT_EQ(drawnBox, c.box) << c.distance << " m";
        EXPECT_EQ(drawnBall, c.ball) << c.distance << " m";
    }
    EXPECT_LT(Mesh::primitiveFar(PrimitiveType::Sphere)->triangles().count(), Mesh::primitive(PrimitiveType::Sphere)->triangles().count() / 4);
}

TEST(ImpostorAtlas, AFrameHoldsTheMeshsColourWhereItCoversAndNothingElse) {
    // A red upright square of 1 m on a 4 m wide, 2 m high frame of view (a wider green bar beside).
    Ref<Mesh> m = Mesh::create("picture");
    m->setVertices({{-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}, {1.5f, 0, 0}, {1.5f, 2, 0}, {2, 2, 0}, {2, 0, 0}});
    m->setNormals(std::vector<Vector3>(8, Vector3{0, 0, 1}));
    m->setColors({Color::red(), Color::red(), Color::red(), Color::red(), Color::green(), Color::green(), Color::green(),
                  Color::green()});
    m->setTriangles({0, 1, 2, 0, 2, 3}, 0);
    m->setTriangles({4, 5, 6, 4, 6, 7}, 1);
    ImpostorAtlas atlas("Test/Impostors/", 64, 32);
    const ImpostorFrame a = atlas.add(*m, {{Color::white()}, {Color{0.5f, 0.5f, 0.5f, 1}}});
    const ImpostorFrame b = atlas.add(*m, {}, 90);
    ASSERT_TRUE(a.page);
    EXPECT_EQ(a.page, b.page);
    EXPECT_LE(a.min.x, -0.5f);
    EXPECT_GE(a.max.x, 2.0f);
    EXPECT_LE(a.min.y, 0.0f);
    EXPECT_GE(a.max.y, 2.0f);
    EXPECT_NE(a.uvMin.x, b.uvMin.x) << "each picture has its own frame";
    const Texture& page = *a.page;
    auto texel = [&](const ImpostorFrame& f, Vector2 at) {
        const float u = f.uvMin.x + (at.x - f.min.x) / (f.max.x - f.min.x) * (f.uvMax.x - f.uvMin.x);
        const float v = f.uvMin.y + (at.y - f.min.y) / (f.max.y - f.min.y) * (f.uvMax.y - f.uvMin.y);
        return page.getPixel(static_cast<int>(u * page.width()), static_cast<int>(v * page.height()));
    };
    const Color red = texel(a, {0, 0.5f}), green = texel(a, {1.75f, 1.5f}), empty = texel(a, {-0.2f, 1.8f});
    EXPECT_GT(red.a, 0.9f);
    EXPECT_GT(red.r, 0.4f);
    EXPECT_LT(red.g, 0.1f);
    EXPECT_GT(green.a, 0.9f);
    EXPECT_GT(green.g, 0.2f);
    EXPECT_LT(green.g, red.r) << "the second submesh takes its own tint";
    EXPECT_EQ(empty.a, 0.0f);
    Mesh::destroyAsset(m);
}

}  // namespace
}  // namespace dd
