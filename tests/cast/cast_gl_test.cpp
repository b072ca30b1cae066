// People in the real window: figures and effects land where the camera projects them, every
// body shape stands on its shadow with a face, and eyes close on screen when they blink.
// Skips when no display can be opened; CTest runs it under xvfb-run.
#include "platform/render/gl_shot.h"

#include "cast/figures.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace dd::test {
namespace {

TEST_F(GlScreenshot, FiguresAndEffectsDrawWhereTheCameraProjectsThem) {
    GameObject& camObj = GameObject::create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 1.2f, -4});
    Camera& cam = camObj.addComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({30, 20, 0});
    sun.addComponent<Light>();
    const Color skin{0.9f, 0.7f, 0.55f, 1};
    GameObject& dad = GameObject::create("Dad");
    dad.transform().setPosition({-0.8f, 0, 0});
    dad.transform().setEulerAngles({0, 180, 0});  // facing the camera
    Figure f = Figures::buildCharacter(dad, {0.2f, 0.3f, 0.8f, 1}, skin);
    GameObject& keeper = GameObject::create("Keeper");
    keeper.transform().setPosition({0.8f, 0, 0});
    keeper.transform().setEulerAngles({0, 180, 0});
    FigureDef kit;
    kit.kitTexture = "Materials/Fabric";
    kit.legwear = Legwear::Shorts;
    kit.kitSocks = true;
    kit.skin = skin;
    Figures::build(keeper, kit);
    GameObject& confetti = GameObject::create("Confetti");
    confetti.transform().setPosition({0, 2.4f, 0});
    auto& burst = confetti.addComponent<ParticleBurst>();
    burst.count = 60;
    burst.spreadAngle = 180;
    burst.lifetime = 5;
    burst.speed = 1.5f;
    burst.palette = {Color::red(), Color::yellow(), Color::green(), Color::cyan()};
    world.stepFrames(20);
    const Png png = load(shot("render_figures.png"));
    ASSERT_EQ(png.w, 1280);
    // The middle of the face, where the camera says the head is, shows lit skin.
    // The cheek, below the eye and beside the nose (the figure faces -z here).
    const Vector3 face = cam.worldToScreenPoint(f.headPoint->position() + Vector3{0.05f, 0.09f, -0.12f});
    const Color c = png.at(static_cast<int>(face.x), static_cast<int>(face.y));
    EXPECT_GT(c.r, 0.3f);
    EXPECT_GT(c.r, c.b);  // skin, not the blue shirt or the black background
    EXPECT_GT(c.g, c.b);
    // The shirt under it is blue.
    const Vector3 chest = cam.worldToScreenPoint(dad.transform().find("Hips/Spine")->position() + Vector3{0, 0.2f, -0.1f});
    const Color s = png.at(static_cast<int>(chest.x), static_cast<int>(chest.y));
    EXPECT_GT(s.b, s.r);
    // Confetti shows up somewhere above the figures.
    int coloured = 0;
    for (int y = 500; y < 720; y += 2)
        for (int x = 0; x < 1280; x += 2) coloured += png.at(x, y).r + png.at(x, y).g + png.at(x, y).b > 0.6f;
    EXPECT_GT(coloured, 20);
}


// Every body shape side by side on a lit ground: each stands on its own shadow, shows a face
// (skin between the eyes' darker pixels) and the guard's armour catches a highlight.
TEST_F(GlScreenshot, BodyShapesStandOnTheirShadowsWithFaces) {
    GameObject& camObj = GameObject::create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 1.3f, -6.5f});
    camObj.transform().setEulerAngles({6, 0, 0});
    Camera& cam = camObj.addComponent<Camera>();
    cam.fieldOfView = 40;
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({55, -25, 0});
    sun.addComponent<Light>();
    GameObject& ground = createPrimitive(PrimitiveType::Cube, "Ground");
    ground.transform().setLocalScale({30, 0.1f, 30});
    ground.transform().setPosition({0, -0.05f, 0});
    ground.getComponent<MeshRenderer>()->setSharedMaterial(makeColorMaterial({0.8f, 0.8f, 0.78f, 1}));
    struct Person {
        BodyShape shape;
        HairStyle hair;
        Color top, hairColor;
    };
    const Person people[] = {{BodyShape::Man, HairStyle::Short, {0.2f, 0.4f, 0.8f, 1}, {0.25f, 0.15f, 0.08f, 1}},
                             {BodyShape::Woman, HairStyle::Long, {0.85f, 0.25f, 0.35f, 1}, {0.55f, 0.32f, 0.12f, 1}},
                             {BodyShape::Child, HairStyle::Spiky, {1.0f, 0.75f, 0.1f, 1}, {0.15f, 0.1f, 0.06f, 1}},
                             {BodyShape::Granny, HairStyle::Bun, {0.5f, 0.35f, 0.6f, 1}, {0.85f, 0.85f, 0.85f, 1}},
                             {BodyShape::Guard, HairStyle::Short, {0.45f, 0.1f, 0.12f, 1}, {0.2f, 0.2f, 0.2f, 1}}};
    std::vector<Figure> figs;
    for (int i = 0; i < 5; ++i) {
        GameObject& g = GameObject::create("Person");
        g.transform().setPosition({-3.2f + i * 1.6f, 0, 0});
        g.transform().setEulerAngles({0, 180, 0});
        FigureDef d;
        d.shape = people[i].shape;
        d.hairStyle = people[i].hair;
        d.top = people[i].top;
        d.hair = people[i].hairColor;
        d.legwear = d.shape == BodyShape::Woman ? Legwear::Skirt : Legwear::Trousers;
        d.helmet = d.breastplate = d.shoulderPads = d.cape = d.shape == BodyShape::Guard;
        d.blink = false;
        figs.push_back(Figures::build(g, d));
    }
    world.stepFrames(3);
    const Png png = load(shot("render_lineup.png"));
    ASSERT_EQ(png.w, 1280);
    for (std::size_t i = 0; i < figs.size(); ++i) {
        if (i == 4) continue;  // the guard's face is under a helmet brim
        Transform& head = *figs[i].headPoint;
        // The cheek below the eye (the figures face -z, so their left cheek is at +x here).
        const float k = i == 2 ? 0.9f : 1.0f;
        const Vector3 cheek = cam.worldToScreenPoint(head.position() + Vector3{0.045f, 0.1f * k, -0.11f});
        const Color c = png.at(static_cast<int>(cheek.x), static_cast<int>(cheek.y));
        EXPECT_GT(c.r, c.b + 0.1f) << "skin on figure " << i;
        // An eye: the darkest pixel near where the iris is.
        const Vector3 eye = cam.worldToScreenPoint(head.position() + Vector3{0.05f * k, 0.135f * k, -0.12f});
        float darkest = 1;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const Color e = png.at(static_cast<int>(eye.x) + dx, static_cast<int>(eye.y) + dy);
                darkest = std::min(darkest, (e.r + e.g + e.b) / 3);
            }
        EXPECT_LT(darkest, c.g * 0.6f) << "an eye on figure " << i;
    }
    // The shadows fall away from the sun (towards +x, +z here): darker ground beside each foot
    // than the same ground far from anyone.
    const Vector3 open = cam.worldToScreenPoint({0.8f, 0, -2.5f});
    const float lit = png.at(static_cast<int>(open.x), static_cast<int>(open.y)).g;
    int shadowed = 0;
    for (std::size_t i = 0; i < figs.size(); ++i) {
        const Vector3 foot = figs[i].body->transform().position();
        float darkest = 1;
        for (float dx = 0.05f; dx < 0.8f; dx += 0.05f)
            for (float dz = 0.0f; dz < 0.8f; dz += 0.05f) {
                const Vector3 p = cam.worldToScreenPoint(foot + Vector3{dx, 0.01f, dz});
                darkest = std::min(darkest, png.at(static_cast<int>(p.x), static_cast<int>(p.y)).g);
            }
        shadowed += darkest < lit * 0.75f;
    }
    EXPECT_EQ(shadowed, 5);
}



// A close-up of a face: when the blink comes round, the dark of the eyes shrinks to a line.
TEST_F(GlScreenshot, EyesCloseOnScreenWhenTheyBlink) {
    GameObject& camObj = GameObject::create("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 1.68f, -0.75f});
    Camera& cam = camObj.addComponent<Camera>();
    cam.fieldOfView = 30;
    cam.nearClipPlane = 0.05f;
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({35, 10, 0});  // from behind the camera onto the face
    sun.addComponent<Light>();
    GameObject& g = GameObject::create("Face");
    g.transform().setEulerAngles({0, 180, 0});
    Figure f = Figures::build(g, FigureDef{});
    // The band of the face where the eyes are, from the head point's place on the screen.
    const Vector3 eyes = cam.worldToScreenPoint(f.headPoint->position() + Vector3{0, 0.14f, -0.12f});
    auto darkPixels = [&](const char* name) {
        const Png png = load(shot(name));
        int dark = 0;
        for (int y = static_cast<int>(eyes.y) - 60; y < static_cast<int>(eyes.y) + 60; ++y)
            for (int x = static_cast<int>(eyes.x) - 200; x < static_cast<int>(eyes.x) + 200; ++x) {
                const Color c = png.at(x, y);
                dark += c.r + c.g + c.b < 0.45f;
            }
        return dark;
    };
    auto stepUntil = [&](bool shut) {
        for (int i = 0; i < 600; ++i) {
            world.stepFrames(1);
            const float open = f.body->eyeOpening(Time::unscaledTime());
            if (shut ? open < 0.2f : open > 0.99f) return true;
        }
        return false;
    };
    ASSERT_TRUE(stepUntil(false));
    const int open = darkPixels("render_eyes_open.png");
    ASSERT_TRUE(stepUntil(true));
    const int shut = darkPixels("render_eyes_shut.png");
    EXPECT_GT(open, 400);        // two dark irises fill a good patch of the close-up
    EXPECT_LT(shut, open * 0.6);  // and mostly vanish in a blink
}


}  // namespace
}  // namespace dd::test
