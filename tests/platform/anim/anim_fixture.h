// Shared fixture of the animation tests: a world with the animation system and a small
// primitive figure whose named points the poses and IK turn.
#pragma once
#include <gtest/gtest.h>

#include "platform/anim/anim_assets.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace dd::test {

struct AnimWorld : ::testing::Test {
    World world;
    AnimWorld() {
        log::setEcho(false);
        AnimSystem::install(world);
        world.setHeadlessFrameTime(0.02f);
    }
    ~AnimWorld() override { log::setEcho(true); }

    static GameObject& point(const char* name, Transform& parent, Vector3 local) {
        GameObject& g = GameObject::create(name);
        g.transform().setParent(&parent, false);
        g.transform().setLocalPosition(local);
        return g;
    }
    /// A figure facing +z: Hips > Spine > LeftUpperArm > LeftLowerArm > LeftHand, and a right arm.
    static GameObject& figure(const char* name = "Figure") {
        GameObject& root = GameObject::create(name);
        Transform& hips = point("Hips", root.transform(), {0, 1, 0}).transform();
        Transform& spine = point("Spine", hips, {0, 0.1f, 0}).transform();
        point("Head", spine, {0, 0.7f, 0});
        Transform& la = point("LeftUpperArm", spine, {-0.25f, 0.5f, 0}).transform();
        Transform& ll = point("LeftLowerArm", la, {0, -0.3f, 0}).transform();
        point("LeftHand", ll, {0, -0.3f, 0});
        Transform& ra = point("RightUpperArm", spine, {0.25f, 0.5f, 0}).transform();
        Transform& rl = point("RightLowerArm", ra, {0, -0.3f, 0}).transform();
        point("RightHand", rl, {0, -0.3f, 0});
        return root;
    }
};

}  // namespace dd::test
