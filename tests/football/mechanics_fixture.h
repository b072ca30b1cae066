// A small penalty pitch built in code for the mechanics tests: ground, camera behind the
// ball, the ball under its parent with the shot component, and (on request) the goal judge
// with its box and areas, the ball target, posts, keeper and wall pool. Headless back ends,
// fixed frame time, seeded random draws.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "football/ball_target.h"
#include "football/goal_determine.h"
#include "football/goal_keeper.h"
#include "football/goal_keeper_horizontal_fly.h"
#include "football/goal_keeper_level.h"
#include "football/pole.h"
#include "football/shoot.h"
#include "football/shoot_ai.h"
#include "football/wall.h"
#include "platform/anim/anim_system.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/tween/tween.h"

namespace dd::test {

class MechanicsTest : public ::testing::Test {
protected:
    MechanicsTest() {
        log::setEcho(false);
        Input::reset();
        Screen::setSize(1280, 720);
        Random::setSeed(20240611);
        world.addSystem(std::make_unique<InputSystem>());
        PhysicsWorld::install(world);
        AnimSystem::install(world);
        world.addSystem(std::make_unique<TweenSystem>());
    }

    GameObject& box(const std::string& name, Vector3 pos, Vector3 size, const std::string& tag = "Untagged") {
        GameObject& go = GameObject::create(name);
        go.transform().setPosition(pos);
        go.addComponent<BoxCollider>().size = size;
        go.setTag(tag);
        return go;
    }

    /// Ground, camera 5 m behind and 1.7 m above a ball placed at -22 m, and the ball.
    Shoot& pitch(bool ai = false, float controlLimit = 5) {
        box("Ground", {0, -0.5f, 0}, {120, 1, 120});
        GameObject& cam = GameObject::create("Main Camera");
        cam.setTag("MainCamera");
        Camera& c = cam.addComponent<Camera>();
        c.fieldOfView = 40;
        cam.transform().setPosition({0, 1.7f, -27});
        cam.transform().setEulerAngles({6, 0, 0});
        camera = Ref<Camera>(c);

        GameObject& parent = GameObject::create("BallParent");
        GameObject& ball = GameObject::create("Ball");
        ball.setTag("Ball");
        ball.transform().setParent(&parent.transform(), false);
        ball.transform().setPosition({0, 0.16f, -22});
        ball.addComponent<SphereCollider>().radius = 0.11f;
        Rigidbody& rb = ball.addComponent<Rigidbody>();
        rb.mass = 0.43f;
        rb.drag = 0.05f;
        rb.collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        world.beginBatch();
        Shoot& s = ai ? static_cast<Shoot&>(ball.addComponent<ShootAI>()) : ball.addComponent<Shoot>();
        s._ball = Ref<Rigidbody>(rb);
        s._ballControlLimit = controlLimit;
        s._enableTouch = true;
        world.endBatch();
        shoot = Ref<Shoot>(s);
        body = Ref<Rigidbody>(rb);
        return s;
    }

    /// An invisible box renderer spanning [min, max] (the area quads of the goal mouth).
    Ref<RendererComponent> areaBox(const std::string& name, Vector3 mn, Vector3 mx) {
        GameObject& go = createPrimitive(PrimitiveType::Cube, name);
        go.transform().setPosition((mn + mx) * 0.5f);
        go.transform().setLocalScale(mx - mn);
        auto r = go.getComponent<MeshRenderer>();
        return Ref<RendererComponent>(r.get());
    }

    /// The goal judge over a 7.32 × 2.44 goal, 2 m deep, with the five areas.
    GoalDetermine& judge() {
        GameObject& g = GameObject::create("Goal");
        auto point = [&](const char* n, Vector3 p) {
            GameObject& o = GameObject::create(n);
            o.transform().setPosition(p);
            return Ref<Transform>(o.transform());
        };
        world.beginBatch();
        GoalDetermine& j = g.addComponent<GoalDetermine>();
        j._pointLeft = point("PointLeft", {-3.66f, 0, 0});
        j._pointRight = point("PointRight", {3.66f, 0, 0});
        j._pointUp = point("PointUp", {0, 2.44f, 0});
        j._pointDown = point("PointDown", {0, 0, 0});
        j._pointBack = point("PointBack", {0, 0, 2});
        j._poleLeft = point("PoleLeft", {-3.72f, 0, 0});
        j._poleRight = point("PoleRight", {3.72f, 0, 0});
        j._areaTop = areaBox("AreaTop", {-3.66f, 1.9f, 0}, {3.66f, 2.44f, 0});
        j._areaCornerLeft = areaBox("AreaCornerLeft", {-3.66f, 1.6f, 0}, {-2.6f, 2.44f, 0});
        j._areaCornerRight = areaBox("AreaCornerRight", {2.6f, 1.6f, 0}, {3.66f, 2.44f, 0});
        j._areaLeft = areaBox("AreaLeft", {-3.66f, 0, 0}, {-2.9f, 1.6f, 0});
        j._areaRight = areaBox("AreaRight", {2.9f, 0, 0}, {3.66f, 1.6f, 0});
        world.endBatch();
        return j;
    }

    /// The ball-target marker with its goal-plane point.
    BallTarget& ballTarget() {
        GameObject& go = GameObject::create("BallTarget");
        GameObject& end = GameObject::create("EndPoint");
        end.transform().setRotation(Quaternion::lookRotation(Vector3::up(), Vector3::back()));
        world.beginBatch();
        BallTarget& bt = go.addComponent<BallTarget>();
        bt._ball = Ref<Transform>(shoot->transform());
        bt._endPoint = Ref<Transform>(end.transform());
        world.endBatch();
        return bt;
    }

    World world;
    log::Capture logs;
    Ref<Camera> camera;
    Ref<Shoot> shoot;
    Ref<Rigidbody> body;
};

}  // namespace dd::test
