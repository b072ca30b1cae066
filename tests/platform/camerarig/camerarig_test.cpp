// Camera wall-clip protection: a wall between pivot and camera pulls the camera in; clear
// again, it eases back out; a new place the rig gives the camera is the one kept free.
#include <gtest/gtest.h>

#include "platform/camerarig/protect_camera_from_wall_clip.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace dd::test {
namespace {

TEST(ProtectCameraFromWallClip, PullsInFrontOfAWallAndEasesBack) {
    log::setEcho(false);
    World world;
    PhysicsWorld::install(world);
    GameObject& rig = GameObject::create("Rig");
    GameObject& pivot = GameObject::create("Pivot");
    pivot.transform().setParent(&rig.transform(), false);
    pivot.transform().setLocalPosition({0, 1.5f, 0});
    GameObject& cam = GameObject::create("Camera");
    cam.transform().setParent(&pivot.transform(), false);
    cam.transform().setLocalPosition({0, 0, -4});
    cam.addComponent<Camera>();
    auto& protect = rig.addComponent<ProtectCameraFromWallClip>();

    world.stepFrames(5);
    EXPECT_NEAR(cam.transform().localPosition().z, -4.0f, 1e-3f);
    EXPECT_FALSE(protect.protecting());

    GameObject& wall = GameObject::create("Wall");
    wall.transform().setPosition({0, 1.5f, -2});
    wall.addComponent<BoxCollider>().size = {4, 4, 0.2f};
    world.runFor(0.5f);
    EXPECT_TRUE(protect.protecting());
    EXPECT_LT(-cam.transform().localPosition().z, 2.0f) << "the camera sits in front of the wall";
    EXPECT_GT(-cam.transform().localPosition().z, 1.5f);

    destroy(&wall);
    world.runFor(0.1f);
    const float early = -cam.transform().localPosition().z;
    EXPECT_LT(early, 3.9f) << "easing back out, not jumping";
    world.runFor(2.0f);
    EXPECT_NEAR(cam.transform().localPosition().z, -4.0f, 0.02f);
    EXPECT_FALSE(protect.protecting());

    // The rig moves its camera over the shoulder: kept there while clear, and a wall on the
    // new line pulls it in along that line.
    cam.transform().setLocalPosition({0.8f, 0, -4});
    world.stepFrames(3);
    EXPECT_NEAR(cam.transform().localPosition().x, 0.8f, 1e-3f);
    EXPECT_NEAR(cam.transform().localPosition().z, -4.0f, 1e-3f);
    GameObject& side = GameObject::create("SideWall");
    side.transform().setPosition({0.4f, 1.5f, -2});
    side.addComponent<BoxCollider>().size = {0.6f, 4, 0.2f};
    world.runFor(0.5f);
    EXPECT_TRUE(protect.protecting());
    const Vector3 in = cam.transform().localPosition();
    EXPECT_LT(in.magnitude(), 2.1f);
    EXPECT_NEAR(in.x / in.z, -0.2f, 0.01f) << "along the pivot to camera line";
    log::setEcho(true);
}

}  // namespace
}  // namespace dd::test
